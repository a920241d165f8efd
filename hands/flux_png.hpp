// The chunk stream of a PNG file sorted before libpng sees it. libpng reads
// every chunk it is handed, and checks its CRC, whatever its length; here
// only the chunks that make the picture (IHDR, PLTE, tRNS, IDAT, IEND) reach
// it. The others are passed over unread (a chunk of gigabytes costs one
// seek), their CRCs never computed, except eXIf before the pixels, whose
// orientation is kept. The work that shows no pixel is bounded per picture:
// a file over the budget is refused.
#pragma once

#include <gio/gio.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "hands/lecture_tamponnee.hpp"

namespace pimola {

// Chunks that carry no pixel (anything but an IDAT holding data) a picture
// may have: real files have a few dozen, an animation a few per frame.
inline constexpr long MORCEAUX_SANS_PIXEL_MAX = 100'000;
// IDAT chunks: encoders cut the pixels in chunks of 8 KiB or more, some in
// chunks of a few bytes; each costs a few reads and a call of the inflater.
inline constexpr long IDAT_MAX = 4'000'000;
// No chunk libpng is handed but IDAT may be longer: IHDR, PLTE, tRNS and IEND
// hold at most 768 bytes.
inline constexpr std::uint32_t LONGUEUR_MAX_HORS_IDAT = 4096;
// An eXIf chunk longer than this is passed over: the orientation lies in its
// first directory, and an Exif block fits in 64 KiB in a JPEG.
inline constexpr std::uint32_t EXIF_MAX = 65'536;

class FluxPng {
public:
  // The file read from its start; a cancelled annulation ends the reading.
  FluxPng(int fd, GCancellable* annulation);

  // Fills cible with the next n bytes of the sorted stream. False when the
  // file is cut short, breaks the chunk structure, holds a critical chunk
  // libpng does not know, passes the budget, or the decode is cancelled.
  bool lit(std::uint8_t* cible, std::size_t n);

  // The Exif orientation read before the first IDAT, 1 without one.
  int orientation() const { return orientation_; }

private:
  bool morceau_suivant();
  bool compte(bool idat, std::uint32_t longueur);
  bool lit_exif(std::uint32_t longueur);

  LectureTamponnee lecture_;
  GCancellable* annulation_;
  std::array<std::uint8_t, 8> entete_{};
  std::size_t entete_donne_ = 8;  // bytes of entete_ already handed to libpng
  std::uint64_t reste_ = 8;       // bytes of the signature or kept chunk still to hand
  bool idat_vu_ = false;
  bool exif_vu_ = false;
  int orientation_ = 1;
  long sans_pixel_ = 0;
  long idat_ = 0;
};

}  // namespace pimola
