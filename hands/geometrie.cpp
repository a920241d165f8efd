#include "hands/geometrie.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace pimola {

namespace {

// |a/b - l/h| < |c/d - l/h|, in whole numbers so that a tie is a true tie.
bool plus_proche(Taille premier, Taille second, Taille source) {
  const std::int64_t l = source.largeur, h = source.hauteur;
  const auto ecart = [&](Taille t) { return std::llabs(t.largeur * h - l * t.hauteur); };
  return ecart(premier) * second.hauteur < ecart(second) * premier.hauteur;
}

// Floor and ceiling of cote * petit / grand, both at least 1.
Taille candidats(std::int64_t petit, std::int64_t grand, int cote) {
  const std::int64_t produit = petit * cote;
  const auto bas = static_cast<int>(std::max<std::int64_t>(1, produit / grand));
  const auto haut = static_cast<int>(std::max<std::int64_t>(1, (produit + grand - 1) / grand));
  return {bas, haut};
}

double etendue(double centre, double demi) { return std::ceil(centre + demi) - std::floor(centre - demi); }

}  // namespace

Taille taille_ajustee(Taille source, int cote) {
  if (source.largeur <= cote && source.hauteur <= cote) return source;
  if (source.largeur >= source.hauteur) {
    const auto [bas, haut] = candidats(source.hauteur, source.largeur, cote);
    const Taille plancher{cote, bas}, plafond{cote, haut};
    return plus_proche(plafond, plancher, source) ? plafond : plancher;
  }
  const auto [bas, haut] = candidats(source.largeur, source.hauteur, cote);
  const Taille plancher{bas, cote}, plafond{haut, cote};
  return plus_proche(plafond, plancher, source) ? plafond : plancher;
}

Taille taille_inclinee(Taille source, double angle) {
  const double radians = angle * std::numbers::pi / 180.0;
  const double c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
  // The corners lie symmetrically about the centre (largeur/2, hauteur/2);
  // the rounding is done in the picture's coordinates, not about the centre,
  // so an odd side can grow one pixel more than an even one.
  const double demi_largeur = (source.largeur * c + source.hauteur * s) / 2.0;
  const double demi_hauteur = (source.largeur * s + source.hauteur * c) / 2.0;
  return {static_cast<int>(etendue(source.largeur / 2.0, demi_largeur)),
          static_cast<int>(etendue(source.hauteur / 2.0, demi_hauteur))};
}

std::optional<int> quarts_de_tour(double angle) {
  if (!std::isfinite(angle)) return std::nullopt;
  // fmod is exact: a multiple of 90 leaves exactly 0, whatever its size.
  const double reste = std::fmod(angle, 360.0);
  if (std::fmod(reste, 90.0) != 0.0) return std::nullopt;
  return (static_cast<int>(reste / 90.0) + 4) % 4;
}

Taille taille_tournee(Taille source, int quarts) {
  return quarts % 2 == 0 ? source : Taille{source.hauteur, source.largeur};
}

}  // namespace pimola
