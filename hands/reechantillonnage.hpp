// Bicubic resampling of premultiplied pictures with Catmull-Rom weights laid
// out as a pixman separable convolution filter: the fit to a smaller size,
// done here in two one-axis passes, and the tilt about the centre, done here
// with pixman's own arithmetic.
#pragma once

#include "hands/geometrie.hpp"
#include "hands/pixels.hpp"

namespace pimola {

// Scales the part [0, etendue_x] x [0, etendue_y] of the source, in source
// pixels, to exactly taille. The cubic kernel is stretched by the reduction
// so that every source pixel counts; edges are extended, not faded.
ImagePixman ajuste(pixman_image_t* source, double etendue_x, double etendue_y, Taille taille);

// Turns the picture by angle degrees about its centre, counter-clockwise on
// screen for a positive angle, onto the canvas that taille_inclinee gives.
// The canvas is transparent (0, 0, 0, 0) wherever the picture does not reach.
ImagePixman incline(pixman_image_t* source, double angle);

// The same tilt drawn by pixman's general compositing path, which reads every
// tap of every canvas pixel: the reference incline() is held to, pixel for
// pixel. It sets and then clears the source's transform.
ImagePixman incline_par_pixman(pixman_image_t* source, double angle);

}  // namespace pimola
