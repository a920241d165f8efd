#include "hands/reechantillonnage.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace pimola {

namespace {

// Sub-pixel positions the kernels are tabulated for: 2^6 per pixel.
constexpr int FINESSE = 6;

// The Catmull-Rom cubic (a = -0.5): it passes through the pixels themselves,
// so a tilt keeps the picture sharp. pixman's own cubic kernel is the softer
// Mitchell-Netravali one, so the weights are tabulated here.
double catmull_rom(double x) {
  x = std::abs(x);
  if (x < 1.0) return (1.5 * x - 2.5) * x * x + 1.0;
  if (x < 2.0) return ((-0.5 * x + 2.5) * x - 4.0) * x + 2.0;
  return 0.0;
}

// One axis of a separable convolution filter, in pixman's layout: for each
// sub-pixel phase, `largeur` weights in 16.16 that sum to exactly 1.
struct Axe {
  int largeur;
  int finesse;
  std::vector<pixman_fixed_t> poids;
};

// Weights of one phase, normalised to 1 with the rounding error carried from
// weight to weight, so that a flat colour stays exactly flat.
void normalise(std::vector<double>& brut, std::vector<pixman_fixed_t>& poids) {
  double total = 0.0;
  for (double b : brut) total += b;
  const std::size_t debut = poids.size();
  pixman_fixed_t somme = 0;
  double reste = 0.0;
  for (double b : brut) {
    const double v = b * pixman_fixed_1 / total + reste;
    const auto t = static_cast<pixman_fixed_t>(std::floor(v + 0.5));
    reste = v - t, somme += t;
    poids.push_back(t);
  }
  poids[debut] += pixman_fixed_1 - somme;
}

// The kernel stretched by the reduction (at least 1): each output pixel
// weighs every source pixel under it. Taps are placed as pixman places
// them: phase i samples at (i + 1/2) / phases within a pixel, the first tap at
// ceil(frac - largeur / 2 - 1/2) and tap x at distance x + 1/2 - frac.
Axe cubique(double reduction) {
  const double etirement = std::max(1.0, reduction);
  Axe axe{static_cast<int>(std::ceil(4.0 * etirement)), FINESSE, {}};
  const int phases = 1 << FINESSE;
  std::vector<double> brut(axe.largeur);
  for (int i = 0; i < phases; ++i) {
    const double frac = (i + 0.5) / phases;
    const int x1 = static_cast<int>(std::ceil(frac - axe.largeur / 2.0 - 0.5));
    for (int k = 0; k < axe.largeur; ++k) brut[k] = catmull_rom((x1 + k + 0.5 - frac) / etirement);
    normalise(brut, axe.poids);
  }
  return axe;
}

// One tap of weight 1 at the pixel itself: the axis is copied unchanged.
Axe identite() { return {1, 0, {pixman_fixed_1}}; }

void pose_filtre(pixman_image_t* image, const Axe& x, const Axe& y) {
  std::vector<pixman_fixed_t> parametres{pixman_int_to_fixed(x.largeur), pixman_int_to_fixed(y.largeur),
                                         pixman_int_to_fixed(x.finesse), pixman_int_to_fixed(y.finesse)};
  parametres.insert(parametres.end(), x.poids.begin(), x.poids.end());
  parametres.insert(parametres.end(), y.poids.begin(), y.poids.end());
  pixman_image_set_filter(image, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, parametres.data(),
                          static_cast<int>(parametres.size()));
}

bool pose_transformation(pixman_image_t* image, const pixman_f_transform& f) {
  pixman_transform t;
  return pixman_transform_from_pixman_f_transform(&t, &f) && pixman_image_set_transform(image, &t);
}

// Draws the source through its transform and filter onto a new canvas.
ImagePixman compose(pixman_image_t* source, Taille taille) {
  ImagePixman cible = image_pixman_vide(taille.largeur, taille.hauteur);
  if (cible)
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, cible.get(), 0, 0, 0, 0, 0, 0,
                             taille.largeur, taille.hauteur);
  return cible;
}

// One pass along one axis; the other axis is copied unchanged.
ImagePixman passe(pixman_image_t* source, double sx, double sy, Taille taille) {
  pixman_f_transform f;
  pixman_f_transform_init_scale(&f, sx, sy);
  if (!pose_transformation(source, f)) return nullptr;
  pose_filtre(source, sx != 1.0 ? cubique(sx) : identite(), sy != 1.0 ? cubique(sy) : identite());
  pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
  ImagePixman cible = compose(source, taille);
  pixman_image_set_transform(source, nullptr);
  return cible;
}

}  // namespace

ImagePixman ajuste(pixman_image_t* source, double etendue_x, double etendue_y, Taille taille) {
  // Two one-axis passes: a stretched kernel spans dozens of pixels on a big
  // photo, and the 2D filter would weigh their square for each output pixel.
  const double sx = etendue_x / taille.largeur, sy = etendue_y / taille.hauteur;
  const Taille intermediaire{taille.largeur, pixman_image_get_height(source)};
  ImagePixman horizontale = passe(source, sx, 1.0, intermediaire);
  if (!horizontale) return nullptr;
  return passe(horizontale.get(), 1.0, sy, taille);
}

ImagePixman incline(pixman_image_t* source, double angle) {
  const Taille avant{pixman_image_get_width(source), pixman_image_get_height(source)};
  const Taille apres = taille_inclinee(avant, angle);
  // pixman maps each canvas pixel back into the source: move the canvas
  // centre to the origin, turn back clockwise on screen (y points down),
  // then move the origin to the source centre.
  const double radians = angle * std::numbers::pi / 180.0;
  pixman_f_transform f;
  pixman_f_transform_init_translate(&f, -apres.largeur / 2.0, -apres.hauteur / 2.0);
  pixman_f_transform_rotate(&f, nullptr, std::cos(radians), std::sin(radians));
  pixman_f_transform_translate(&f, nullptr, avant.largeur / 2.0, avant.hauteur / 2.0);
  if (!pose_transformation(source, f)) return nullptr;
  pose_filtre(source, cubique(1.0), cubique(1.0));
  pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);
  ImagePixman cible = compose(source, apres);
  pixman_image_set_transform(source, nullptr);
  return cible;
}

}  // namespace pimola
