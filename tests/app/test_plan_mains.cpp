// The draws of a hands exercise: levels, natures, tilts, placement, and the
// no-pictures case that draws nothing.
#include <gtest/gtest.h>

#include <set>

#include "app/plan_mains.hpp"

using namespace pimola;

namespace {

// A library of the given pictures; the six lists are always there.
Bibliotheque bibliotheque(const std::vector<std::string>& noms) {
  Bibliotheque images;
  for (const auto& nom : noms) {
    // classe_nom works out side and nature from the file name. Its result is dereferenced
    // unchecked, so each name given to this helper must be one it can classify.
    const auto classement = classe_nom(nom);
    images.ajoute(classement->cote, classement->nature, nom);
  }
  return images;
}

const Bibliotheque COMPLETE = bibliotheque(
    {"gauche_paume.png", "gauche_dos.png", "droite_paume.png", "droite_dos.png"});

struct Tirages {
  std::vector<PlanMains> plans;
};

// Draws a run of exercises the way one sitting would: the generator, the previous side and the run
// length live across the whole loop, so each draw depends on those before it. The default seed
// makes a run repeatable. An empty plan is reported as a failure and left out, so the tests can
// use each plan they receive without checking it.
Tirages tire(const Bibliotheque& images, int niveau, bool position, int nombre,
             std::uint64_t graine = 11) {
  Hasard hasard(graine);
  std::optional<Cote> precedente;
  int repetitions = 0;
  Tirages t;
  for (int i = 0; i < nombre; ++i) {
    auto plan = tire_plan_mains(images, niveau, position, precedente, repetitions, hasard);
    EXPECT_TRUE(plan.has_value());
    if (plan) t.plans.push_back(*plan);
  }
  return t;
}

}  // namespace

TEST(PlanMains, LevelsDecideNaturesAndTilts) {
  struct Cas {
    int niveau;
    bool meme_nature;
    bool inclinaison;
  };
  // Two independent switches give four levels: levels 1 and 2 share one nature between the hands,
  // levels 2 and 4 may tilt them.
  for (const Cas& cas : {Cas{1, true, false}, Cas{2, true, true}, Cas{3, false, false},
                         Cas{4, false, true}}) {
    // 2000 plans hold 4000 hands, which is why natures are divided by 2000 below and tilts by
    // 4000.
    const Tirages t = tire(COMPLETE, cas.niveau, true, 2000);
    int inclinees = 0, natures_differentes = 0;
    std::set<std::string> natures;
    for (const PlanMains& plan : t.plans) {
      for (const MainTiree* main : {&plan.left, &plan.right}) {
        natures.insert(std::string(mot(main->nature)));
        ASSERT_GE(main->angle, -ANGLE_MAX);
        ASSERT_LE(main->angle, ANGLE_MAX);
        // An untilted hand must have an angle of exactly zero, so the comparison needs no
        // tolerance.
        inclinees += main->angle != 0.0;
        // The picture shows the slot's nature.
        ASSERT_TRUE(main->image);
        ASSERT_NE(main->image->string().find(mot(main->nature)), std::string::npos);
      }
      natures_differentes += plan.left.nature != plan.right.nature;
    }
    SCOPED_TRACE(cas.niveau);
    // Both natures must turn up even where the two hands share one: the shared nature changes from
    // plan to plan.
    EXPECT_EQ(natures, (std::set<std::string>{"dos", "paume"}));
    if (cas.meme_nature)
      EXPECT_EQ(natures_differentes, 0);
    else
      EXPECT_NEAR(natures_differentes / 2000.0, 0.5, 0.05);
    if (cas.inclinaison)
      EXPECT_NEAR(inclinees / 4000.0, PROBABILITE_INCLINAISON, 0.03);
    else
      EXPECT_EQ(inclinees, 0);
  }
}

TEST(PlanMains, TiltAnglesSpreadOverBothWays) {
  const Tirages t = tire(COMPLETE, 4, true, 1000);
  // Starting both extremes at zero means untilted hands cannot move them. If tilts went one way
  // only, one extreme would stay at 0 and fail its bound below.
  double plus_petit = 0, plus_grand = 0;
  for (const PlanMains& plan : t.plans)
    for (double angle : {plan.left.angle, plan.right.angle}) {
      plus_petit = std::min(plus_petit, angle);
      plus_grand = std::max(plus_grand, angle);
    }
  EXPECT_LT(plus_petit, -30.0);
  EXPECT_GT(plus_grand, 30.0);
}

TEST(PlanMains, PlacementFollowsRandomPosition) {
  for (bool position : {false, true}) {
    const Tirages t = tire(COMPLETE, 3, position, 400);
    std::set<std::string> a_gauche;
    std::set<std::string> cibles;
    for (const PlanMains& plan : t.plans) {
      // Both sides are optional, so they are asserted before being dereferenced; a failure here
      // ends the test.
      ASSERT_TRUE(plan.cote_slot.left && plan.cote_slot.right);
      EXPECT_NE(*plan.cote_slot.left, *plan.cote_slot.right);
      a_gauche.insert(std::string(mot(*plan.cote_slot.left)));
      cibles.insert(std::string(mot(plan.cible)));
      // Each slot's picture is a picture of the side it shows.
      EXPECT_NE(plan.left.image->string().find(mot(*plan.cote_slot.left)), std::string::npos);
      EXPECT_NE(plan.right.image->string().find(mot(*plan.cote_slot.right)), std::string::npos);
    }
    // Without random position the left slot may only show the left hand. With it, 400 draws must
    // show each hand there at least once. The target must take both sides in either case, since it
    // does not depend on placement.
    const std::set<std::string> attendu =
        position ? std::set<std::string>{"droite", "gauche"} : std::set<std::string>{"gauche"};
    EXPECT_EQ(a_gauche, attendu) << position;
    EXPECT_EQ(cibles.size(), 2u);
  }
}

// Only left palms and right backs: no common nature, so both hands are asked
// without stated nature and the library answers with what each side has.
TEST(PlanMains, NoCommonNatureAsksForAnyPicture) {
  const Bibliotheque images = bibliotheque({"gauche_paume.png", "droite_dos.png"});
  // Levels 1 and 2 are the ones that want the same nature on both hands, so they are where a
  // missing common nature matters. Position stays off so that the left slot is known to show the
  // left hand and exact file names can be expected.
  for (int niveau : {1, 2}) {
    const Tirages t = tire(images, niveau, false, 50);
    for (const PlanMains& plan : t.plans) {
      EXPECT_EQ(plan.left.nature, Nature::indifferent);
      EXPECT_EQ(plan.right.nature, Nature::indifferent);
      EXPECT_EQ(plan.left.image, std::filesystem::path("gauche_paume.png"));
      EXPECT_EQ(plan.right.image, std::filesystem::path("droite_dos.png"));
    }
  }
}

TEST(PlanMains, ASideWithoutPicturesDrawsNothing) {
  for (const auto& noms : {std::vector<std::string>{}, std::vector<std::string>{"gauche_dos.png"},
                           std::vector<std::string>{"droite_paume.png"}}) {
    // Two generators with one seed: only the first is handed to the draw. If both still give the
    // same next number at the end, the refused draw consumed nothing.
    Hasard hasard(5), temoin(5);
    // The memory starts with a real side and a run of two, so a call that reset or advanced it
    // before giving up would be noticed.
    std::optional<Cote> precedente = Cote::gauche;
    int repetitions = 2;
    EXPECT_FALSE(tire_plan_mains(bibliotheque(noms), 4, true, precedente, repetitions, hasard));
    EXPECT_EQ(precedente, Cote::gauche);
    EXPECT_EQ(repetitions, 2);
    EXPECT_EQ(hasard.entier(0, 1 << 30), temoin.entier(0, 1 << 30));
  }
}
