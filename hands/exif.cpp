/*
 * Finds one value in a TIFF block by hand: the entry point settles the byte order and the first
 * directory's offset, then the search walks that directory's entries. Since the offset comes from
 * the block itself, the search checks each range before reading it. Failures all end in the
 * upright value.
 */
#include "hands/exif.hpp"

#include <cstring>

namespace pimola {

namespace {

// Reads whole numbers of the block in its own byte order; every read is
// checked against the block's end.
struct LecteurTiff {
  std::span<const std::uint8_t> octets;
  bool gros_boutiste;

  bool contient(std::size_t debut, std::size_t n) const { return debut <= octets.size() && n <= octets.size() - debut; }
  // Does no check of its own, so the range must have been confirmed first. Bytes 01 12 give 0x0112
  // in big-endian order and 0x1201 in little-endian.
  std::uint32_t nombre(std::size_t debut, std::size_t n) const {
    std::uint32_t valeur = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint32_t octet = octets[debut + (gros_boutiste ? i : n - 1 - i)];
      valeur = valeur << 8 | octet;
    }
    return valeur;
  }
};

constexpr std::uint16_t ETIQUETTE_ORIENTATION = 0x0112;
constexpr std::uint16_t TYPE_SHORT = 3;
constexpr std::size_t TAILLE_ENTREE = 12;

// The orientation among the n entries of the directory at debut.
int cherche_dans_repertoire(const LecteurTiff& tiff, std::size_t debut) {
  if (!tiff.contient(debut, 2)) return ORIENTATION_DROITE;
  const std::size_t entrees = tiff.nombre(debut, 2);
  for (std::size_t i = 0; i < entrees; ++i) {
    const std::size_t entree = debut + 2 + i * TAILLE_ENTREE;
    if (!tiff.contient(entree, TAILLE_ENTREE)) break;
    if (tiff.nombre(entree, 2) != ETIQUETTE_ORIENTATION) continue;
    if (tiff.nombre(entree + 2, 2) != TYPE_SHORT || tiff.nombre(entree + 4, 4) != 1) break;
    // A SHORT fills the first two bytes of the four-byte value field in either byte order.
    const std::uint32_t valeur = tiff.nombre(entree + 8, 2);
    return valeur >= 1 && valeur <= 8 ? static_cast<int>(valeur) : ORIENTATION_DROITE;
  }
  return ORIENTATION_DROITE;
}

}  // namespace

int orientation_exif(std::span<const std::uint8_t> bloc) {
  // The prefix leaves the span because the directory offset counts from the TIFF header.
  if (bloc.size() >= 6 && std::memcmp(bloc.data(), "Exif\0\0", 6) == 0) bloc = bloc.subspan(6);
  if (bloc.size() < 8) return ORIENTATION_DROITE;
  LecteurTiff tiff{bloc, false};
  if (bloc[0] == 'M' && bloc[1] == 'M')
    tiff.gros_boutiste = true;
  else if (bloc[0] != 'I' || bloc[1] != 'I')
    return ORIENTATION_DROITE;
  if (tiff.nombre(2, 2) != 42) return ORIENTATION_DROITE;
  return cherche_dans_repertoire(tiff, tiff.nombre(4, 4));
}

}  // namespace pimola
