// Any bytes as a hand picture file: no crash, no hang, a picture that fits
// the button when the bytes decode, the placeholder when they do not.
#include "fuzz/commun.hpp"
#include "hands/preparation.hpp"
#include "tests/outils/image_a_poser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  using pimola::fuzz::exige;
  static const std::filesystem::path chemin = pimola::fuzz::dossier_fuzz() / "main_gauche.png";
  pimola::fuzz::ecrit_octets(chemin, pimola::fuzz::vue(donnees, taille));
  // Upright, tilted as at levels 2 and 4, turned a quarter as at level 5 or
  // any other way as at level 6, by the input's length, so every path runs.
  constexpr double ANGLES[] = {0.0, -17.5, 90.0, 137.0};
  const double angle = ANGLES[taille % 4];
  const auto placee = pimola::image_a_poser(chemin, angle);
  if (placee) {
    exige(placee->largeur >= 1 && placee->largeur <= pimola::BTN_SIZE, "placed width out of the button");
    exige(placee->hauteur >= 1 && placee->hauteur <= pimola::BTN_SIZE, "placed height out of the button");
    return 0;
  }
  const pimola::ImageRGBA canevas = pimola::prepare_image(chemin, angle);
  exige(canevas.largeur == pimola::BTN_SIZE && canevas.hauteur == pimola::BTN_SIZE,
        "the placeholder is not the button's size");
  for (int y = 0; y < canevas.hauteur; y += 7)
    for (int x = 0; x < canevas.largeur; x += 7)
      exige(canevas.pixel(x, y) == pimola::COULEUR_PLACEHOLDER, "no placeholder for an undecodable file");
  return 0;
}
