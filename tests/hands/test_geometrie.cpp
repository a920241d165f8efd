/*
 * Checks the size arithmetic of fitting a picture into a square and of turning it, on sizes alone.
 * The two tables meet: 294 x 294 turned by 18 degrees spans 372, which the first table then
 * shrinks to 368.
 */
#include <gtest/gtest.h>

#include "hands/geometrie.hpp"
#include "hands/preparation.hpp"

using namespace pimola;

TEST(TailleAjustee, LongerSideBecomesTheSquareAndTheOtherKeepsTheRatioNearest) {
  struct Cas {
    Taille source;
    int cote;
    Taille attendue;
  };
  // The ratio compared is width over height, so a wide picture does not round its height at one
  // half, while a tall one rounds its width the ordinary way.
  const Cas cas[] = {
      {{1600, 1200}, TAILLE_TRAVAIL, {294, 221}},  // 220.5: 221 keeps the ratio nearer
      {{1920, 1080}, TAILLE_TRAVAIL, {294, 165}},
      {{600, 900}, TAILLE_TRAVAIL, {196, 294}},
      {{200, 150}, TAILLE_TRAVAIL, {200, 150}},  // never enlarged
      {{294, 294}, TAILLE_TRAVAIL, {294, 294}},
      {{1000, 1000}, TAILLE_TRAVAIL, {294, 294}},
      {{900, 1}, TAILLE_TRAVAIL, {294, 1}},  // at least 1
      {{1, 5000}, TAILLE_TRAVAIL, {1, 294}},
      {{319, 134}, TAILLE_TRAVAIL, {294, 124}},  // 123.498: the ceiling is nearer in ratio
      {{441, 2}, TAILLE_TRAVAIL, {294, 1}},      // 1.33: 294/1 and 294/2 tie around 220.5
      {{3, 588}, TAILLE_TRAVAIL, {1, 294}},      // 1.5: a tie goes to the lower
      {{372, 372}, BTN_SIZE, {368, 368}},
      {{368, 351}, BTN_SIZE, {368, 351}},
      {{410, 380}, BTN_SIZE, {368, 341}},  // 341.07
  };
  for (const auto& c : cas)
    EXPECT_EQ(taille_ajustee(c.source, c.cote), c.attendue)
        << c.source.largeur << " x " << c.source.hauteur << " into " << c.cote;
}

TEST(TailleInclinee, SpansTheTurnedCornersRoundedOutward) {
  struct Cas {
    Taille source;
    double angle;
    Taille attendue;
  };
  // Each edge is rounded away from the picture's own centre, not the span as a whole: 294 x 221 at
  // 35 degrees is 349.66 high, from -64.33 to 285.33, so -65 to 286 gives 351 and not 350.
  const Cas cas[] = {
      {{294, 294}, 10, {342, 342}},  {{294, 294}, -10, {342, 342}}, {{294, 294}, 17, {368, 368}},
      {{294, 294}, 18, {372, 372}},  {{294, 294}, 35, {410, 410}},  {{294, 294}, -35, {410, 410}},
      {{294, 221}, 35, {368, 351}},  {{294, 221}, -35, {368, 351}}, {{200, 150}, 35, {250, 238}},
      {{294, 294}, 0, {294, 294}},
  };
  for (const auto& c : cas)
    EXPECT_EQ(taille_inclinee(c.source, c.angle), c.attendue)
        << c.source.largeur << " x " << c.source.hauteur << " at " << c.angle;
}
