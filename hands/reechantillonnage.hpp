// Bicubic resampling of premultiplied pictures with Catmull-Rom weights laid
// out as a pixman separable convolution filter: the fit to a smaller size,
// done here in two one-axis passes, and the tilt about the centre, drawn by
// pixman with those weights.
#pragma once

#include <cstdint>
#include <vector>

#include "hands/geometrie.hpp"
#include "hands/pixels.hpp"

namespace pimola {

// The most the cubic kernel is stretched: a fit that reduces more than this
// first averages boxes of whole source pixels, so that the kernel never
// spans more than 4 x 8 taps however large the picture.
inline constexpr int REDUCTION_MAX_CUBIQUE = 8;
inline constexpr int PRISES_MAX = 4 * REDUCTION_MAX_CUBIQUE;

// One axis of a fit. The source is first averaged by boxes of `boite` whole
// pixels (1: no box), giving `taille_boitee` pixels; output pixel k then
// weighs the boxed pixels indices[k * largeur + t] by poids[k * largeur + t],
// in 16.16 summing to 1. Both tables hold taille x largeur entries.
struct PrisesAxe {
  int boite;
  int taille_boitee;
  int largeur;
  std::vector<int> indices;
  std::vector<std::int32_t> poids;
};

// The taps that fit the part [0, etendue] of taille_source pixels into taille.
PrisesAxe prises_ajustement(double etendue, int taille_source, int taille);

// Scales the part [0, etendue_x] x [0, etendue_y] of the source, in source
// pixels, to exactly taille. The cubic kernel is stretched by the reduction
// so that every source pixel counts; edges are extended, not faded.
ImagePixman ajuste(pixman_image_t* source, double etendue_x, double etendue_y, Taille taille);
// The same fit of straight pixels, premultiplied row by row as the fit reads
// them rather than copied whole first: the same bytes as ajuste(premultiplie()).
// They are let go once read, before the pass along y makes its picture.
ImagePixman ajuste(ImageRGBA droite, double etendue_x, double etendue_y, Taille taille);

// Turns the picture by angle degrees about its centre, counter-clockwise on
// screen for a positive angle, onto the canvas that taille_inclinee gives.
// The canvas is transparent (0, 0, 0, 0) wherever the picture does not reach.
// The source's transform and filter are set for the drawing, then cleared.
ImagePixman incline(pixman_image_t* source, double angle);

}  // namespace pimola
