// Rows of a picture gathered as they come out of its decoder, so that a large
// picture is never held whole: a picture that needs no reduction keeps its
// exact straight pixels; any other is shrunk on the fly by an exact integer
// box (the mean of each kx x ky block), premultiplied as its rows are added.
#pragma once

#include <cstdint>
#include <vector>

#include "common/image_rgba.hpp"
#include "hands/geometrie.hpp"
#include "hands/pixels.hpp"

namespace pimola {

// The box that brings a picture near its fit without passing below it: the
// largest whole factors with etendue / k >= the fitted size on each axis.
// etendue is the picture's extent in decoded pixels (a JPEG decoded at 1/d
// covers vraie / d of them).
struct BoiteMoyenne {
  int kx = 1;
  int ky = 1;
  bool operator==(const BoiteMoyenne&) const = default;
};
BoiteMoyenne boite_moyenne(double etendue_x, double etendue_y, Taille ajustee);

class Reducteur {
public:
  // For a decoded picture of the given size; the result is
  // ceil(source / k) on each axis. Throws std::bad_alloc like any container.
  Reducteur(Taille source, BoiteMoyenne boite);

  bool exact() const { return boite_ == BoiteMoyenne{}; }
  BoiteMoyenne boite() const { return boite_; }

  // Adds n straight RGBA pixels of row y, the i-th at column x0 + i * dx
  // (dx > 0 lets the passes of an interlaced picture come in their order).
  // The caller keeps every pixel within the picture; pixels never added count
  // as transparent.
  void ajoute(int y, const std::uint8_t* rgba, int n, int x0 = 0, int dx = 1);

  // Where the whole row y of an exact picture lies, for a decoder that writes
  // it in place rather than through ajoute; null when a box is applied.
  std::uint8_t* rangee_exacte(int y) {
    return exact() ? droite_.pixels.data() + droite_.decalage(0, y) : nullptr;
  }

  // The picture once every row is in: straight and exact when no box was
  // applied, otherwise null here and the premultiplied mean below.
  ImageRGBA prend_droite() { return std::move(droite_); }
  ImagePixman premultipliee() const;

private:
  void ajoute_exact(int y, const std::uint8_t* rgba, int n, int x0, int dx);

  Taille source_;
  BoiteMoyenne boite_;
  Taille reduite_;
  ImageRGBA droite_;
  // Premultiplied sums of every block: a block holds at most
  // 100'000'000 / 294 pixels (the fit's longer side is 294), so a sum of
  // bytes stays below 2^32.
  std::vector<std::uint32_t> sommes_;
};

}  // namespace pimola
