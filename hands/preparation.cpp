#include "hands/preparation.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>
#include <vector>

#include "hands/decodage.hpp"
#include "hands/quart_de_tour.hpp"
#include "hands/reechantillonnage.hpp"

namespace pimola {

namespace {

std::uint8_t mele(int fond, int image, int alpha) {
  // fond * (255 - alpha) + image * alpha is never negative: rounding half up
  // is rounding to nearest, and no exact half can occur with a divisor of 255.
  return static_cast<std::uint8_t>(((fond * (255 - alpha) + image * alpha) * 2 + 255) / 510);
}

// echelle within [1, ECHELLE_MAX].
int echelle_bornee(int echelle) { return std::clamp(echelle, 1, ECHELLE_MAX); }

Taille fois(Taille taille, int echelle) { return {taille.largeur * echelle, taille.hauteur * echelle}; }

// The decoded picture, premultiplied, at its fitted size. The fit is
// computed from the true size; a picture decoded reduced covers the true
// size over its reduction of its own pixels. The decoded pixels, the largest
// buffer, are let go as soon as they are read.
ImagePixman ajuste_decodee(ImageDecodee decodee, Taille ajustee) {
  if (ajustee == decodee.vraie)
    return decodee.premultipliee ? std::move(decodee.premultipliee) : premultiplie(decodee.droite);
  if (decodee.premultipliee)
    return ajuste(decodee.premultipliee.get(), decodee.etendue_x(), decodee.etendue_y(), ajustee);
  return ajuste(std::move(decodee.droite), decodee.etendue_x(), decodee.etendue_y(), ajustee);
}

// Steps 3 and 4 on premultiplied pixels: fit, tilt, fit the grown canvas.
// The fit is the plain screen's fit times the scale, so that a picture
// takes the same room on every screen; on a dense one a small picture is
// enlarged rather than shown at half its size.
ImagePixman reechantillonne(ImageDecodee decodee, double angle, int echelle) {
  const Taille ajustee = fois(taille_ajustee(decodee.vraie, TAILLE_TRAVAIL), echelle);
  ImagePixman image = ajuste_decodee(std::move(decodee), ajustee);
  if (image && angle != 0.0) image = incline(image.get(), angle);
  if (!image) return nullptr;
  const Taille inclinee{pixman_image_get_width(image.get()), pixman_image_get_height(image.get())};
  const Taille finale = taille_ajustee(inclinee, BTN_SIZE * echelle);
  if (finale != inclinee) image = ajuste(image.get(), inclinee.largeur, inclinee.hauteur, finale);
  return image;
}

// The picture fitted, then turned by whole quarter turns counter-clockwise:
// its pixels move unchanged, with no resampling beyond the fit. The turned
// picture's sides are the fitted ones swapped, so it still fits the canvas.
APoser tourne_en_quarts(ImageDecodee decodee, int quarts, int echelle) {
  // A picture that already fits keeps its exact pixels.
  if (fois(taille_ajustee(decodee.vraie, TAILLE_TRAVAIL), echelle) == decodee.vraie)
    return quarts == 0 ? std::move(decodee.droite) : tourne_quarts(decodee.droite, quarts);
  ImagePixman image = reechantillonne(std::move(decodee), 0.0, echelle);
  if (image && quarts != 0) image = tourne_quarts(image.get(), quarts);
  if (!image) return {};
  return image;
}

Taille taille_de(const ImageRGBA& image) { return {image.largeur, image.hauteur}; }
Taille taille_de(const ImagePixman& image) {
  return {pixman_image_get_width(image.get()), pixman_image_get_height(image.get())};
}

// n straight pixels laid on a canvas row with their own alpha as the mask.
void pose_rangee(std::uint8_t* f, const std::uint8_t* p, int n) {
  for (int x = 0; x < n; ++x, p += 4, f += 4) {
    const int alpha = p[3];
    f[0] = mele(f[0], p[0], alpha), f[1] = mele(f[1], p[1], alpha);
    f[2] = mele(f[2], p[2], alpha), f[3] = mele(f[3], alpha, alpha);
  }
}

// A picture of that size laid at (x0, y0), clipped to the canvas;
// rangee(y, debut, fin) gives the straight pixels debut to fin of row y.
template <typename Rangee>
void pose_decoupee(ImageRGBA& canevas, Taille taille, int x0, int y0, const Rangee& rangee) {
  const int x_debut = std::max(0, -x0), x_fin = std::min(taille.largeur, canevas.largeur - x0);
  if (x_debut >= x_fin) return;
  for (int y = std::max(0, -y0); y < taille.hauteur && y0 + y < canevas.hauteur; ++y)
    pose_rangee(canevas.pixels.data() + canevas.decalage(x0 + x_debut, y0 + y), rangee(y, x_debut, x_fin),
                x_fin - x_debut);
}

// The premultiplied picture laid as its straight pixels would be, a row at
// a time.
void pose_premultipliee(ImageRGBA& canevas, pixman_image_t* image, int x0, int y0) {
  const Taille taille{pixman_image_get_width(image), pixman_image_get_height(image)};
  std::vector<std::uint8_t> tampon(static_cast<std::size_t>(taille.largeur) * 4);
  pose_decoupee(canevas, taille, x0, y0, [&](int y, int debut, int fin) {
    const std::uint32_t* rangee = rangee_premultipliee(image, y);
    for (int x = debut; x < fin; ++x) {
      const Rgba pixel = droit(rangee[x]);
      std::copy(pixel.begin(), pixel.end(), tampon.begin() + static_cast<std::ptrdiff_t>(x - debut) * 4);
    }
    return static_cast<const std::uint8_t*>(tampon.data());
  });
}

}  // namespace

APoser a_poser(const std::filesystem::path& chemin, double angle, int echelle,
               GCancellable* annulation) {
  echelle = echelle_bornee(echelle);
  // An angle that is no number would give no canvas size: it tilts nothing.
  if (!std::isfinite(angle)) angle = 0.0;
  auto decodee = decode_image(chemin, TAILLE_TRAVAIL * echelle, annulation);
  if (!decodee) return {};
  if (const auto quarts = quarts_de_tour(angle)) return tourne_en_quarts(std::move(*decodee), *quarts, echelle);
  // Any other angle is drawn by the resampler, brought within a half turn
  // either way (a tilt of a few tens of degrees stays as it is).
  ImagePixman image = reechantillonne(std::move(*decodee), std::remainder(angle, 360.0), echelle);
  if (!image) return {};
  return image;
}

void pose_avec_masque(ImageRGBA& canevas, const ImageRGBA& image, int x0, int y0) {
  pose_decoupee(canevas, taille_de(image), x0, y0, [&image](int y, int debut, int) {
    return image.pixels.data() + image.decalage(debut, y);
  });
}

ImageRGBA prepare_image(const std::optional<std::filesystem::path>& chemin, double angle,
                        int echelle, GCancellable* annulation) {
  const int cote = BTN_SIZE * echelle_bornee(echelle);
  const APoser image = chemin ? a_poser(*chemin, angle, echelle, annulation) : APoser{};
  if (std::holds_alternative<std::monostate>(image)) return ImageRGBA(cote, cote, COULEUR_PLACEHOLDER);
  ImageRGBA canevas(cote, cote);
  // Centred: the same offsets for either form of the picture.
  const auto origine = [cote](Taille taille) {
    return std::pair{(cote - taille.largeur) / 2, (cote - taille.hauteur) / 2};
  };
  if (const auto* droite = std::get_if<ImageRGBA>(&image)) {
    const auto [x0, y0] = origine(taille_de(*droite));
    pose_avec_masque(canevas, *droite, x0, y0);
  } else {
    const ImagePixman& premultipliee = std::get<ImagePixman>(image);
    const auto [x0, y0] = origine(taille_de(premultipliee));
    pose_premultipliee(canevas, premultipliee.get(), x0, y0);
  }
  return canevas;
}

}  // namespace pimola
