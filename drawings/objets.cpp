#include "drawings/objets.hpp"

#include "common/texture.hpp"
#include "drawings/formes.hpp"
#include "drawings/images.hpp"
#include "drawings/surface.hpp"

namespace pimola {

const std::vector<std::pair<std::string_view, DrawingOp>> FORME_DRAWERS{
    {"cercle", _forme_cercle},   {"carre", _forme_carre},   {"triangle", _forme_triangle},
    {"losange", _forme_losange}, {"etoile", _forme_etoile}, {"coeur", _forme_coeur},
};

const std::vector<std::pair<std::string_view, DrawingOp>> IMAGE_DRAWERS{
    {"chat", _image_chat},       {"chien", _image_chien},     {"fleur", _image_fleur},
    {"voiture", _image_voiture}, {"diamant", _image_diamant}, {"robe", _image_robe},
    {"ballon", _image_ballon},   {"etoile", _image_etoile},   {"pizza", _image_pizza},
    {"fusee", _image_fusee},
};

namespace {

DrawingOp cherche(std::string_view categorie, std::string_view nom) {
  const auto& registre = categorie == "formes" ? FORME_DRAWERS : IMAGE_DRAWERS;
  for (const auto& [cle, operation] : registre)
    if (cle == nom) return operation;
  return nullptr;
}

}  // namespace

ImageRGBA dessine_objet(std::string_view categorie, std::string_view nom, int size) {
  // A zero-filled vector is already transparent: the sized constructor would
  // write its fill colour over every byte a second time.
  ImageRGBA toile;
  toile.largeur = toile.hauteur = size;
  toile.pixels.assign(static_cast<std::size_t>(size) * size * 4, 0);
  if (const DrawingOp operation = cherche(categorie, nom)) {
    SurfaceDessin draw(toile);
    operation(draw, size);
  }
  return toile;
}

RefPtr<GdkTexture> genere_texture_objet(std::string_view categorie, std::string_view nom,
                                        int size) {
  return texture_depuis_image(dessine_objet(categorie, nom, size));
}

}  // namespace pimola
