#include "hands/flux_png.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "hands/exif.hpp"

namespace pimola {

namespace {

std::uint32_t gros_boutiste(const std::uint8_t* o) {
  return std::uint32_t{o[0]} << 24 | std::uint32_t{o[1]} << 16 | std::uint32_t{o[2]} << 8 | o[3];
}

bool est(const std::uint8_t* type, const char* nom) { return std::memcmp(type, nom, 4) == 0; }

// A critical chunk has an upper-case first letter; libpng refuses any it
// does not know.
bool critique(const std::uint8_t* type) { return (type[0] & 0x20) == 0; }

bool connu(const std::uint8_t* type) {
  return est(type, "IHDR") || est(type, "PLTE") || est(type, "IDAT") || est(type, "IEND");
}

}  // namespace

FluxPng::FluxPng(int fd, GCancellable* annulation) : lecture_(fd), annulation_(annulation) {}

bool FluxPng::lit(std::uint8_t* cible, std::size_t n) {
  while (n > 0) {
    if (entete_donne_ < entete_.size()) {
      const std::size_t pris = std::min(n, entete_.size() - entete_donne_);
      std::memcpy(cible, entete_.data() + entete_donne_, pris);
      entete_donne_ += pris, cible += pris, n -= pris;
    } else if (reste_ > 0) {
      const std::size_t lus = lecture_.lit(cible, static_cast<std::size_t>(std::min<std::uint64_t>(n, reste_)));
      if (lus == 0) return false;  // cut short
      reste_ -= lus, cible += lus, n -= lus;
    } else if (!morceau_suivant()) {
      return false;
    }
  }
  return true;
}

// Counts the chunk against the budget.
bool FluxPng::compte(bool idat, std::uint32_t longueur) {
  if (idat && ++idat_ > IDAT_MAX) return false;
  return (idat && longueur > 0) || ++sans_pixel_ <= MORCEAUX_SANS_PIXEL_MAX;
}

// Reads the first eXIf chunk before the pixels for its orientation.
bool FluxPng::lit_exif(std::uint32_t longueur) {
  std::vector<std::uint8_t> bloc(longueur);
  if (lecture_.lit(bloc.data(), longueur) != longueur) return false;
  orientation_ = orientation_exif(bloc);
  exif_vu_ = true;
  return lecture_.saute(4);  // its CRC, which a bad block would not make worse
}

// Reads chunk headers, passing over the chunks libpng is not handed, up to
// the next one it is.
bool FluxPng::morceau_suivant() {
  for (;;) {
    if (g_cancellable_is_cancelled(annulation_)) return false;
    std::uint8_t entete[8];
    if (lecture_.lit(entete, sizeof entete) != sizeof entete) return false;
    const std::uint32_t longueur = gros_boutiste(entete);
    const std::uint8_t* type = entete + 4;
    const bool idat = est(type, "IDAT");
    if (longueur > 0x7fffffffu || !compte(idat, longueur)) return false;
    if (connu(type) || est(type, "tRNS")) {
      if (!idat && longueur > LONGUEUR_MAX_HORS_IDAT) return false;
      idat_vu_ = idat_vu_ || idat;
      std::memcpy(entete_.data(), entete, sizeof entete);
      entete_donne_ = 0, reste_ = std::uint64_t{longueur} + 4;
      return true;
    }
    if (critique(type)) return false;
    if (est(type, "eXIf") && !idat_vu_ && !exif_vu_ && longueur <= EXIF_MAX) {
      if (!lit_exif(longueur)) return false;
    } else if (!lecture_.saute(std::uint64_t{longueur} + 4)) {
      return false;
    }
  }
}

}  // namespace pimola
