/*
 * Reduces an orientation to a transpose and two mirrors, then fills a new picture by fetching each
 * shown pixel from its stored place. One loop serves straight and premultiplied pixels alike,
 * since it moves four bytes without interpreting them. The new picture replaces the old one, and
 * the recorded sizes follow a transpose.
 */
#include "hands/orientation.hpp"

#include <cstdint>
#include <cstring>
#include <utility>

namespace pimola {

namespace {

// Where a shown pixel comes from: shown (x, y) is stored (x, y), or (y, x)
// when transposed, each stored coordinate then counted from the far side
// when mirrored.
struct Mouvement {
  bool transpose, miroir_x, miroir_y;
};

Mouvement mouvement(int orientation) {
  switch (orientation) {
    case 2: return {false, true, false};
    case 3: return {false, true, true};
    case 4: return {false, false, true};
    case 5: return {true, false, false};
    // In a picture stored 3 wide and 2 high, shown (0, 0) comes from stored (0, 1) and shown (1,
    // 0) from stored (0, 0): the left column, read upwards, becomes the top row.
    case 6: return {true, false, true};
    case 7: return {true, true, true};
    case 8: return {true, true, false};
    default: return {false, false, false};
  }
}

// Four-byte pixels of a stored picture, rows pas bytes apart.
struct Plan {
  std::uint8_t* octets;
  int largeur, hauteur;
  std::size_t pas;
  std::uint8_t* pixel(int x, int y) const { return octets + static_cast<std::size_t>(y) * pas + x * 4u; }
};

// The two plans must not share a buffer, or pixels would be overwritten before they are read.
// cible must already have its sides swapped for a transpose, which keeps sx and sy inside source.
void deplace(const Plan& source, const Plan& cible, Mouvement m) {
  for (int y = 0; y < cible.hauteur; ++y) {
    std::uint8_t* sortie = cible.pixel(0, y);
    for (int x = 0; x < cible.largeur; ++x, sortie += 4) {
      int sx = m.transpose ? y : x, sy = m.transpose ? x : y;
      if (m.miroir_x) sx = source.largeur - 1 - sx;
      if (m.miroir_y) sy = source.hauteur - 1 - sy;
      std::memcpy(sortie, source.pixel(sx, sy), 4);
    }
  }
}

void oriente_droite(ImageRGBA& image, Mouvement m) {
  ImageRGBA orientee = m.transpose ? ImageRGBA(image.hauteur, image.largeur) : ImageRGBA(image.largeur, image.hauteur);
  deplace({image.pixels.data(), image.largeur, image.hauteur, image.largeur * 4u},
          {orientee.pixels.data(), orientee.largeur, orientee.hauteur, orientee.largeur * 4u}, m);
  image = std::move(orientee);
}

// A view that owns nothing, usable only while the image lives; pixman gives the stride in bytes,
// as pas needs.
Plan plan_de(pixman_image_t* image) {
  return {reinterpret_cast<std::uint8_t*>(pixman_image_get_data(image)), pixman_image_get_width(image),
          pixman_image_get_height(image), static_cast<std::size_t>(pixman_image_get_stride(image))};
}

// The premultiplied picture moved the same way; null when memory runs out.
void oriente_premultipliee(ImagePixman& image, Mouvement m) {
  const Plan source = plan_de(image.get());
  ImagePixman orientee =
      m.transpose ? image_pixman_vide(source.hauteur, source.largeur) : image_pixman_vide(source.largeur, source.hauteur);
  if (orientee) deplace(source, plan_de(orientee.get()), m);
  // Done even when the allocation failed: the null pointer is how the caller learns of it.
  image = std::move(orientee);
}

}  // namespace

bool orientation_transpose(int orientation) { return mouvement(orientation).transpose; }

bool oriente(ImageDecodee& decodee, int orientation) {
  const Mouvement m = mouvement(orientation);
  if (!m.transpose && !m.miroir_x && !m.miroir_y) return true;
  if (decodee.premultipliee) {
    oriente_premultipliee(decodee.premultipliee, m);
    if (!decodee.premultipliee) return false;
  } else {
    oriente_droite(decodee.droite, m);
  }
  if (m.transpose) {
    std::swap(decodee.vraie.largeur, decodee.vraie.hauteur);
    std::swap(decodee.boite_x, decodee.boite_y);
  }
  return true;
}

}  // namespace pimola
