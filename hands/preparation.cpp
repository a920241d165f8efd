#include "hands/preparation.hpp"

#include <algorithm>
#include <cmath>

#include "hands/decodage.hpp"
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
// size over its reduction of its own pixels.
ImagePixman ajuste_decodee(const ImageDecodee& decodee, Taille ajustee) {
  if (ajustee == decodee.vraie)
    return decodee.premultipliee ? ImagePixman(pixman_image_ref(decodee.premultipliee.get()))
                                 : premultiplie(decodee.droite);
  if (decodee.premultipliee)
    return ajuste(decodee.premultipliee.get(), decodee.etendue_x(), decodee.etendue_y(), ajustee);
  return ajuste(decodee.droite, decodee.etendue_x(), decodee.etendue_y(), ajustee);
}

// Steps 3 and 4 on premultiplied pixels: fit, tilt, fit the grown canvas.
// The fit is the plain screen's fit times the scale, so that a picture
// takes the same room on every screen; on a dense one a small picture is
// enlarged rather than shown at half its size.
std::optional<ImageRGBA> reechantillonne(const ImageDecodee& decodee, double angle, int echelle) {
  ImagePixman image = ajuste_decodee(decodee, fois(taille_ajustee(decodee.vraie, TAILLE_TRAVAIL), echelle));
  if (image && angle != 0.0) image = incline(image.get(), angle);
  if (!image) return std::nullopt;
  const Taille inclinee{pixman_image_get_width(image.get()), pixman_image_get_height(image.get())};
  const Taille finale = taille_ajustee(inclinee, BTN_SIZE * echelle);
  if (finale != inclinee)
    image = ajuste(image.get(), inclinee.largeur, inclinee.hauteur, finale);
  if (!image) return std::nullopt;
  return depremultiplie(image.get());
}

}  // namespace

std::optional<ImageRGBA> image_a_poser(const std::filesystem::path& chemin, double angle, int echelle) {
  echelle = echelle_bornee(echelle);
  // An angle that is no number would give no canvas size: it tilts nothing.
  if (!std::isfinite(angle)) angle = 0.0;
  auto decodee = decode_image(chemin, TAILLE_TRAVAIL * echelle);
  if (!decodee) return std::nullopt;
  // A picture that already fits and stays straight keeps its exact pixels.
  if (angle == 0.0 && fois(taille_ajustee(decodee->vraie, TAILLE_TRAVAIL), echelle) == decodee->vraie)
    return std::move(decodee->droite);
  return reechantillonne(*decodee, angle, echelle);
}

void pose_avec_masque(ImageRGBA& canevas, const ImageRGBA& image, int x0, int y0) {
  const int x_debut = std::max(0, -x0), x_fin = std::min(image.largeur, canevas.largeur - x0);
  if (x_debut >= x_fin) return;
  for (int y = std::max(0, -y0); y < image.hauteur && y0 + y < canevas.hauteur; ++y) {
    const std::uint8_t* p = image.pixels.data() + image.decalage(x_debut, y);
    std::uint8_t* f = canevas.pixels.data() + canevas.decalage(x0 + x_debut, y0 + y);
    for (int x = x_debut; x < x_fin; ++x, p += 4, f += 4) {
      const int alpha = p[3];
      f[0] = mele(f[0], p[0], alpha), f[1] = mele(f[1], p[1], alpha);
      f[2] = mele(f[2], p[2], alpha), f[3] = mele(f[3], alpha, alpha);
    }
  }
}

ImageRGBA prepare_image(const std::optional<std::filesystem::path>& chemin, double angle,
                        int echelle) {
  const int cote = BTN_SIZE * echelle_bornee(echelle);
  const auto image = chemin ? image_a_poser(*chemin, angle, echelle) : std::nullopt;
  if (!image) return ImageRGBA(cote, cote, COULEUR_PLACEHOLDER);
  ImageRGBA canevas(cote, cote);
  pose_avec_masque(canevas, *image, (cote - image->largeur) / 2, (cote - image->hauteur) / 2);
  return canevas;
}

}  // namespace pimola
