// The ten small pictures of objects mode, each a fixed list of primitives on
// the design grid, drawn in order so that later parts cover earlier ones.
#pragma once

#include "drawings/surface.hpp"

namespace pimola {

void _image_chat(SurfaceDessin& draw, int size);
void _image_chien(SurfaceDessin& draw, int size);
void _image_fleur(SurfaceDessin& draw, int size);
void _image_voiture(SurfaceDessin& draw, int size);
void _image_diamant(SurfaceDessin& draw, int size);
void _image_robe(SurfaceDessin& draw, int size);
void _image_ballon(SurfaceDessin& draw, int size);
void _image_etoile(SurfaceDessin& draw, int size);
void _image_pizza(SurfaceDessin& draw, int size);
void _image_fusee(SurfaceDessin& draw, int size);

}  // namespace pimola
