#include "hands/preparation.hpp"

#include <algorithm>
#include <cmath>

#include "common/texture.hpp"
#include "hands/decodage.hpp"
#include "hands/reechantillonnage.hpp"

namespace pimola {

namespace {

std::uint8_t mele(int fond, int image, int alpha) {
  // fond * (255 - alpha) + image * alpha is never negative: rounding half up
  // is rounding to nearest, and no exact half can occur with a divisor of 255.
  return static_cast<std::uint8_t>(((fond * (255 - alpha) + image * alpha) * 2 + 255) / 510);
}

// Steps 3 and 4 on premultiplied pixels: fit, tilt, fit the grown canvas.
std::optional<ImageRGBA> reechantillonne(const ImageDecodee& decodee, double angle) {
  ImagePixman image = decodee.premultipliee ? ImagePixman(pixman_image_ref(decodee.premultipliee.get()))
                                            : premultiplie(decodee.droite);
  const Taille ajustee = taille_ajustee(decodee.vraie, TAILLE_TRAVAIL);
  // The fit is computed from the true size; a picture decoded reduced covers
  // the true size over its reduction of its own pixels.
  if (image && ajustee != decodee.vraie)
    image = ajuste(image.get(), decodee.etendue_x(), decodee.etendue_y(), ajustee);
  if (image && angle != 0.0) image = incline(image.get(), angle);
  if (!image) return std::nullopt;
  const Taille inclinee{pixman_image_get_width(image.get()), pixman_image_get_height(image.get())};
  const Taille finale = taille_ajustee(inclinee, BTN_SIZE);
  if (finale != inclinee)
    image = ajuste(image.get(), inclinee.largeur, inclinee.hauteur, finale);
  if (!image) return std::nullopt;
  return depremultiplie(image.get());
}

}  // namespace

std::optional<ImageRGBA> image_a_poser(const std::filesystem::path& chemin, double angle) {
  // An angle that is no number would give no canvas size: it tilts nothing.
  if (!std::isfinite(angle)) angle = 0.0;
  auto decodee = decode_image(chemin, TAILLE_TRAVAIL);
  if (!decodee) return std::nullopt;
  // A picture that already fits and stays straight keeps its exact pixels.
  if (angle == 0.0 && taille_ajustee(decodee->vraie, TAILLE_TRAVAIL) == decodee->vraie)
    return std::move(decodee->droite);
  return reechantillonne(*decodee, angle);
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

ImageRGBA prepare_image(const std::optional<std::filesystem::path>& chemin, double angle) {
  const auto image = chemin ? image_a_poser(*chemin, angle) : std::nullopt;
  if (!image) return ImageRGBA(BTN_SIZE, BTN_SIZE, COULEUR_PLACEHOLDER);
  ImageRGBA canevas(BTN_SIZE, BTN_SIZE);
  pose_avec_masque(canevas, *image, (BTN_SIZE - image->largeur) / 2,
                   (BTN_SIZE - image->hauteur) / 2);
  return canevas;
}

RefPtr<GdkTexture> charge_texture(const std::optional<std::filesystem::path>& chemin,
                                  double angle) {
  return texture_depuis_image(prepare_image(chemin, angle));
}

}  // namespace pimola
