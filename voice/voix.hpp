// Spoken instructions: for a pupil who cannot read yet, the game says the
// instruction aloud in the interface language. The words come from a teacher's
// own recording when there is one, else from the voice shipped beside the
// program, and are played through the sound script like the feedback sounds.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

#include "common/chemins.hpp"

namespace pimola {

// The shipped voices' folder beside the program, and the teacher's under the
// per-user configuration folder: both hold <code>/<key>.<ext>.
inline constexpr std::string_view VOIX_DOSSIER{"voix"};

// The only texts that are ever said: the four instructions.
inline constexpr std::array<std::string_view, 4> CLES_VOIX{
    "consigne_gauche", "consigne_droite", "consigne_gauche_image", "consigne_droite_image"};

struct DossiersVoix {
  std::filesystem::path enseignant;               // ~/.config/kavrel/voix
  std::optional<std::filesystem::path> livrees;   // voix/ beside the program, when found
};

// The teacher's folder for these per-user paths, and the shipped folder found
// by the resource lookup, now.
DossiersVoix dossiers_voix(const CheminsUtilisateur& c);

// The file that says `cle` in `lang`, first usable one wins: the teacher's
// <code>/<key>.ogg, then .wav, then the shipped <code>/<key>.wav. A language
// outside the eight codes or a key outside the four gives nothing, and so does
// a language with no usable file. Files are looked up by their exact name
// only; a folder is never listed.
std::optional<std::filesystem::path> fichier_voix(std::string_view lang, std::string_view cle,
                                                  const DossiersVoix& dossiers);

// Says the instruction: starts the sound script on its file and returns at
// once. Silence when there is no file, no script, or anything goes wrong.
void dit_consigne(std::string_view lang, std::string_view cle, const DossiersVoix& dossiers,
                  const std::filesystem::path& script);

}  // namespace pimola
