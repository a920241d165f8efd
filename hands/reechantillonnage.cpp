#include "hands/reechantillonnage.hpp"

#include <algorithm>
#include <cstdint>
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

Axe axe_pour(double echelle) { return echelle != 1.0 ? cubique(echelle) : identite(); }

void pose_filtre(pixman_image_t* image, const Axe& x, const Axe& y) {
  std::vector<pixman_fixed_t> parametres{pixman_int_to_fixed(x.largeur), pixman_int_to_fixed(y.largeur),
                                         pixman_int_to_fixed(x.finesse), pixman_int_to_fixed(y.finesse)};
  parametres.insert(parametres.end(), x.poids.begin(), x.poids.end());
  parametres.insert(parametres.end(), y.poids.begin(), y.poids.end());
  pixman_image_set_filter(image, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, parametres.data(),
                          static_cast<int>(parametres.size()));
}

// Draws the source through its transform and filter onto a new canvas.
ImagePixman compose(pixman_image_t* source, Taille taille) {
  ImagePixman cible = image_pixman_vide(taille.largeur, taille.hauteur);
  if (cible)
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, cible.get(), 0, 0, 0, 0, 0, 0,
                             taille.largeur, taille.hauteur);
  return cible;
}

// The taps of every output pixel along one axis, placed as pixman would
// place them: the centre (k + 1/2) * echelle in 16.16, rounded to the middle
// of its phase, the first tap at the offset that cubique() assumed for that
// phase. Source indices are clamped to the picture: its edge is extended
// (pixman's PAD). Tap t of output k is at [k * largeur + t].
struct Prises {
  int largeur;
  std::vector<int> indices;
  std::vector<std::int32_t> poids;
};

Prises prises(const Axe& axe, double echelle, int taille, int taille_source) {
  const int phases = 1 << axe.finesse, decalage_phase = 16 - axe.finesse;
  std::vector<int> premiers(phases);
  for (int i = 0; i < phases; ++i)
    premiers[i] = static_cast<int>(std::ceil((i + 0.5) / phases - axe.largeur / 2.0 - 0.5));
  Prises p{axe.largeur, {}, {}};
  p.indices.reserve(static_cast<std::size_t>(taille) * axe.largeur);
  p.poids.reserve(p.indices.capacity());
  for (int k = 0; k < taille; ++k) {
    const auto v = static_cast<std::int64_t>(std::llround((k + 0.5) * echelle * pixman_fixed_1));
    const int phase = static_cast<int>((v & 0xffff) >> decalage_phase);
    const int premier = static_cast<int>(v >> 16) + premiers[phase];
    for (int t = 0; t < axe.largeur; ++t) {
      p.indices.push_back(std::clamp(premier + t, 0, taille_source - 1));
      p.poids.push_back(axe.poids[static_cast<std::size_t>(phase) * axe.largeur + t]);
    }
  }
  return p;
}

std::uint8_t* ligne_de(pixman_image_t* image, int y) {
  return reinterpret_cast<std::uint8_t*>(pixman_image_get_data(image)) +
         static_cast<std::size_t>(y) * pixman_image_get_stride(image);
}

const std::uint32_t* ligne_argb(pixman_image_t* image, int y) {
  return reinterpret_cast<const std::uint32_t*>(ligne_de(image, y));
}

std::uint32_t* ligne_argb_ecriture(pixman_image_t* image, int y) {
  return reinterpret_cast<std::uint32_t*>(ligne_de(image, y));
}

// A sum in 16.16 rounded to nearest and clipped to a byte, as pixman does; a
// colour may overshoot its alpha, which depremultiplie clamps. The four bytes
// of a pixel are weighed alike, so their order does not matter here.
std::uint8_t octet(std::int32_t somme) {
  return static_cast<std::uint8_t>(std::clamp((somme + 0x8000) >> 16, 0, 255));
}

// The fit along x, row by row.
ImagePixman passe_horizontale(pixman_image_t* source, double echelle, int largeur) {
  const int hauteur = pixman_image_get_height(source);
  ImagePixman cible = image_pixman_vide(largeur, hauteur);
  if (!cible) return cible;
  const Prises p = prises(axe_pour(echelle), echelle, largeur, pixman_image_get_width(source));
  for (int y = 0; y < hauteur; ++y) {
    const std::uint8_t* entree = ligne_de(source, y);
    std::uint8_t* sortie = ligne_de(cible.get(), y);
    const int* indice = p.indices.data();
    const std::int32_t* poids = p.poids.data();
    for (int k = 0; k < largeur; ++k, sortie += 4) {
      std::int32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
      for (int t = 0; t < p.largeur; ++t, ++indice, ++poids) {
        const std::uint8_t* px = entree + static_cast<std::size_t>(*indice) * 4;
        s0 += px[0] * *poids, s1 += px[1] * *poids, s2 += px[2] * *poids, s3 += px[3] * *poids;
      }
      sortie[0] = octet(s0), sortie[1] = octet(s1), sortie[2] = octet(s2), sortie[3] = octet(s3);
    }
  }
  return cible;
}

// The fit along y: whole source rows are weighed into one output row.
ImagePixman passe_verticale(pixman_image_t* source, double echelle, int hauteur) {
  const int largeur = pixman_image_get_width(source);
  ImagePixman cible = image_pixman_vide(largeur, hauteur);
  if (!cible) return cible;
  const Prises p = prises(axe_pour(echelle), echelle, hauteur, pixman_image_get_height(source));
  const std::size_t octets = static_cast<std::size_t>(largeur) * 4;
  std::vector<std::int32_t> sommes(octets);
  for (int k = 0; k < hauteur; ++k) {
    std::fill(sommes.begin(), sommes.end(), 0);
    for (int t = 0; t < p.largeur; ++t) {
      const std::size_t i = static_cast<std::size_t>(k) * p.largeur + t;
      const std::int32_t poids = p.poids[i];
      if (poids == 0) continue;
      const std::uint8_t* entree = ligne_de(source, p.indices[i]);
      for (std::size_t o = 0; o < octets; ++o) sommes[o] += entree[o] * poids;
    }
    std::uint8_t* sortie = ligne_de(cible.get(), k);
    for (std::size_t o = 0; o < octets; ++o) sortie[o] = octet(sommes[o]);
  }
  return cible;
}

}  // namespace

ImagePixman ajuste(pixman_image_t* source, double etendue_x, double etendue_y, Taille taille) {
  // Two one-axis passes: a stretched kernel spans dozens of pixels on a big
  // photo, and a 2D filter would weigh their square for each output pixel.
  // They are done here rather than by pixman, whose general convolution path
  // costs several times more for the same weights.
  const double sx = etendue_x / taille.largeur, sy = etendue_y / taille.hauteur;
  ImagePixman horizontale;
  if (sx != 1.0 || pixman_image_get_width(source) != taille.largeur) {
    horizontale = passe_horizontale(source, sx, taille.largeur);
    if (!horizontale) return nullptr;
    source = horizontale.get();
  }
  if (sy == 1.0 && pixman_image_get_height(source) == taille.hauteur && horizontale)
    return horizontale;
  return passe_verticale(source, sy, taille.hauteur);
}

namespace {

// The map from canvas pixels back into the source, in pixman's 16.16: move
// the canvas centre to the origin, turn back clockwise on screen (y points
// down), then move the origin to the source centre.
bool transformation_inclinaison(Taille avant, Taille apres, double angle, pixman_transform& t) {
  const double radians = angle * std::numbers::pi / 180.0;
  pixman_f_transform f;
  pixman_f_transform_init_translate(&f, -apres.largeur / 2.0, -apres.hauteur / 2.0);
  pixman_f_transform_rotate(&f, nullptr, std::cos(radians), std::sin(radians));
  pixman_f_transform_translate(&f, nullptr, avant.largeur / 2.0, avant.hauteur / 2.0);
  return pixman_transform_from_pixman_f_transform(&t, &f);
}


std::uint8_t canal(std::int32_t somme) {
  return static_cast<std::uint8_t>(std::clamp((somme + 0x8000) >> 16, 0, 255));
}


// One canvas row of the tilt. Each pixel centre is carried back through the
// 16.16 matrix by whole steps, rounded to the middle of its phase, and the
// taps of that phase are weighed with the products of their x and y weights
// rounded to 16.16; taps outside the picture count as transparent. This is
// the arithmetic of pixman's affine separable-convolution fetch, so the
// pixels are pixman's own; only the taps that lie in the picture are read.
void rangee_inclinee(pixman_image_t* source, const pixman_transform& t, const Axe& axe, int y,
                     std::uint32_t* sortie, int largeur) {
  pixman_vector v{{pixman_fixed_1 / 2, pixman_int_to_fixed(y) + pixman_fixed_1 / 2, pixman_fixed_1}};
  if (!pixman_transform_point_3d(&t, &v)) return;
  const int l = axe.largeur, decalage = 16 - axe.finesse;
  const int ls = pixman_image_get_width(source), hs = pixman_image_get_height(source);
  const pixman_fixed_t milieu = (1 << decalage) >> 1, bord = ((l << 16) - pixman_fixed_1) >> 1;
  const pixman_fixed_t ux = t.matrix[0][0], uy = t.matrix[1][0];
  const std::int32_t* poids = axe.poids.data();
  pixman_fixed_t vx = v.vector[0], vy = v.vector[1];
  for (int k = 0; k < largeur; ++k, vx += ux, vy += uy) {
    const pixman_fixed_t x = ((vx >> decalage) << decalage) + milieu;
    const pixman_fixed_t yy = ((vy >> decalage) << decalage) + milieu;
    const int x1 = pixman_fixed_to_int(x - pixman_fixed_e - bord);
    const int y1 = pixman_fixed_to_int(yy - pixman_fixed_e - bord);
    const int j0 = std::max(0, -x1), j1 = std::min(l, ls - x1);
    const int i0 = std::max(0, -y1), i1 = std::min(l, hs - y1);
    if (j0 >= j1 || i0 >= i1) continue;  // every tap outside: transparent
    const std::int32_t* fx = poids + ((x & 0xffff) >> decalage) * l;
    const std::int32_t* fy = poids + ((yy & 0xffff) >> decalage) * l;
    std::int32_t sa = 0, sr = 0, sg = 0, sb = 0;
    for (int i = i0; i < i1; ++i) {
      if (fy[i] == 0) continue;
      const std::uint32_t* rangee = ligne_argb(source, y1 + i) + x1;
      for (int j = j0; j < j1; ++j) {
        const auto f = static_cast<std::int32_t>(
            (static_cast<std::int64_t>(fx[j]) * fy[i] + 0x8000) >> 16);
        const std::uint32_t p = rangee[j];
        sa += static_cast<std::int32_t>(p >> 24) * f;
        sr += static_cast<std::int32_t>(p >> 16 & 0xff) * f;
        sg += static_cast<std::int32_t>(p >> 8 & 0xff) * f;
        sb += static_cast<std::int32_t>(p & 0xff) * f;
      }
    }
    sortie[k] = std::uint32_t{canal(sa)} << 24 | std::uint32_t{canal(sr)} << 16 |
                std::uint32_t{canal(sg)} << 8 | canal(sb);
  }
}

}  // namespace

ImagePixman incline(pixman_image_t* source, double angle) {
  const Taille avant{pixman_image_get_width(source), pixman_image_get_height(source)};
  const Taille apres = taille_inclinee(avant, angle);
  pixman_transform t;
  if (!transformation_inclinaison(avant, apres, angle, t)) return nullptr;
  ImagePixman cible = image_pixman_vide(apres.largeur, apres.hauteur);
  if (!cible) return cible;
  const Axe axe = cubique(1.0);
  for (int y = 0; y < apres.hauteur; ++y)
    rangee_inclinee(source, t, axe, y, ligne_argb_ecriture(cible.get(), y), apres.largeur);
  return cible;
}

ImagePixman incline_par_pixman(pixman_image_t* source, double angle) {
  const Taille avant{pixman_image_get_width(source), pixman_image_get_height(source)};
  const Taille apres = taille_inclinee(avant, angle);
  pixman_transform t;
  if (!transformation_inclinaison(avant, apres, angle, t) || !pixman_image_set_transform(source, &t))
    return nullptr;
  pose_filtre(source, cubique(1.0), cubique(1.0));
  pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);
  ImagePixman cible = compose(source, apres);
  pixman_image_set_transform(source, nullptr);
  return cible;
}

}  // namespace pimola
