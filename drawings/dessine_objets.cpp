// Writes every object of objects mode as a PNG, for looking at them by eye:
//   pimola_dessine FOLDER [SIZE]
// Files are named CATEGORY-NAME.png; their paths are printed one a line in
// registry order, shapes first.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/glib_ptr.hpp"
#include "drawings/objets.hpp"

namespace {

// The pixbuf borrows the picture's bytes without copying or freeing them (the destroy function is
// null), so image has to outlive it, as it does here. Its row length is largeur * 4 because
// ImageRGBA leaves no padding.
bool ecrit_png(const pimola::ImageRGBA& image, const std::string& chemin) {
  auto pixbuf = pimola::take_ref(gdk_pixbuf_new_from_data(image.pixels.data(), GDK_COLORSPACE_RGB,
                                                          TRUE, 8, image.largeur, image.hauteur,
                                                          image.largeur * 4, nullptr, nullptr));
  GError* erreur = nullptr;
  const bool ok = gdk_pixbuf_save(pixbuf.get(), chemin.c_str(), "png", &erreur, nullptr);
  pimola::GErrorPtr garde(erreur);
  if (!ok) std::fprintf(stderr, "%s: %s\n", chemin.c_str(), erreur ? erreur->message : "?");
  return ok;
}

bool ecrit_registre(const std::filesystem::path& dossier, std::string_view categorie,
                    const std::vector<std::pair<std::string_view, pimola::DrawingOp>>& registre,
                    int size) {
  bool ok = true;
  for (const auto& [nom, operation] : registre) {
    const std::string fichier = std::string(categorie) + "-" + std::string(nom) + ".png";
    const std::string chemin = (dossier / fichier).string();
    // The write stands left of && so that it still runs once ok is false: one failed file does not
    // stop the ones after it.
    ok = ecrit_png(pimola::dessine_objet(categorie, nom, size), chemin) && ok;
    std::printf("%s\n", chemin.c_str());
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s FOLDER [SIZE]\n", argv[0]);
    return 2;
  }
  // atoi gives 0 for text that does not start with a number, and the range check below turns that
  // down.
  const int size = argc == 3 ? std::atoi(argv[2]) : 200;
  if (size <= 0 || size > 4096) {
    std::fprintf(stderr, "size must be between 1 and 4096\n");
    return 2;
  }
  const std::filesystem::path dossier(argv[1]);
  bool ok = ecrit_registre(dossier, "formes", pimola::FORME_DRAWERS, size);
  // Same order of operands, so the pictures are written even when a shape failed. The exit code is
  // 1 if a write failed, 2 if the arguments were refused.
  ok = ecrit_registre(dossier, "images", pimola::IMAGE_DRAWERS, size) && ok;
  return ok ? 0 : 1;
}
