#include "hands/reechantillonnage.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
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
struct Noyau {
  int largeur;
  int finesse;
  std::vector<pixman_fixed_t> poids;
};

// Weights of one phase, normalised to 1 with the rounding error carried from
// weight to weight, so that a flat colour stays exactly flat.
void normalise(const std::vector<double>& brut, std::vector<pixman_fixed_t>& poids) {
  double total = 0.0;
  for (double b : brut) total += b;
  const std::size_t debut = poids.size();
  pixman_fixed_t somme = 0;
  double reste = 0.0;
  for (double b : brut) {
    const double voulu = b * pixman_fixed_1 / total + reste;
    const auto arrondi = static_cast<pixman_fixed_t>(std::floor(voulu + 0.5));
    reste = voulu - arrondi, somme += arrondi;
    poids.push_back(arrondi);
  }
  poids[debut] += pixman_fixed_1 - somme;
}

// Where pixman puts the first tap of a phase: phase i samples at
// (i + 1/2) / phases within a pixel, the first tap at
// ceil(frac - largeur / 2 - 1/2), and tap x lies at distance x + 1/2 - frac.
int premiere_prise(int phase, int phases, int largeur) {
  return static_cast<int>(std::ceil((phase + 0.5) / phases - largeur / 2.0 - 0.5));
}

// The kernel stretched by the reduction (at least 1): each output pixel
// weighs every source pixel under it.
Noyau cubique(double reduction) {
  const double etirement = std::max(1.0, reduction);
  Noyau noyau{static_cast<int>(std::ceil(4.0 * etirement)), FINESSE, {}};
  const int phases = 1 << FINESSE;
  std::vector<double> brut(noyau.largeur);
  for (int phase = 0; phase < phases; ++phase) {
    const double frac = (phase + 0.5) / phases;
    const int premiere = premiere_prise(phase, phases, noyau.largeur);
    for (int prise = 0; prise < noyau.largeur; ++prise)
      brut[prise] = catmull_rom((premiere + prise + 0.5 - frac) / etirement);
    normalise(brut, noyau.poids);
  }
  return noyau;
}

// One tap of weight 1 at the pixel itself: the axis is copied unchanged.
Noyau identite() { return {1, 0, {pixman_fixed_1}}; }

// The box that brings a reduction down to at most REDUCTION_MAX_CUBIQUE.
int boite_avant_cubique(double reduction) {
  if (reduction <= REDUCTION_MAX_CUBIQUE) return 1;
  return static_cast<int>(std::ceil(reduction / REDUCTION_MAX_CUBIQUE));
}

}  // namespace

// The taps of every output pixel along one axis, placed as pixman would
// place them: the centre (pixel + 1/2) * echelle in 16.16, rounded to the middle
// of its phase, the first tap at the offset that cubique() assumed for that
// phase. Indices are clamped to the picture: its edge is extended (pixman's PAD).
PrisesAxe prises_ajustement(double etendue, int taille_source, int taille) {
  const int boite = boite_avant_cubique(etendue / taille);
  const double echelle = etendue / boite / taille;
  const Noyau noyau = echelle != 1.0 ? cubique(echelle) : identite();
  PrisesAxe prises{boite, divise_vers_le_haut(taille_source, boite), noyau.largeur, {}, {}};
  const int phases = 1 << noyau.finesse, decalage_phase = 16 - noyau.finesse;
  std::vector<int> premieres(phases);
  for (int phase = 0; phase < phases; ++phase)
    premieres[phase] = premiere_prise(phase, phases, noyau.largeur);
  prises.indices.reserve(static_cast<std::size_t>(taille) * noyau.largeur);
  prises.poids.reserve(prises.indices.capacity());
  for (int pixel = 0; pixel < taille; ++pixel) {
    const auto centre = static_cast<std::int64_t>(std::llround((pixel + 0.5) * echelle * pixman_fixed_1));
    const int phase = static_cast<int>((centre & 0xffff) >> decalage_phase);
    const int premiere = static_cast<int>(centre >> 16) + premieres[phase];
    for (int prise = 0; prise < noyau.largeur; ++prise) {
      prises.indices.push_back(std::clamp(premiere + prise, 0, prises.taille_boitee - 1));
      prises.poids.push_back(noyau.poids[static_cast<std::size_t>(phase) * noyau.largeur + prise]);
    }
  }
  return prises;
}

namespace {

std::uint8_t* ligne_de(pixman_image_t* image, int y) {
  return reinterpret_cast<std::uint8_t*>(pixman_image_get_data(image)) +
         static_cast<std::size_t>(y) * pixman_image_get_stride(image);
}

// A sum in 16.16 rounded to nearest and clipped to a byte, as pixman does; a
// colour may overshoot its alpha, which depremultiplie clamps. The four bytes
// of a pixel are weighed alike, so their order does not matter here.
std::uint8_t octet(std::int32_t somme) {
  return static_cast<std::uint8_t>(std::clamp((somme + 0x8000) >> 16, 0, 255));
}

// Averages boxes of `boite` pixels of one row into `sortie`; the last box
// may hold fewer pixels. Rounded to nearest.
void moyenne_en_boites(const std::uint8_t* entree, int taille, int boite, std::uint8_t* sortie) {
  for (int debut = 0; debut < taille; debut += boite, sortie += 4) {
    const int nombre = std::min(boite, taille - debut);
    for (int canal = 0; canal < 4; ++canal) {
      std::uint32_t somme = 0;
      for (int i = 0; i < nombre; ++i) somme += entree[static_cast<std::size_t>(debut + i) * 4 + canal];
      sortie[canal] = static_cast<std::uint8_t>((somme + static_cast<std::uint32_t>(nombre) / 2) /
                                                static_cast<std::uint32_t>(nombre));
    }
  }
}

// One output row along x: each pixel weighs its taps in the row.
void rangee_horizontale(const std::uint8_t* entree, const PrisesAxe& prises, int largeur,
                        std::uint8_t* sortie) {
  const int* indice = prises.indices.data();
  const std::int32_t* poids = prises.poids.data();
  for (int pixel_sortie = 0; pixel_sortie < largeur; ++pixel_sortie, sortie += 4) {
    std::int32_t somme[4] = {0, 0, 0, 0};
    for (int prise = 0; prise < prises.largeur; ++prise, ++indice, ++poids) {
      const std::uint8_t* pixel = entree + static_cast<std::size_t>(*indice) * 4;
      for (int canal = 0; canal < 4; ++canal) somme[canal] += pixel[canal] * *poids;
    }
    for (int canal = 0; canal < 4; ++canal) sortie[canal] = octet(somme[canal]);
  }
}

// The fit along x, row by row; a boxed row lives only in a row buffer.
// rangee(y) gives source row y, premultiplied, until it is asked for another.
template <typename Rangee>
ImagePixman passe_horizontale(const Rangee& rangee, Taille source, double etendue, int largeur) {
  ImagePixman cible = image_pixman_vide(largeur, source.hauteur);
  if (!cible) return cible;
  const PrisesAxe prises = prises_ajustement(etendue, source.largeur, largeur);
  std::vector<std::uint8_t> boitee(static_cast<std::size_t>(prises.taille_boitee) * 4);
  for (int y = 0; y < source.hauteur; ++y) {
    const std::uint8_t* entree = rangee(y);
    if (prises.boite > 1) {
      moyenne_en_boites(entree, source.largeur, prises.boite, boitee.data());
      entree = boitee.data();
    }
    rangee_horizontale(entree, prises, largeur, ligne_de(cible.get(), y));
  }
  return cible;
}

// The source averaged by boxes of `boite` whole rows, row by row so that
// the source is read once and in order; the last box may hold fewer rows.
ImagePixman boites_verticales(pixman_image_t* source, int boite, int hauteur) {
  const int largeur = pixman_image_get_width(source), hauteur_source = pixman_image_get_height(source);
  ImagePixman cible = image_pixman_vide(largeur, hauteur);
  if (!cible) return cible;
  const std::size_t octets = static_cast<std::size_t>(largeur) * 4;
  std::vector<std::uint64_t> sommes(octets);
  for (int rangee = 0; rangee < hauteur; ++rangee) {
    std::fill(sommes.begin(), sommes.end(), 0);
    const int debut = rangee * boite, nombre = std::min(boite, hauteur_source - debut);
    for (int y = debut; y < debut + nombre; ++y) {
      const std::uint8_t* entree = ligne_de(source, y);
      for (std::size_t position = 0; position < octets; ++position) sommes[position] += entree[position];
    }
    std::uint8_t* sortie = ligne_de(cible.get(), rangee);
    const auto diviseur = static_cast<std::uint64_t>(nombre);
    for (std::size_t position = 0; position < octets; ++position)
      sortie[position] = static_cast<std::uint8_t>((sommes[position] + diviseur / 2) / diviseur);
  }
  return cible;
}

// The fit along y: whole source rows are weighed into one output row.
ImagePixman passe_verticale(pixman_image_t* source, double etendue, int hauteur) {
  const int largeur = pixman_image_get_width(source);
  const PrisesAxe prises = prises_ajustement(etendue, pixman_image_get_height(source), hauteur);
  ImagePixman boitee;
  if (prises.boite > 1) {
    boitee = boites_verticales(source, prises.boite, prises.taille_boitee);
    if (!boitee) return nullptr;
    source = boitee.get();
  }
  ImagePixman cible = image_pixman_vide(largeur, hauteur);
  if (!cible) return cible;
  const std::size_t octets = static_cast<std::size_t>(largeur) * 4;
  std::vector<std::int32_t> sommes(octets);
  for (int rangee = 0; rangee < hauteur; ++rangee) {
    std::fill(sommes.begin(), sommes.end(), 0);
    for (int prise = 0; prise < prises.largeur; ++prise) {
      const std::size_t n_prise = static_cast<std::size_t>(rangee) * prises.largeur + prise;
      const std::int32_t poids = prises.poids[n_prise];
      if (poids == 0) continue;
      const std::uint8_t* entree = ligne_de(source, prises.indices[n_prise]);
      for (std::size_t position = 0; position < octets; ++position)
        sommes[position] += entree[position] * poids;
    }
    std::uint8_t* sortie = ligne_de(cible.get(), rangee);
    for (std::size_t position = 0; position < octets; ++position) sortie[position] = octet(sommes[position]);
  }
  return cible;
}

}  // namespace

namespace {

// Whether the fit changes anything along x.
bool ajuste_en_x(int largeur_source, double etendue_x, int largeur) {
  return etendue_x / largeur != 1.0 || largeur_source != largeur;
}

// The fit along y after the one along x, unless it would change nothing.
ImagePixman finit_en_y(ImagePixman horizontale, double etendue_y, int hauteur) {
  if (!horizontale) return nullptr;
  if (etendue_y / hauteur == 1.0 && pixman_image_get_height(horizontale.get()) == hauteur) return horizontale;
  return passe_verticale(horizontale.get(), etendue_y, hauteur);
}

}  // namespace

// Two one-axis passes: a stretched kernel spans dozens of pixels on a big
// photo, and a 2D filter would weigh their square for each output pixel.
// They are done here rather than by pixman, whose general convolution path
// costs several times more for the same weights.
ImagePixman ajuste(pixman_image_t* source, double etendue_x, double etendue_y, Taille taille) {
  const Taille avant{pixman_image_get_width(source), pixman_image_get_height(source)};
  if (!ajuste_en_x(avant.largeur, etendue_x, taille.largeur))
    return passe_verticale(source, etendue_y, taille.hauteur);
  const auto rangee = [source](int y) -> const std::uint8_t* { return ligne_de(source, y); };
  return finit_en_y(passe_horizontale(rangee, avant, etendue_x, taille.largeur), etendue_y, taille.hauteur);
}

ImagePixman ajuste(ImageRGBA droite, double etendue_x, double etendue_y, Taille taille) {
  const Taille avant{droite.largeur, droite.hauteur};
  const bool en_x = ajuste_en_x(avant.largeur, etendue_x, taille.largeur);
  std::vector<std::uint32_t> tampon(en_x ? static_cast<std::size_t>(avant.largeur) : 0);
  const auto rangee = [&droite, &tampon](int y) -> const std::uint8_t* {
    premultiplie_rangee(droite.pixels.data() + droite.decalage(0, y), droite.largeur, tampon.data());
    return reinterpret_cast<const std::uint8_t*>(tampon.data());
  };
  ImagePixman premultipliee = en_x ? passe_horizontale(rangee, avant, etendue_x, taille.largeur) : premultiplie(droite);
  droite = ImageRGBA();
  if (!premultipliee) return nullptr;
  if (!en_x) return passe_verticale(premultipliee.get(), etendue_y, taille.hauteur);
  return finit_en_y(std::move(premultipliee), etendue_y, taille.hauteur);
}

namespace {

// The map from canvas pixels back into the source: move the canvas centre
// to the origin, turn back clockwise on screen (y points down), then move
// the origin to the source centre.
pixman_f_transform transformation_inclinaison(Taille avant, Taille apres, double angle) {
  const double radians = angle * std::numbers::pi / 180.0;
  pixman_f_transform exacte;
  pixman_f_transform_init_translate(&exacte, -apres.largeur / 2.0, -apres.hauteur / 2.0);
  pixman_f_transform_rotate(&exacte, nullptr, std::cos(radians), std::sin(radians));
  pixman_f_transform_translate(&exacte, nullptr, avant.largeur / 2.0, avant.hauteur / 2.0);
  return exacte;
}

// Narrows [debut, fin] to the t where bas <= pente * t + origine <= haut.
void restreint(double pente, double origine, double bas, double haut, double& debut, double& fin) {
  if (pente == 0.0) {
    if (origine < bas || origine > haut) debut = fin + 1.0;
    return;
  }
  const double un = (bas - origine) / pente, deux = (haut - origine) / pente;
  debut = std::max(debut, std::min(un, deux)), fin = std::min(fin, std::max(un, deux));
}

// The canvas pixels of row y whose taps may reach the picture, as [debut, fin).
// A tap lies within 2 pixels of the point the pixel maps to; the margin of 3
// also covers the rounding of the map to 16.16.
std::pair<int, int> portee_rangee(const pixman_f_transform& m, Taille avant, Taille apres, int y) {
  constexpr double MARGE = 3.0;
  const double centre_y = y + 0.5;
  double debut = 0.5, fin = apres.largeur - 0.5;  // pixel centres x + 1/2
  restreint(m.m[0][0], m.m[0][1] * centre_y + m.m[0][2], -MARGE, avant.largeur + MARGE, debut, fin);
  restreint(m.m[1][0], m.m[1][1] * centre_y + m.m[1][2], -MARGE, avant.hauteur + MARGE, debut, fin);
  if (debut > fin) return {0, 0};
  return {static_cast<int>(std::ceil(debut - 0.5)), static_cast<int>(std::floor(fin - 0.5)) + 1};
}

void pose_filtre(pixman_image_t* image, const Noyau& noyau_x, const Noyau& noyau_y) {
  std::vector<pixman_fixed_t> parametres{
      pixman_int_to_fixed(noyau_x.largeur), pixman_int_to_fixed(noyau_y.largeur),
      pixman_int_to_fixed(noyau_x.finesse), pixman_int_to_fixed(noyau_y.finesse)};
  parametres.insert(parametres.end(), noyau_x.poids.begin(), noyau_x.poids.end());
  parametres.insert(parametres.end(), noyau_y.poids.begin(), noyau_y.poids.end());
  pixman_image_set_filter(image, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, parametres.data(),
                          static_cast<int>(parametres.size()));
}

}  // namespace

ImagePixman incline(pixman_image_t* source, double angle) {
  const Taille avant{pixman_image_get_width(source), pixman_image_get_height(source)};
  const Taille apres = taille_inclinee(avant, angle);
  const pixman_f_transform exacte = transformation_inclinaison(avant, apres, angle);
  pixman_transform vers_la_source;
  if (!pixman_transform_from_pixman_f_transform(&vers_la_source, &exacte) ||
      !pixman_image_set_transform(source, &vers_la_source))
    return nullptr;
  const Noyau noyau = cubique(1.0);
  pose_filtre(source, noyau, noyau);
  // Outside the picture pixman reads transparent pixels: the corners of the
  // grown canvas stay (0, 0, 0, 0) and the edge fades as the hand's own.
  pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);
  ImagePixman cible = image_pixman_vide(apres.largeur, apres.hauteur);
  // Only the part of each row that the picture reaches is drawn: the corners
  // would weigh 16 transparent taps per pixel into the transparent pixels
  // they already are, and at 30 degrees they are nearly half the canvas.
  // pixman maps each drawn pixel from its own position, so a row drawn in
  // part gets the same pixels as drawn whole.
  for (int y = 0; cible && y < apres.hauteur; ++y) {
    const auto [debut, fin] = portee_rangee(exacte, avant, apres, y);
    if (debut < fin)
      pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, cible.get(), debut, y, 0, 0, debut, y,
                               fin - debut, 1);
  }
  pixman_image_set_transform(source, nullptr);
  pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
  return cible;
}

}  // namespace pimola
