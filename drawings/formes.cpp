#include "drawings/formes.hpp"

#include "drawings/grille.hpp"

namespace pimola {

void _forme_cercle(SurfaceDessin& draw, int size) {
  const Grille g(size);
  draw.ellipse(g.boite(10, 10, 90, 90), {66, 133, 244, 255});
}

void _forme_carre(SurfaceDessin& draw, int size) {
  const Grille g(size);
  draw.rectangle(g.boite(12, 12, 88, 88), {234, 67, 53, 255});
}

void _forme_triangle(SurfaceDessin& draw, int size) {
  const Grille g(size);
  draw.polygone(g.points({{50, 8}, {92, 88}, {8, 88}}), Rgba{52, 168, 83, 255});
}

void _forme_losange(SurfaceDessin& draw, int size) {
  const Grille g(size);
  draw.polygone(g.points({{50, 6}, {94, 50}, {50, 94}, {6, 50}}), Rgba{251, 188, 5, 255});
}

void _forme_etoile(SurfaceDessin& draw, int size) {
  const Grille g(size);
  draw.polygone(g.points(polygone_etoile(44, 18)), Rgba{253, 216, 53, 255});
}

// Two upper half discs of radius 22 centred on (30, 36) and (70, 36) over a
// triangle pointing down. The triangle starts on the discs' flat edge, y = 36,
// so no see-through band crosses the heart.
void _forme_coeur(SurfaceDessin& draw, int size) {
  const Grille g(size);
  constexpr Rgba ROSE{233, 30, 99, 255};
  draw.secteur(g.boite(8, 14, 52, 58), 180, 360, ROSE);
  draw.secteur(g.boite(48, 14, 92, 58), 180, 360, ROSE);
  draw.polygone(g.points({{10, 36}, {90, 36}, {50, 94}}), ROSE);
}

}  // namespace pimola
