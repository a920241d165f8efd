/*
 * Converts between straight RGBA bytes and premultiplied words, by pixel, row or picture. On the
 * way in each colour is scaled by its alpha and rounded; on the way out it is divided by that
 * alpha. Low alphas lose colour detail, so a round trip need not return the same bytes.
 */
#include "hands/pixels.hpp"

#include <algorithm>
#include <cstdint>

namespace pimola {

namespace {

std::uint8_t divise(std::uint32_t x, std::uint32_t a) {
  // x * 255 / a rounded to nearest, with both sides doubled so that half of an odd a is not lost.
  // For x = 50 and a = 100, 25600 / 200 gives 128; for x = 60 and a = 50, 306 is clamped to 255. a
  // must not be 0.
  return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (x * 510 + a) / (2 * a)));
}

std::uint32_t argb_premultiplie(const std::uint8_t* p) {
  const std::uint32_t a = p[3];
  // An opaque pixel, the whole of a photo, stays as it is: x * 255 / 255 = x.
  if (a == 255) return 0xff000000u | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
  return a << 24 | multiplie_octet(p[0], a) << 16 | multiplie_octet(p[1], a) << 8 | multiplie_octet(p[2], a);
}

std::uint32_t* ligne(pixman_image_t* image, int y) {
  auto* octets = reinterpret_cast<std::uint8_t*>(pixman_image_get_data(image));
  // The stride counts bytes, so the row is found on a byte pointer before the cast to words.
  return reinterpret_cast<std::uint32_t*>(octets +
                                          static_cast<std::size_t>(y) * pixman_image_get_stride(image));
}

}  // namespace

ImagePixman image_pixman_vide(int largeur, int hauteur) {
  // With no buffer given, pixman allocates a zeroed one that it owns.
  return ImagePixman(pixman_image_create_bits(PIXMAN_a8r8g8b8, largeur, hauteur, nullptr, 0));
}

void premultiplie_rangee(const std::uint8_t* rgba, int n, std::uint32_t* argb) {
  for (int x = 0; x < n; ++x) argb[x] = argb_premultiplie(rgba + static_cast<std::size_t>(x) * 4);
}

ImagePixman premultiplie(const ImageRGBA& source) {
  ImagePixman image = image_pixman_vide(source.largeur, source.hauteur);
  if (!image) return image;
  for (int y = 0; y < source.hauteur; ++y)
    premultiplie_rangee(source.pixels.data() + source.decalage(0, y), source.largeur, ligne(image.get(), y));
  return image;
}

Rgba droit(std::uint32_t argb) {
  const std::uint32_t a = argb >> 24;
  // Without alpha there is no colour to recover, and divise would divide by zero.
  if (a == 0) return {0, 0, 0, 0};
  return {divise(argb >> 16 & 0xff, a), divise(argb >> 8 & 0xff, a), divise(argb & 0xff, a),
          static_cast<std::uint8_t>(a)};
}

// The pointer leads into the image's own buffer and must not outlive it.
const std::uint32_t* rangee_premultipliee(pixman_image_t* image, int y) { return ligne(image, y); }

ImageRGBA depremultiplie(pixman_image_t* image) {
  const int largeur = pixman_image_get_width(image), hauteur = pixman_image_get_height(image);
  ImageRGBA resultat(largeur, hauteur);
  for (int y = 0; y < hauteur; ++y) {
    const std::uint32_t* source = ligne(image, y);
    for (int x = 0; x < largeur; ++x)
      if (source[x] >> 24 != 0) resultat.pose(x, y, droit(source[x]));
  }
  return resultat;
}

}  // namespace pimola
