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

namespace pimola::essai {

class DossierTemporaire {
public:
  DossierTemporaire();
  ~DossierTemporaire();
  DossierTemporaire(const DossierTemporaire&) = delete;
  DossierTemporaire& operator=(const DossierTemporaire&) = delete;
  const std::filesystem::path& chemin() const { return chemin_; }
  std::filesystem::path operator/(const std::string& nom) const { return chemin_ / nom; }

private:
  std::filesystem::path chemin_;
};

// A pixbuf with alpha whose pixel (x, y) is couleur(x, y).
RefPtr<GdkPixbuf> pixbuf_dessine(int largeur, int hauteur, const std::function<Rgba(int, int)>& couleur);
RefPtr<GdkPixbuf> pixbuf_uni(int largeur, int hauteur, Rgba couleur);

// Saves the pixbuf as "png" or "jpeg" (quality 95, alpha dropped).
void enregistre(GdkPixbuf* pixbuf, const std::filesystem::path& chemin, const char* format);

void ecris_fichier(const std::filesystem::path& chemin, const std::string& octets);
std::string lis_fichier(const std::filesystem::path& chemin);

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
