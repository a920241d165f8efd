#include "app/plan_mains.hpp"

#include <array>
#include <cmath>

namespace pimola {

bool meme_nature(int niveau) { return niveau == 1 || niveau == 2; }


bool inclinaison_possible(int niveau) { return niveau == 2 || niveau == 4; }


bool rotation_possible(int niveau) { return niveau == 5 || niveau == 6; }


int angle_horaire(const MainTiree& main) {
  // Rounded first, so that a tilt just short of upright counts as upright.
  const long degres = -std::lround(std::remainder(main.angle, 360.0));
  return static_cast<int>((degres % 360 + 360) % 360);
}


namespace {

// Natures of the left hand and of the right hand, in this order.
std::array<Nature, 2> tire_natures(const Bibliotheque& images, int niveau, Hasard& hasard) {
  if (meme_nature(niveau)) {
    const auto communes = natures_communes(images);
    // No nature common to both sides: ask both for pictures of no stated nature.
    const Nature nature =
        communes.empty() ? Nature::indifferent : communes[hasard.indice(communes.size())];
    return {nature, nature};
  }
  const Nature gauche = NATURES[hasard.indice(NATURES.size())];
  const Nature droite = NATURES[hasard.indice(NATURES.size())];
  return {gauche, droite};
}


double tire_angle(int niveau, Hasard& hasard) {
  if (!inclinaison_possible(niveau)) return 0.0;
  if (hasard.reel() >= PROBABILITE_INCLINAISON) return 0.0;
  return hasard.reel(-ANGLE_MAX, ANGLE_MAX);
}


MainTiree tire_main(const Bibliotheque& images, Cote cote, Nature nature, int niveau,
                    Hasard& hasard) {
  MainTiree main;
  main.nature = nature;
  main.image = choisir_image(images, cote, nature, hasard);
  main.angle = tire_angle(niveau, hasard);
  return main;
}

// The turn of one picture, counter-clockwise: a quarter turn drawn among
// four at level 5, a whole angle from 0 to 359 at level 6; no draw below.
double tire_rotation(int niveau, Hasard& hasard) {
  if (niveau == 5) return 90.0 * static_cast<double>(hasard.indice(4));
  if (niveau == 6) return hasard.entier(0, 359);
  return 0.0;
}

}  // namespace


std::optional<PlanMains> tire_plan_mains(const Bibliotheque& images, int niveau,
                                         bool position_aleatoire,
                                         std::optional<Cote>& precedente,
                                         int& repetitions, Hasard& hasard) {
  if (!a_des_images(images, Cote::gauche) || !a_des_images(images, Cote::droite))
    return std::nullopt;
  const auto natures = tire_natures(images, niveau, hasard);
  PlanMains plan;
  plan.cible = tire_cible(precedente, repetitions, hasard);
  const bool gauche_a_gauche = position_aleatoire ? hasard.pile_ou_face() : true;
  plan.cote_slot = gauche_a_gauche ? CoteSlot{Cote::gauche, Cote::droite}
                                   : CoteSlot{Cote::droite, Cote::gauche};
  const auto nature_de = [&](Cote cote) { return natures[cote == Cote::gauche ? 0 : 1]; };
  plan.left = tire_main(images, *plan.cote_slot.left, nature_de(*plan.cote_slot.left), niveau, hasard);
  plan.right =
      tire_main(images, *plan.cote_slot.right, nature_de(*plan.cote_slot.right), niveau, hasard);
  // After every draw that levels 1 to 4 make, so that their series replay.
  if (rotation_possible(niveau)) {
    plan.left.angle = tire_rotation(niveau, hasard);
    plan.right.angle = tire_rotation(niveau, hasard);
  }
  return plan;
}

}  // namespace pimola
