/*
 * Turns positions on the 100-unit grid into canvas pixels, unrounded, by passing each coordinate
 * through en_pixels. The star's points stay in grid units until a Grille converts them, whereas
 * the two ellipse helpers take pixels and just work out the box that the surface fills.
 */
#include "drawings/grille.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pimola {

double en_pixels(double v, int size) { return v * size / 100.0; }

// Size 200 with diviseur 60 gives 3; size 50 gives 0, which minimum raises. diviseur must not be
// 0.
int pixels_entiers(int minimum, int size, int diviseur) {
  return std::max(minimum, size / diviseur);
}

Point point_polaire(Point centre, double rx, double ry, double degres) {
  const double a = degres * std::numbers::pi / 180.0;
  return {centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)};
}

std::vector<Point> polygone_etoile(double R, double r) {
  std::vector<Point> points;
  for (int i = 0; i < 5; ++i) {
    // Outer and inner points alternate, 36 degrees apart: with R = 44 the first is (50, 6), and
    // the next lies at -54 degrees.
    const double angle = -90.0 + 72.0 * i;
    points.push_back(point_polaire({50, 50}, R, R, angle));
    points.push_back(point_polaire({50, 50}, r, r, angle + 36.0));
  }
  return points;
}

std::vector<Point> Grille::points(std::initializer_list<Point> grille) const {
  std::vector<Point> pixels;
  for (const Point& p : grille) pixels.push_back(point(p));
  return pixels;
}

std::vector<Point> Grille::points(const std::vector<Point>& grille) const {
  std::vector<Point> pixels;
  for (const Point& p : grille) pixels.push_back(point(p));
  return pixels;
}

Boite Grille::boite(double x0, double y0, double x1, double y1) const {
  return {(*this)(x0), (*this)(y0), (*this)(x1), (*this)(y1)};
}

void _ellipse_wh(SurfaceDessin& draw, double x, double y, double w, double h, Rgba fill) {
  draw.ellipse({x, y, x + w, y + h}, fill);
}

void _cercle(SurfaceDessin& draw, double cx, double cy, double r, Rgba fill) {
  draw.ellipse({cx - r, cy - r, cx + r, cy + r}, fill);
}

}  // namespace pimola
