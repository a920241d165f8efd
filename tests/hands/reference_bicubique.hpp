// A plain double-precision Catmull-Rom resampler, written for the tests only:
// every tap of the stretched kernel, no tables, no fixed point, no box. The
// program's fit and tilt are held to it within a small tolerance.
#pragma once

#include <pixman.h>

#include <array>
#include <vector>

#include "hands/geometrie.hpp"

namespace pimola::essai {

// Premultiplied pixels as doubles, channels in memory order, rows top down.
struct ImageReelle {
  int largeur = 0, hauteur = 0;
  std::vector<std::array<double, 4>> pixels;
  std::array<double, 4>& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * largeur + x]; }
  const std::array<double, 4>& at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * largeur + x];
  }
};

ImageReelle reelle(pixman_image_t* image);

// The part [0, etendue_x] x [0, etendue_y] of the source scaled to taille:
// one axis after the other, the kernel stretched by the reduction, weights
// normalised, edge pixels extended.
ImageReelle ajuste_reference(const ImageReelle& source, double etendue_x, double etendue_y,
                             Taille taille);

// The source turned by angle degrees counter-clockwise about its centre onto
// the taille_inclinee canvas; outside the picture everything is transparent.
ImageReelle incline_reference(const ImageReelle& source, double angle);

// How far a program's picture lies from the reference, byte against double.
struct Ecart {
  double maximum = 0.0;
  double moyen = 0.0;
};
Ecart ecart(pixman_image_t* obtenue, const ImageReelle& attendue);

}  // namespace pimola::essai
