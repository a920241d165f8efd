// The draws of a hands exercise: natures, target, placement, then for slot
// "left" and slot "right" the picture and its tilt, in this fixed order, so
// that a seeded random source replays an exercise exactly.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/serie.hpp"
#include "common/hasard.hpp"
#include "hands/bibliotheque.hpp"

namespace pimola {

// What one hands button shows.
struct MainTiree {
  Nature nature = Nature::indifferent;
  std::optional<std::filesystem::path> image;  // the chosen picture
  double angle = 0.0;                          // tilt in degrees, 0: none
};

struct PlanMains {
  Cote cible = Cote::gauche;
  CoteSlot cote_slot;
  MainTiree left;
  MainTiree right;
};

// Levels 1 and 2 show one nature on both hands; levels 2 and 4 may tilt.
bool meme_nature(int niveau);
bool inclinaison_possible(int niveau);

// Nothing, and no draw, when either side has no picture (the no-pictures state).
std::optional<PlanMains> tire_plan_mains(const Bibliotheque& images, int niveau,
                                         bool position_aleatoire,
                                         std::optional<Cote>& precedente,
                                         int& repetitions, Hasard& hasard);

}  // namespace pimola
