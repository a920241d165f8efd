// What the hostile-file and save-fault tests share: a throw-away folder that
// an unprivileged account may enter, files and pictures written on the spot,
// and running a case in a child process with a watchdog, optionally as the
// unprivileged account, so that a hang or a permission case shows.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "tests/outils/dossier_temporaire.hpp"
#include "tests/outils/fichiers.hpp"

namespace pimola::fiabilite {

// The account permission cases run as; root ignores permission bits.
inline constexpr uid_t UID_NOBODY = 65534;
inline constexpr gid_t GID_NOGROUP = 65534;

// The shared throw-away folder (mode 0755, so that the unprivileged account
// can reach what lies below it) and file helpers.
using essai::DossierTemporaire;
using essai::ecrit_fichier;
using essai::lit_fichier;

void fabrique_fifo(const std::filesystem::path& chemin);

// Small pictures in each format, written by the picture library itself
// (PNG, JPEG) or byte by byte (GIF).
std::string png_uni(int largeur, int hauteur);
std::string jpeg_uni(int largeur, int hauteur);
// A GIF of nb_images frames of 1 x 1 pixel at the top left of a
// largeur x hauteur screen; the first is red, the others blue.
std::string gif_images(int largeur, int hauteur, int nb_images);
// The first 33 bytes of a PNG (signature and header) claiming this size.
std::string entete_png(std::uint32_t largeur, std::uint32_t hauteur);

// How a case run in a child ended.
enum class Issue { reussi, echoue, bloque, crash };
std::string nom_issue(Issue issue);

// Runs cas in a forked child, as the unprivileged account when demande; the
// child ends with cas's verdict. A child still running after delai_s seconds
// is killed and counts as blocked.
Issue dans_enfant(const std::function<bool()>& cas, bool sans_privileges = false, int delai_s = 15);

bool est_root();

// Gives the folder and everything in it to the unprivileged account.
void donne_a_nobody(const std::filesystem::path& chemin);

}  // namespace pimola::fiabilite
