#include "hands/quart_de_tour.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "hands/geometrie.hpp"

namespace pimola {

namespace {

int quarts_modulo(int quarts) { return (quarts % 4 + 4) % 4; }

// Calls copie(x, y, xs, ys) for every pixel (x, y) of the turned picture,
// with the pixel (xs, ys) of the source that lands there. Turning
// counter-clockwise on screen (y pointing down), the source's top-right
// corner becomes the top-left one.
template <typename Copie>
void parcourt(Taille source, int quarts, const Copie& copie) {
  const Taille tournee = taille_tournee(source, quarts);
  const int xm = source.largeur - 1, ym = source.hauteur - 1;
  for (int y = 0; y < tournee.hauteur; ++y)
    for (int x = 0; x < tournee.largeur; ++x) {
      switch (quarts) {
        case 1: copie(x, y, xm - y, x); break;
        case 2: copie(x, y, xm - x, ym - y); break;
        case 3: copie(x, y, y, ym - x); break;
        default: copie(x, y, x, y); break;
      }
    }
}

std::uint32_t* ligne_de(pixman_image_t* image, int y) {
  auto* octets = reinterpret_cast<std::uint8_t*>(pixman_image_get_data(image));
  return reinterpret_cast<std::uint32_t*>(octets + static_cast<std::ptrdiff_t>(y) * pixman_image_get_stride(image));
}

}  // namespace

ImageRGBA tourne_quarts(const ImageRGBA& image, int quarts) {
  quarts = quarts_modulo(quarts);
  const Taille source{image.largeur, image.hauteur};
  const Taille tournee = taille_tournee(source, quarts);
  ImageRGBA resultat(tournee.largeur, tournee.hauteur);
  parcourt(source, quarts, [&](int x, int y, int xs, int ys) {
    std::memcpy(resultat.pixels.data() + resultat.decalage(x, y), image.pixels.data() + image.decalage(xs, ys), 4);
  });
  return resultat;
}

ImagePixman tourne_quarts(pixman_image_t* image, int quarts) {
  quarts = quarts_modulo(quarts);
  const Taille source{pixman_image_get_width(image), pixman_image_get_height(image)};
  const Taille tournee = taille_tournee(source, quarts);
  ImagePixman resultat = image_pixman_vide(tournee.largeur, tournee.hauteur);
  if (!resultat) return resultat;
  parcourt(source, quarts, [&](int x, int y, int xs, int ys) {
    ligne_de(resultat.get(), y)[x] = ligne_de(image, ys)[xs];
  });
  return resultat;
}

}  // namespace pimola
