// The drawing surface of the object drawings: six primitives that write their
// own colour, alpha included, over a straight-RGBA canvas instead of blending.
// A half-transparent part drawn over an opaque one therefore leaves see-through
// pixels (the balloon's spokes, the star's inner star). Only edge pixels that a
// primitive covers in part are mixed with what lies below, so edges stay smooth.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "common/image_rgba.hpp"

namespace pimola {

// A point or a box in real pixels, x to the right and y downwards.
struct Point {
  double x = 0;
  double y = 0;
};

// A box by its top-left (x0, y0) and bottom-right (x1, y1) corners.
struct Boite {
  double x0 = 0;
  double y0 = 0;
  double x1 = 0;
  double y1 = 0;
};

// What a primitive leaves on a pixel it covers by `couverture` (0..255):
// the two colours mixed by coverage in premultiplied space, back to straight
// alpha. Full coverage gives exactly `couleur`, none leaves `dessous`.
Rgba melange_couverture(Rgba dessous, Rgba couleur, std::uint8_t couverture);

class SurfaceDessin {
public:
  // Draws on `toile`, which must outlive the surface.
  explicit SurfaceDessin(ImageRGBA& toile) : toile_(toile) {}

  // The filled ellipse inscribed in the box.
  void ellipse(Boite boite, Rgba fill);
  // The filled axis-parallel rectangle.
  void rectangle(Boite boite, Rgba fill);
  // The filled rectangle whose corners are quarter circles of `rayon`.
  void rectangle_arrondi(Boite boite, double rayon, Rgba fill);
  // The filled polygon, then, with an outline colour, its outline of
  // `largeur` whole pixels centred on the edges; outline alone without fill.
  void polygone(std::span<const Point> points, std::optional<Rgba> fill,
                std::optional<Rgba> outline = std::nullopt, int largeur = 1);
  // The wedge of the ellipse inscribed in the box between two angles in
  // degrees, measured from the positive x axis and growing clockwise on screen.
  void secteur(Boite boite, double debut, double fin, Rgba fill);
  // The straight segment between two points, `largeur` whole pixels wide,
  // ending flat at both points.
  void ligne(Point a, Point b, Rgba couleur, int largeur);

private:
  ImageRGBA& toile_;
};

}  // namespace pimola
