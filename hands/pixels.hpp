// Pictures in the form the resampler works on: premultiplied a8r8g8b8 pixman
// images. Resampling premultiplied pixels keeps the colour of transparent
// pixels out of the mix, so a hand's edge gets no dark fringe.
#pragma once

#include <pixman.h>

#include <cstdint>
#include <memory>

#include "common/image_rgba.hpp"

namespace pimola {

struct PixmanUnref {
  void operator()(pixman_image_t* image) const noexcept {
    if (image) pixman_image_unref(image);
  }
};
using ImagePixman = std::unique_ptr<pixman_image_t, PixmanUnref>;

// A transparent (all zero) premultiplied picture; null when it cannot be made.
ImagePixman image_pixman_vide(int largeur, int hauteur);

// x * a / 255 rounded to nearest, exact for all bytes, without a division:
// a colour byte premultiplied by its alpha.
inline std::uint32_t multiplie_octet(std::uint32_t x, std::uint32_t a) {
  const std::uint32_t t = x * a + 128;
  return (t + (t >> 8)) >> 8;
}

// n straight RGBA pixels premultiplied into a8r8g8b8 words.
void premultiplie_rangee(const std::uint8_t* rgba, int n, std::uint32_t* argb);

// The straight pixels, premultiplied; null when memory runs out.
ImagePixman premultiplie(const ImageRGBA& image);

// Back to straight RGBA. A colour that the cubic filter's overshoot left above
// its alpha is clamped to 255; a pixel of alpha 0 is (0, 0, 0, 0).
ImageRGBA depremultiplie(pixman_image_t* image);

// One premultiplied a8r8g8b8 pixel back to straight RGBA, as depremultiplie.
Rgba droit(std::uint32_t argb);

// Row y of a premultiplied picture.
const std::uint32_t* rangee_premultipliee(pixman_image_t* image, int y);

}  // namespace pimola
