// The six plain shapes of objects mode, each in one colour on the design grid.
#pragma once

#include "drawings/surface.hpp"

namespace pimola {

void _forme_cercle(SurfaceDessin& draw, int size);
void _forme_carre(SurfaceDessin& draw, int size);
void _forme_triangle(SurfaceDessin& draw, int size);
void _forme_losange(SurfaceDessin& draw, int size);
void _forme_etoile(SurfaceDessin& draw, int size);
void _forme_coeur(SurfaceDessin& draw, int size);

}  // namespace pimola
