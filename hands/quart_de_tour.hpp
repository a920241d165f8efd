// Turning a picture by whole quarter turns: every pixel moves to its new
// place unchanged, so a hand turned upside down is as sharp as an upright
// one and costs no resampling.
#pragma once

#include "common/image_rgba.hpp"
#include "hands/pixels.hpp"

namespace pimola {

// The picture turned by quarts quarter turns counter-clockwise on screen
// (0 to 3; any other whole number is taken modulo 4), on a canvas of
// taille_tournee's size.
ImageRGBA tourne_quarts(const ImageRGBA& image, int quarts);
// The same for premultiplied pixels; null when memory runs out.
ImagePixman tourne_quarts(pixman_image_t* image, int quarts);

}  // namespace pimola
