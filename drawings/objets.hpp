// The objects of objects mode: the two registries that name every shape and
// picture, and the drawing of one object on a fresh transparent square canvas.
#pragma once

#include <gdk/gdk.h>

#include <string_view>
#include <utility>
#include <vector>

#include "common/glib_ptr.hpp"
#include "common/image_rgba.hpp"

namespace pimola {

class SurfaceDessin;  // drawings/surface.hpp

// Draws one object on a size x size canvas through the surface.
using DrawingOp = void (*)(SurfaceDessin& draw, int size);

// Name -> drawing operation, in the order in which the series engine draws a
// name at random. "etoile" is in both and names two different drawings.
extern const std::vector<std::pair<std::string_view, DrawingOp>> FORME_DRAWERS;
extern const std::vector<std::pair<std::string_view, DrawingOp>> IMAGE_DRAWERS;

// The size x size canvas (size > 0) showing the named object: a shape when
// `categorie` is exactly "formes", else a picture. A name that the chosen
// registry lacks leaves the canvas wholly transparent.
ImageRGBA dessine_objet(std::string_view categorie, std::string_view nom, int size);

// dessine_objet's canvas handed to GTK as a new texture owned by the caller.
RefPtr<GdkTexture> genere_texture_objet(std::string_view categorie, std::string_view nom, int size);

}  // namespace pimola
