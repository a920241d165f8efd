// Fixtures for the hand picture tests: a temporary folder that cleans up
// after itself and pictures written on the spot, so that no test depends on
// files it did not make.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <filesystem>
#include <functional>
#include <string>

#include "common/glib_ptr.hpp"
#include "common/image_rgba.hpp"
#include "tests/outils/dossier_temporaire.hpp"
#include "tests/outils/fichiers.hpp"

namespace pimola::essai {

// A pixbuf with alpha whose pixel (x, y) is couleur(x, y).
RefPtr<GdkPixbuf> pixbuf_dessine(int largeur, int hauteur, const std::function<Rgba(int, int)>& couleur);
RefPtr<GdkPixbuf> pixbuf_uni(int largeur, int hauteur, Rgba couleur);

// Saves the pixbuf as "png" or "jpeg" (quality 95, alpha dropped).
void enregistre(GdkPixbuf* pixbuf, const std::filesystem::path& chemin, const char* format);

// The smallest box holding every pixel whose alpha is not 0.
struct Boite {
  int x, y, largeur, hauteur;
  bool operator==(const Boite&) const = default;
};
Boite boite_visible(const ImageRGBA& image);

bool tout_de_couleur(const ImageRGBA& image, Rgba couleur);

// Writes the picture as PNG, to look at it.
void enregistre_image(const ImageRGBA& image, const std::filesystem::path& chemin);

}  // namespace pimola::essai
