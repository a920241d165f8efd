/*
 * Resamples pictures in double precision and measures how far a pixman image lies from the result.
 * Pixels are unpacked to doubles once, then scaled in two one-axis passes or turned by mapping
 * each output pixel back into the source. Results are neither rounded nor clamped, so they can
 * leave 0..255; only the comparison brings them back into range.
 */
#include "reference_bicubique.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace pimola::essai {

namespace {

// Weighs a tap by its distance: 1 at 0, 0 at 1 and from 2 on, slightly negative between 1 and 2.
// Halfway between two pixels the four taps weigh -0.0625, 0.5625, 0.5625 and -0.0625, which sum to
// 1.
double catmull_rom(double x) {
  x = std::abs(x);
  if (x < 1.0) return 1.5 * x * x * x - 2.5 * x * x + 1.0;
  if (x < 2.0) return -0.5 * x * x * x + 2.5 * x * x - 4.0 * x + 2.0;
  return 0.0;
}

// Lowest byte first, which is memory order on a little-endian machine: 0x80402010 gives {16, 32,
// 64, 128}.
std::array<double, 4> octets(std::uint32_t pixel) {
  return {double(pixel & 0xff), double(pixel >> 8 & 0xff), double(pixel >> 16 & 0xff),
          double(pixel >> 24)};
}

// Output pixel k of an axis of n source pixels scaled by `echelle`: the
// weighed source indices, clamped to the picture.
template <typename Lire>
std::array<double, 4> echantillon(int k, double echelle, int n, Lire lire) {
  // The kernel widens only when reducing. With echelle 4, output pixel 0 is centred on 2 and
  // reaches 8 source pixels each way; when enlarging, the reach stays at 2.
  const double centre = (k + 0.5) * echelle, etirement = std::max(1.0, echelle);
  std::array<double, 4> somme{};
  double total = 0.0;
  for (int i = static_cast<int>(std::floor(centre - 2 * etirement)) - 1;
       i <= static_cast<int>(std::ceil(centre + 2 * etirement)) + 1; ++i) {
    const double poids = catmull_rom((i + 0.5 - centre) / etirement);
    const auto& pixel = lire(std::clamp(i, 0, n - 1));
    for (int c = 0; c < 4; ++c) somme[c] += poids * pixel[c];
    total += poids;
  }
  // Sampling a stretched kernel does not give weights that sum to 1; dividing keeps a flat colour
  // flat.
  for (double& s : somme) s /= total;
  return somme;
}

}  // namespace

ImageReelle reelle(pixman_image_t* image) {
  ImageReelle r{pixman_image_get_width(image), pixman_image_get_height(image), {}};
  const auto* donnees = reinterpret_cast<const std::uint32_t*>(pixman_image_get_data(image));
  // The stride is in bytes, the pointer steps by 32-bit words.
  const int pas = pixman_image_get_stride(image) / 4;
  for (int y = 0; y < r.hauteur; ++y)
    for (int x = 0; x < r.largeur; ++x) r.pixels.push_back(octets(donnees[y * pas + x]));
  return r;
}

ImageReelle ajuste_reference(const ImageReelle& source, double etendue_x, double etendue_y,
                             Taille taille) {
  const double sx = etendue_x / taille.largeur, sy = etendue_y / taille.hauteur;
  // The first pass changes the width only, so this picture keeps the source height for the second
  // pass to reduce.
  ImageReelle ligne{taille.largeur, source.hauteur, {}};
  ligne.pixels.resize(static_cast<std::size_t>(ligne.largeur) * ligne.hauteur);
  for (int y = 0; y < source.hauteur; ++y)
    for (int k = 0; k < taille.largeur; ++k)
      ligne.at(k, y) = echantillon(k, sx, source.largeur, [&](int i) { return source.at(i, y); });
  ImageReelle r{taille.largeur, taille.hauteur, {}};
  r.pixels.resize(static_cast<std::size_t>(r.largeur) * r.hauteur);
  for (int x = 0; x < taille.largeur; ++x)
    for (int k = 0; k < taille.hauteur; ++k)
      r.at(x, k) = echantillon(k, sy, ligne.hauteur, [&](int i) { return ligne.at(x, i); });
  return r;
}

ImageReelle incline_reference(const ImageReelle& source, double angle) {
  const Taille apres = taille_inclinee({source.largeur, source.hauteur}, angle);
  const double radians = angle * std::numbers::pi / 180.0, c = std::cos(radians), s = std::sin(radians);
  ImageReelle r{apres.largeur, apres.hauteur, {}};
  r.pixels.resize(static_cast<std::size_t>(r.largeur) * r.hauteur);
  for (int y = 0; y < apres.hauteur; ++y)
    for (int x = 0; x < apres.largeur; ++x) {
      // Counter-clockwise on screen, where y points down: turn back.
      const double dx = x + 0.5 - apres.largeur / 2.0, dy = y + 0.5 - apres.hauteur / 2.0;
      // At 90 degrees, the output point one pixel right of the centre reads the source one pixel
      // below it: the bottom moves to the right.
      const double px = c * dx - s * dy + source.largeur / 2.0, py = s * dx + c * dy + source.hauteur / 2.0;
      std::array<double, 4> somme{};
      for (int j = static_cast<int>(std::floor(py)) - 2; j <= static_cast<int>(std::floor(py)) + 2; ++j)
        for (int i = static_cast<int>(std::floor(px)) - 2; i <= static_cast<int>(std::floor(px)) + 2; ++i) {
          // Taps outside add nothing and the sum is not normalised, so the border fades into
          // transparency.
          if (i < 0 || j < 0 || i >= source.largeur || j >= source.hauteur) continue;
          const double poids = catmull_rom(i + 0.5 - px) * catmull_rom(j + 0.5 - py);
          for (int k = 0; k < 4; ++k) somme[k] += poids * source.at(i, j)[k];
        }
      r.at(x, y) = somme;
    }
  return r;
}

Ecart ecart(pixman_image_t* obtenue, const ImageReelle& attendue) {
  const ImageReelle o = reelle(obtenue);
  Ecart e;
  for (std::size_t i = 0; i < o.pixels.size(); ++i)
    for (int c = 0; c < 4; ++c) {
      // The negative lobes can overshoot, which bytes cannot hold. Both pictures must have the
      // same size, since they are walked by one index.
      const double d = std::abs(o.pixels[i][c] - std::clamp(attendue.pixels[i][c], 0.0, 255.0));
      e.maximum = std::max(e.maximum, d);
      e.moyen += d;
    }
  e.moyen /= std::max<std::size_t>(1, o.pixels.size() * 4);
  return e;
}

}  // namespace pimola::essai
