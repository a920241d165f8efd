// The objects of objects mode: the two registries that name every shape and
// picture, and the drawing of one object on a fresh transparent square canvas.
// The result is pixels; the window hands them to the toolkit (app/texture.hpp).
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "common/image_rgba.hpp"

namespace pimola {

class SurfaceDessin;  // drawings/surface.hpp

// Draws one object on a size x size canvas through the surface.
using DrawingOp = void (*)(SurfaceDessin& draw, int size);

// Name -> drawing operation, in the order in which the series engine draws a
// name at random. "etoile" is in both and names two different drawings.
using RegistreDessins = std::vector<std::pair<std::string_view, DrawingOp>>;
extern const RegistreDessins FORME_DRAWERS;
extern const RegistreDessins IMAGE_DRAWERS;

// The names of a registry, in its order: what the series draws from.
std::vector<std::string_view> noms_du_registre(const RegistreDessins& registre);

// The size x size canvas (size > 0) showing the named object: a shape when
// `categorie` is exactly "formes", else a picture. A name that the chosen
// registry lacks leaves the canvas wholly transparent.
ImageRGBA dessine_objet(std::string_view categorie, std::string_view nom, int size);

}  // namespace pimola
