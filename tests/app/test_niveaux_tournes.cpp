// Levels 5 and 6: each hand picture turned by quarter turns or by any whole
// angle, drawn after everything the lower levels draw; the angle of the hand
// asked for as the results keep it; objects mode untouched.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>

#include "app/plan_mains.hpp"
#include "app/serie_regles.hpp"
#include "drawings/objets.hpp"

using namespace pimola;

namespace {

Bibliotheque bibliotheque(const std::vector<std::string>& noms) {
  Bibliotheque images;
  for (const auto& nom : noms) {
    const auto classement = classe_nom(nom);
    images.ajoute(classement->cote, classement->nature, nom);
  }
  return images;
}

const Bibliotheque COMPLETE = bibliotheque({"gauche_paume.png", "gauche_dos.png", "gauche_paume_2.png",
                                            "droite_paume.png", "droite_dos.png", "droite_dos_2.png"});

// `nombre` exercises in a row on one seeded source, as a series draws them.
std::vector<PlanMains> tire(int niveau, int nombre, std::uint64_t graine = 7) {
  Hasard hasard(graine);
  std::optional<Cote> precedente;
  int repetitions = 0;
  std::vector<PlanMains> plans;
  for (int i = 0; i < nombre; ++i) {
    auto plan = tire_plan_mains(COMPLETE, niveau, true, precedente, repetitions, hasard);
    EXPECT_TRUE(plan);
    if (plan) plans.push_back(*plan);
  }
  return plans;
}

bool entier(double angle) { return angle == static_cast<double>(static_cast<int>(angle)); }

}  // namespace

// Level 5: every picture upright or turned by a quarter, a half or three
// quarters, each of the four about as often, and the two pictures of an
// exercise on their own draws: all sixteen pairs come, none favoured.
TEST(NiveauxTournes, Level5TurnsEachPictureByQuarterTurnsIndependently) {
  constexpr int N = 4000;
  const auto plans = tire(5, N);
  std::map<double, int> par_angle;
  std::map<std::pair<double, double>, int> par_paire;
  int natures_differentes = 0;
  for (const PlanMains& plan : plans) {
    for (double angle : {plan.left.angle, plan.right.angle}) {
      ASSERT_TRUE(angle == 0 || angle == 90 || angle == 180 || angle == 270) << angle;
      ++par_angle[angle];
    }
    ++par_paire[{plan.left.angle, plan.right.angle}];
    natures_differentes += plan.left.nature != plan.right.nature;
  }
  ASSERT_EQ(par_angle.size(), 4u);
  for (const auto& [angle, n] : par_angle) EXPECT_NEAR(n / (2.0 * N), 0.25, 0.03) << angle;
  ASSERT_EQ(par_paire.size(), 16u);
  for (const auto& [paire, n] : par_paire)
    EXPECT_NEAR(n / double(N), 1.0 / 16, 0.02) << paire.first << "," << paire.second;
  // Palm and back mixed, as at level 3.
  EXPECT_NEAR(natures_differentes / double(N), 0.5, 0.05);
}

// Level 6: whole angles from 0 to 359, spread over the whole turn, the two
// pictures on their own draws.
TEST(NiveauxTournes, Level6TurnsEachPictureByAnyWholeAngle) {
  constexpr int N = 4000;
  const auto plans = tire(6, N);
  std::set<int> vus;
  int egaux = 0, natures_differentes = 0;
  std::array<int, 4> quadrants{};
  for (const PlanMains& plan : plans) {
    for (double angle : {plan.left.angle, plan.right.angle}) {
      ASSERT_TRUE(entier(angle)) << angle;
      ASSERT_GE(angle, 0);
      ASSERT_LE(angle, 359);
      vus.insert(static_cast<int>(angle));
      ++quadrants[static_cast<std::size_t>(angle / 90)];
    }
    egaux += plan.left.angle == plan.right.angle;
    natures_differentes += plan.left.nature != plan.right.nature;
  }
  EXPECT_GE(vus.size(), 350u);
  EXPECT_TRUE(vus.count(0) && vus.count(359));
  for (int n : quadrants) EXPECT_NEAR(n / (2.0 * N), 0.25, 0.03);
  EXPECT_LT(egaux / double(N), 0.01);
  EXPECT_NEAR(natures_differentes / double(N), 0.5, 0.05);
}

// The turns are the last draws of an exercise: the first exercise of a seed
// at levels 5 and 6 shows the very natures, target, placement and pictures
// of level 3, only turned; levels 1 to 4 never turn a picture.
TEST(NiveauxTournes, TurnsAreDrawnAfterEverythingLevel3Draws) {
  for (std::uint64_t graine = 1; graine <= 60; ++graine) {
    const PlanMains trois = tire(3, 1, graine).front();
    for (int niveau : {5, 6}) {
      SCOPED_TRACE(std::to_string(graine) + " level " + std::to_string(niveau));
      const PlanMains tourne = tire(niveau, 1, graine).front();
      EXPECT_EQ(tourne.cible, trois.cible);
      EXPECT_EQ(tourne.cote_slot, trois.cote_slot);
      for (auto [a, b] : {std::pair{&tourne.left, &trois.left}, std::pair{&tourne.right, &trois.right}}) {
        EXPECT_EQ(a->nature, b->nature);
        EXPECT_EQ(a->image, b->image);
        EXPECT_EQ(b->angle, 0.0);
      }
    }
  }
  for (int niveau : {1, 2, 3, 4}) {
    for (const PlanMains& plan : tire(niveau, 500))
      for (double angle : {plan.left.angle, plan.right.angle}) ASSERT_LE(std::abs(angle), ANGLE_MAX);
  }
  EXPECT_FALSE(rotation_possible(4));
  EXPECT_TRUE(rotation_possible(5) && rotation_possible(6));
  EXPECT_FALSE(inclinaison_possible(5) || inclinaison_possible(6));
  EXPECT_FALSE(meme_nature(5) || meme_nature(6));
}

// The angle the results keep: whole degrees clockwise, 0 upright, 0 to 359,
// from the counter-clockwise angle the picture is prepared with.
TEST(NiveauxTournes, AngleOfTheHandAskedForIsWholeDegreesClockwise) {
  struct Cas {
    double angle;  // counter-clockwise, as prepared
    int horaire;
  };
  for (const Cas& c : {Cas{0, 0}, Cas{90, 270}, Cas{180, 180}, Cas{270, 90}, Cas{359, 1}, Cas{1, 359},
                       Cas{360, 0}, Cas{-35, 35}, Cas{35, 325}, Cas{10.4, 350}, Cas{-0.4, 0}, Cas{0.6, 359},
                       Cas{-90, 90}, Cas{-0.0, 0}}) {
    MainTiree main;
    main.angle = c.angle;
    EXPECT_EQ(angle_horaire(main), c.horaire) << c.angle;
  }
  // The hand asked for is the one whose slot shows the target, wherever it stands.
  for (const PlanMains& plan : tire(6, 200)) {
    const MainTiree& attendue = plan.cote_slot.left == plan.cible ? plan.left : plan.right;
    ASSERT_EQ(&plan.main_cible(), &attendue);
    ASSERT_EQ(plan.angle_cible(), (360 - static_cast<int>(attendue.angle)) % 360);
  }
}

// Objects mode reads no level: the same seed plays the same objects series
// at level 1, 5 and 6.
TEST(NiveauxTournes, ObjectsModeIgnoresLevels5And6) {
  std::vector<std::string> traces[3];
  const int niveaux[3] = {1, 5, 6};
  for (int i = 0; i < 3; ++i) {
    Hasard hasard(31);
    Serie serie(hasard, noms_du_registre(FORME_DRAWERS), noms_du_registre(IMAGE_DRAWERS));
    const ReglagesSerie reglages{true, niveaux[i], true};
    serie.nouvelle(reglages, COMPLETE);
    while (serie.etat() != EtatSerie::fin) {
      ASSERT_FALSE(serie.plan_mains());
      const PlanObjets& plan = *serie.plan_objets();
      traces[i].push_back(plan.left.categorie + plan.left.nom + std::to_string(plan.left.y) +
                          plan.right.categorie + plan.right.nom + std::to_string(plan.right.y) +
                          std::string(mot(plan.cible)));
      serie.repond(Slot::left);
      serie.avance(reglages, COMPLETE);
    }
  }
  ASSERT_EQ(traces[0].size(), static_cast<std::size_t>(NB_EXERCICES));
  EXPECT_EQ(traces[1], traces[0]);
  EXPECT_EQ(traces[2], traces[0]);
}
