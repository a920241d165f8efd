// The 100-unit design grid on which every object is laid out (x to the right,
// y downwards, origin at the canvas's top-left corner), and the helpers that
// shapes and pictures share: grid-to-pixel conversion, whole-pixel widths,
// the two ellipse routines and the points placed by angle.
#pragma once

#include <initializer_list>
#include <vector>

#include "common/image_rgba.hpp"
#include "drawings/surface.hpp"

namespace pimola {

// A grid value in pixels on a size x size canvas, left unrounded: at size 150
// the grid value 33 is 49.5 px.
double en_pixels(double v, int size);

// Stroke widths and the radii of small dots are whole pixels that follow the
// canvas size: max(minimum, floor(size / diviseur)).
int pixels_entiers(int minimum, int size, int diviseur);

// The point at `degres` (clockwise on screen from the positive x axis) on the
// axis-parallel ellipse of half-axes rx, ry around `centre`; grid units.
Point point_polaire(Point centre, double rx, double ry, double degres);

// The ten grid points of the five-pointed star around (50, 50): outer points
// at distance R, inner points at distance r, starting straight above the
// centre and running clockwise on screen.
std::vector<Point> polygone_etoile(double R, double r);

// Converts grid values into pixels for one canvas size.
class Grille {
public:
  explicit Grille(int size) : size_(size) {}

  double operator()(double v) const { return en_pixels(v, size_); }
  Point point(Point p) const { return {(*this)(p.x), (*this)(p.y)}; }
  std::vector<Point> points(std::initializer_list<Point> grille) const;
  std::vector<Point> points(const std::vector<Point>& grille) const;
  Boite boite(double x0, double y0, double x1, double y1) const;

private:
  int size_;
};

// Fills the ellipse inscribed in the box (x, y)-(x + w, y + h); pixels.
void _ellipse_wh(SurfaceDessin& draw, double x, double y, double w, double h, Rgba fill);

// Fills the circle of centre (cx, cy) and radius r; pixels.
void _cercle(SurfaceDessin& draw, double cx, double cy, double r, Rgba fill);

}  // namespace pimola
