/*
 * Maps names to drawing functions and runs one of them on a new canvas. dessine_objet lets cherche
 * pick the registry and scan it from the front, then the function found paints through a
 * SurfaceDessin into the canvas that is returned. The registries are built at program start, so
 * initialisers of globals in other source files must not rely on them.
 */
#include "drawings/objets.hpp"

#include "drawings/formes.hpp"
#include "drawings/images.hpp"
#include "drawings/surface.hpp"

namespace pimola {

const RegistreDessins FORME_DRAWERS{
    {"cercle", _forme_cercle},   {"carre", _forme_carre},   {"triangle", _forme_triangle},
    {"losange", _forme_losange}, {"etoile", _forme_etoile}, {"coeur", _forme_coeur},
};

const RegistreDessins IMAGE_DRAWERS{
    {"chat", _image_chat},       {"chien", _image_chien},     {"fleur", _image_fleur},
    {"voiture", _image_voiture}, {"diamant", _image_diamant}, {"robe", _image_robe},
    {"ballon", _image_ballon},   {"etoile", _image_etoile},   {"pizza", _image_pizza},
    {"fusee", _image_fusee},
};

std::vector<std::string_view> noms_du_registre(const RegistreDessins& registre) {
  std::vector<std::string_view> noms;
  // For the two registries here the views point at string literals, so they stay valid without the
  // vector.
  for (const auto& [nom, dessin] : registre) noms.push_back(nom);
  return noms;
}

namespace {

DrawingOp cherche(std::string_view categorie, std::string_view nom) {
  const auto& registre = categorie == "formes" ? FORME_DRAWERS : IMAGE_DRAWERS;
  for (const auto& [cle, operation] : registre)
    if (cle == nom) return operation;
  // Null tells dessine_objet to draw nothing.
  return nullptr;
}

}  // namespace

ImageRGBA dessine_objet(std::string_view categorie, std::string_view nom, int size) {
  // Transparent everywhere: the sized canvas starts zeroed, without a fill pass.
  ImageRGBA toile(size, size);
  if (const DrawingOp operation = cherche(categorie, nom)) {
    SurfaceDessin draw(toile);
    operation(draw, size);
  }
  return toile;
}

}  // namespace pimola
