// The draws of a hands exercise: natures, target, placement, then for slot
// "left" and slot "right" the picture and its tilt, then at levels 5 and 6
// the turn of the left picture and of the right one, in this fixed order, so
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
  // Tilt or turn in degrees, positive counter-clockwise as prepare_image
  // takes it; 0: upright. Levels 2 and 4: -35 to 35; level 5: 0, 90, 180 or
  // 270; level 6: a whole number from 0 to 359.
  double angle = 0.0;
};

// The picture's angle as a pupil's results keep it: whole degrees,
// clockwise positive, 0 upright, from 0 to 359 (a tilt of 10 degrees
// counter-clockwise is 350).
int angle_horaire(const MainTiree& main);

struct PlanMains {
  Cote cible = Cote::gauche;
  CoteSlot cote_slot;
  MainTiree left;
  MainTiree right;

  // The hand asked for: the one whose slot shows the target.
  const MainTiree& main_cible() const { return cote_slot.left == cible ? left : right; }
  // Its angle in whole degrees clockwise, as angle_horaire gives it.
  int angle_cible() const { return angle_horaire(main_cible()); }
};

// Levels 1 and 2 show one nature on both hands; levels 2 and 4 may tilt;
// level 5 turns each picture by quarter turns, level 6 by any whole angle.
bool meme_nature(int niveau);
bool inclinaison_possible(int niveau);
bool rotation_possible(int niveau);

// Nothing, and no draw, when either side has no picture (the no-pictures state).
std::optional<PlanMains> tire_plan_mains(const Bibliotheque& images, int niveau,
                                         bool position_aleatoire,
                                         std::optional<Cote>& precedente,
                                         int& repetitions, Hasard& hasard);

}  // namespace pimola
