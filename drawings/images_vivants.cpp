// The pictures of living things: the cat, the dog and the flower.
#include <vector>

#include "drawings/crayon.hpp"
#include "drawings/grille.hpp"
#include "drawings/images.hpp"

namespace pimola {

namespace {

constexpr Rgba BLANC{255, 255, 255, 255};
constexpr Rgba PUPILLE{26, 26, 46, 255};

// A dog's ear: the half of the ellipse of half-axes 10 across and 14 down
// around (cx, 32) from -90 to 90 degrees, slid along the ellipse by t degrees
// (the ellipse itself does not turn), closed by its chord. Both ears bulge
// towards larger x.
std::vector<Point> oreille_chien(double cx, double t) {
  std::vector<Point> points;
  for (int a = -90; a <= 90; a += 15) points.push_back(point_polaire({cx, 32}, 10, 14, a + t));
  return points;
}

}  // namespace

void _image_chat(SurfaceDessin& draw, int size) {
  Crayon c(draw, size);
  constexpr Rgba ROUX{255, 140, 66, 255};
  constexpr Rgba OREILLE{255, 179, 71, 255};
  constexpr Rgba MOUSTACHE{180, 100, 0, 255};
  c.ellipse(18, 30, 64, 56, ROUX);
  c.cercle(50, 42, 28, ROUX);
  c.polygone({{22, 22}, {32, 8}, {38, 26}}, ROUX);
  c.polygone({{78, 22}, {68, 8}, {62, 26}}, ROUX);
  c.polygone({{24, 24}, {33, 11}, {38, 26}}, OREILLE);
  c.polygone({{76, 24}, {67, 11}, {62, 26}}, OREILLE);
  c.ellipse(35, 33, 14, 16, BLANC);
  c.ellipse(51, 33, 14, 16, BLANC);
  c.cercle(43, 41, 4, PUPILLE);
  c.cercle(59, 41, 4, PUPILLE);
  c.cercle(44, 39, 2, BLANC);
  c.cercle(60, 39, 2, BLANC);
  c.ellipse(45, 51, 10, 6, {255, 107, 107, 255});
  // Three whiskers on the left, then their mirror images on the right.
  const int trait = c.px(1, 60);
  c.ligne({26, 50}, {14, 46}, MOUSTACHE, trait);
  c.ligne({26, 53}, {14, 53}, MOUSTACHE, trait);
  c.ligne({26, 56}, {14, 60}, MOUSTACHE, trait);
  c.ligne({74, 50}, {86, 46}, MOUSTACHE, trait);
  c.ligne({74, 53}, {86, 53}, MOUSTACHE, trait);
  c.ligne({74, 56}, {86, 60}, MOUSTACHE, trait);
  c.polygone({{50, 80}, {42, 92}, {50, 96}, {58, 92}}, ROUX);
}

void _image_chien(SurfaceDessin& draw, int size) {
  Crayon c(draw, size);
  constexpr Rgba PELAGE{200, 169, 126, 255};
  constexpr Rgba BRUN{160, 120, 90, 255};
  constexpr Rgba MOUSTACHE{139, 99, 71, 255};
  c.ellipse(20, 35, 60, 50, PELAGE);
  c.cercle(50, 38, 25, PELAGE);
  c.polygone(oreille_chien(26, -15), BRUN);
  c.polygone(oreille_chien(74, 15), BRUN);
  c.ellipse(35, 30, 14, 16, BLANC);
  c.ellipse(51, 30, 14, 16, BLANC);
  c.cercle(43, 38, 4, PUPILLE);
  c.cercle(59, 38, 4, PUPILLE);
  c.cercle(44, 36, 2, BLANC);
  c.cercle(60, 36, 2, BLANC);
  c.ellipse(41, 44, 18, 14, BRUN);
  c.ellipse(44, 48, 12, 8, {232, 104, 138, 255});
  // For y = 47 and then y = 50: the left whisker, then the right one.
  const int trait = c.px(1, 70);
  for (const double y : {47.0, 50.0}) {
    c.ligne({30, y}, {16, y - 3}, MOUSTACHE, trait);
    c.ligne({70, y}, {84, y - 3}, MOUSTACHE, trait);
  }
  c.polygone({{60, 75}, {80, 80}, {85, 70}, {88, 88}, {72, 90}}, PELAGE);
}

void _image_fleur(SurfaceDessin& draw, int size) {
  Crayon c(draw, size);
  constexpr Rgba PETALE{255, 112, 67, 255};
  constexpr Rgba GRAINE{230, 81, 0, 255};
  c.ligne({50, 95}, {50, 55}, {76, 175, 80, 255}, c.px(2, 25));
  c.ellipse(28, 68, 24, 14, {102, 187, 106, 255});
  c.ellipse(36, 42, 28, 20, PETALE);
  c.ellipse(36, 22, 28, 20, PETALE);
  c.ellipse(26, 28, 20, 28, PETALE);
  c.ellipse(54, 28, 20, 28, PETALE);
  c.ellipse(28, 17, 22, 26, PETALE);
  c.ellipse(50, 17, 22, 26, PETALE);
  c.cercle(50, 42, 13, {253, 216, 53, 255});
  c.cercle(50, 42, 8, {249, 168, 37, 255});
  const int graine = c.px(1, 50);
  c.cercle_px(47, 39, graine, GRAINE);
  c.cercle_px(53, 39, graine, GRAINE);
  c.cercle_px(50, 44, graine, GRAINE);
  c.cercle_px(46, 44, graine, GRAINE);
  c.cercle_px(54, 44, graine, GRAINE);
}

}  // namespace pimola
