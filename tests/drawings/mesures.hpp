// Measuring drawings from their pixels: where a pixel lies against a shape,
// and how much of a colour a region holds.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/image_rgba.hpp"
#include "drawings/surface.hpp"

namespace pimola::test {

// Half the diagonal of a pixel: a pixel whose centre lies farther than this
// from a shape's edge lies wholly on one side of it.
inline constexpr double DEMI_DIAGONALE = 0.7072;

inline Point centre_pixel(int x, int y) { return {x + 0.5, y + 0.5}; }

inline double distance_segment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double l2 = dx * dx + dy * dy;
  const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

inline bool dans_polygone(Point p, const std::vector<Point>& poly) {
  bool dedans = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Point a = poly[i], b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      dedans = !dedans;
  }
  return dedans;
}

// Distance from p to the polygon's edge, negative inside.
inline double distance_signee(Point p, const std::vector<Point>& poly) {
  double d = 1e300;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
    d = std::min(d, distance_segment(p, poly[j], poly[i]));
  return dans_polygone(p, poly) ? -d : d;
}

inline double distance_signee_cercle(Point p, Point centre, double r) {
  return std::hypot(p.x - centre.x, p.y - centre.y) - r;
}

// True when all four corners of pixel (x, y) lie in the convex polygon, so
// that the whole pixel does.
inline bool pixel_dans_convexe(int x, int y, const std::vector<Point>& poly) {
  for (const Point coin : {Point{double(x), double(y)}, Point{x + 1.0, double(y)},
                           Point{double(x), y + 1.0}, Point{x + 1.0, y + 1.0}})
    if (distance_signee(coin, poly) > 1e-9) return false;
  return true;
}

// The band a line of width w covers, as a polygon (flat ends).
inline std::vector<Point> bande(Point a, Point b, double w) {
  const double l = std::hypot(b.x - a.x, b.y - a.y);
  const double nx = -(b.y - a.y) / l * w / 2, ny = (b.x - a.x) / l * w / 2;
  return {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
}

// How much of `couleur` the pixels of [x0, x1) x [y0, y1) hold over an opaque
// `fond`, in pixels: each pixel counts for where it lies between the two on
// one channel (by default the one that tells them apart best), clamped to
// [0, 1]; pixels of any third colour on the far side of `fond` count nothing.
inline double aire_couleur(const ImageRGBA& image, int x0, int y0, int x1, int y1, Rgba couleur,
                           Rgba fond, int canal = -1) {
  if (canal < 0) {
    canal = 0;
    for (int c = 1; c < 3; ++c)
      if (std::abs(couleur[c] - fond[c]) > std::abs(couleur[canal] - fond[canal])) canal = c;
  }
  const double ecart = couleur[canal] - fond[canal];
  double aire = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      aire += std::clamp((image.pixel(x, y)[canal] - fond[canal]) / ecart, 0.0, 1.0);
  return aire;
}

}  // namespace pimola::test
