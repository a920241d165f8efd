/*
 * Shrinks a picture by whole-number blocks while its rows arrive, keeping a running sum per block
 * and channel instead of the pixels. boite_moyenne() picks the block size, the constructor
 * allocates either the exact picture or the sums, ajoute() fills whichever is in use, and
 * premultipliee() divides the sums. Rows may come in any order, but with a box each pixel must be
 * added only once, and before the division.
 */
#include "hands/reduction.hpp"

#include <algorithm>
#include <cmath>

namespace pimola {

namespace {

// Rounding down keeps the result at or above the fit: 4000 over 294 gives 13, and 4000 / 13 is
// about 308. An extent below the fit gives 1.
int facteur(double etendue, int ajustee) {
  return std::max(1, static_cast<int>(std::floor(etendue / std::max(1, ajustee))));
}

}  // namespace

BoiteMoyenne boite_moyenne(double etendue_x, double etendue_y, Taille ajustee) {
  return {facteur(etendue_x, ajustee.largeur), facteur(etendue_y, ajustee.hauteur)};
}

Reducteur::Reducteur(Taille source, BoiteMoyenne boite)
    : source_(source), boite_(boite),
      reduite_{divise_vers_le_haut(source.largeur, boite.kx), divise_vers_le_haut(source.hauteur, boite.ky)} {
  if (exact())
    droite_ = ImageRGBA(source.largeur, source.hauteur);
  else
    sommes_.assign(static_cast<std::size_t>(reduite_.largeur) * reduite_.hauteur * 4, 0);
}

void Reducteur::ajoute_exact(int y, const std::uint8_t* rgba, int n, int x0, int dx) {
  std::uint8_t* cible = droite_.pixels.data() + droite_.decalage(x0, y);
  if (dx == 1) {
    std::copy(rgba, rgba + static_cast<std::size_t>(n) * 4, cible);
    return;
  }
  for (int i = 0; i < n; ++i, rgba += 4, cible += 4 * static_cast<std::size_t>(dx))
    std::copy(rgba, rgba + 4, cible);
}

void Reducteur::ajoute(int y, const std::uint8_t* rgba, int n, int x0, int dx) {
  if (exact()) return ajoute_exact(y, rgba, n, x0, dx);
  std::uint32_t* somme =
      sommes_.data() + (static_cast<std::size_t>(y / boite_.ky) * reduite_.largeur + x0 / boite_.kx) * 4;
  // Pixels left before the next block starts: no division per pixel.
  int reste = boite_.kx - x0 % boite_.kx;
  for (int i = 0; i < n; ++i, rgba += 4) {
    const std::uint32_t a = rgba[3];
    somme[0] += multiplie_octet(rgba[0], a), somme[1] += multiplie_octet(rgba[1], a);
    somme[2] += multiplie_octet(rgba[2], a), somme[3] += a;
    // With kx = 3 and dx = 2, columns 0, 2, 4, 6 fall in blocks 0, 0, 1, 2. A dx above kx can pass
    // several blocks at once, hence a loop.
    for (reste -= dx; reste <= 0; reste += boite_.kx) somme += 4;
  }
}

// Each block's mean, rounded to nearest; a block cut by the picture's right
// or bottom edge is the mean of the pixels it holds.
ImagePixman Reducteur::premultipliee() const {
  ImagePixman image = image_pixman_vide(reduite_.largeur, reduite_.hauteur);
  // With no box sommes_ is empty, so the loops below must not read it.
  if (!image || exact()) return image;
  auto* octets = reinterpret_cast<std::uint8_t*>(pixman_image_get_data(image.get()));
  const int pas = pixman_image_get_stride(image.get());
  const std::uint32_t* s = sommes_.data();
  for (int j = 0; j < reduite_.hauteur; ++j) {
    const int h = std::min(boite_.ky, source_.hauteur - j * boite_.ky);
    auto* ligne = reinterpret_cast<std::uint32_t*>(octets + static_cast<std::size_t>(j) * pas);
    for (int i = 0; i < reduite_.largeur; ++i, s += 4) {
      const auto n = static_cast<std::uint32_t>(std::min(boite_.kx, source_.largeur - i * boite_.kx) * h);
      // Adds half the divisor first: a sum of 10 over 4 pixels gives 24 / 8 = 3.
      const auto moyenne = [&](int c) { return (s[c] * 2 + n) / (2 * n); };
      ligne[i] = moyenne(3) << 24 | moyenne(0) << 16 | moyenne(1) << 8 | moyenne(2);
    }
  }
  return image;
}

}  // namespace pimola
