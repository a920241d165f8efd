// A picture as 8-bit RGBA with straight (not premultiplied) alpha,
// rows top to bottom, four bytes a pixel, no padding between rows.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace pimola {

using Rgba = std::array<std::uint8_t, 4>;

struct ImageRGBA {
  int largeur = 0;
  int hauteur = 0;
  std::vector<std::uint8_t> pixels;  // largeur * hauteur * 4 bytes

  ImageRGBA() = default;
  ImageRGBA(int l, int h, Rgba fond = {0, 0, 0, 0})
      : largeur(l), hauteur(h), pixels(static_cast<std::size_t>(l) * h * 4) {
    // The vector starts zeroed: a transparent canvas needs no fill. Any other
    // colour is laid once and then doubled, copy by copy.
    if (fond == Rgba{0, 0, 0, 0} || pixels.empty()) return;
    std::memcpy(pixels.data(), fond.data(), 4);
    for (std::size_t fait = 4; fait < pixels.size(); fait *= 2)
      std::memcpy(pixels.data() + fait, pixels.data(), std::min(fait, pixels.size() - fait));
  }

  std::size_t decalage(int x, int y) const {
    return (static_cast<std::size_t>(y) * largeur + x) * 4;
  }
  Rgba pixel(int x, int y) const {
    const std::size_t i = decalage(x, y);
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
  void pose(int x, int y, Rgba c) {
    const std::size_t i = decalage(x, y);
    for (std::size_t k = 0; k < 4; ++k) pixels[i + k] = c[k];
  }
};

}  // namespace pimola
