// Grid-unit drawing for the pictures: each call takes the values of one row
// of a picture's table as written (grid units, whole-pixel widths and the few
// radii given in pixels) and issues the matching primitive.
#pragma once

#include <initializer_list>
#include <vector>

#include "drawings/grille.hpp"
#include "drawings/surface.hpp"

namespace pimola {

class Crayon {
public:
  Crayon(SurfaceDessin& draw, int size) : draw_(draw), g_(size), size_(size) {}

  // max(minimum, floor(size / diviseur)) for this canvas.
  int px(int minimum, int diviseur) const { return pixels_entiers(minimum, size_, diviseur); }

  void ellipse(double x, double y, double w, double h, Rgba c) {
    _ellipse_wh(draw_, g_(x), g_(y), g_(w), g_(h), c);
  }
  void cercle(double cx, double cy, double r, Rgba c) { _cercle(draw_, g_(cx), g_(cy), g_(r), c); }
  // A circle whose radius is whole pixels rather than grid units.
  void cercle_px(double cx, double cy, int rayon_px, Rgba c) {
    _cercle(draw_, g_(cx), g_(cy), rayon_px, c);
  }
  void polygone(const std::vector<Point>& points, Rgba c) { draw_.polygone(g_.points(points), c); }
  void polygone(std::initializer_list<Point> points, Rgba c) {
    draw_.polygone(g_.points(points), c);
  }
  void polygone_contour(const std::vector<Point>& points, Rgba fill, Rgba outline, int largeur) {
    draw_.polygone(g_.points(points), fill, outline, largeur);
  }
  void contour(std::initializer_list<Point> points, Rgba outline, int largeur) {
    draw_.polygone(g_.points(points), std::nullopt, outline, largeur);
  }
  void ligne(Point a, Point b, Rgba c, int largeur) {
    draw_.ligne(g_.point(a), g_.point(b), c, largeur);
  }
  void rectangle_arrondi(double x0, double y0, double x1, double y1, double rayon, Rgba c) {
    draw_.rectangle_arrondi(g_.boite(x0, y0, x1, y1), g_(rayon), c);
  }

private:
  SurfaceDessin& draw_;
  Grille g_;
  int size_;
};

}  // namespace pimola
