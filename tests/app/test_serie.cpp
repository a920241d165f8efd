// The rules of a series without any widget: the target memory, the draws of an
// objects exercise and the texts each state of a series shows.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/serie.hpp"

using namespace pimola;

namespace {

// Tests the drawing and text rules as plain functions. The caller owns the target memory, a
// previous side and a run length, which tire_cible and tire_plan_objets update in place, so both
// variables must be carried from one draw to the next. A second generator with the same seed
// serves as a witness of the random values a call has used. The text tests compare the key and the
// optional numbers chosen for the header, score and instruction lines.
const std::vector<std::string_view> FORMES{"cercle", "carre", "triangle"};
// The two lists differ in length, so a name index drawn with the wrong bound would put the seeded
// replay out of step.
const std::vector<std::string_view> IMAGES{"chat", "soleil"};

}  // namespace

TEST(TireCible, NeverFourOfOneSideInARow) {
  for (std::uint64_t graine = 0; graine < 20; ++graine) {
    Hasard hasard(graine);
    std::optional<Cote> precedente;
    int repetitions = 0;
    // A separate count of the run, kept by the test so that the function's own counter can be
    // checked against it.
    std::optional<Cote> derniere;
    int suite = 0;
    for (int i = 0; i < 500; ++i) {
      const Cote cible = tire_cible(precedente, repetitions, hasard);
      // On the first draw derniere is empty and equals no side, so the run starts at 1. Left,
      // left, right gives 1, 2, 1.
      suite = (cible == derniere) ? suite + 1 : 1;
      derniere = cible;
      ASSERT_LE(suite, MAX_REPETITIONS_CONSIGNE) << "seed " << graine << " draw " << i;
      ASSERT_EQ(repetitions, suite);
      ASSERT_EQ(precedente, cible);
    }
  }
}

// After three of one side the other comes, and no random draw is spent on it.
TEST(TireCible, AfterThreeInARowTheOtherSideComesWithoutADraw) {
  struct Cas {
    Cote precedente;
    int repetitions;
    Cote attendue;
  };
  using enum Cote;
  // The run of 4 shows that the other side is forced from three upwards, not only at exactly
  // three.
  for (const Cas& cas : {Cas{gauche, 3, droite}, Cas{droite, 3, gauche}, Cas{gauche, 4, droite}}) {
    Hasard hasard(7);
    Hasard temoin(7);
    std::optional<Cote> precedente = cas.precedente;
    int repetitions = cas.repetitions;
    EXPECT_EQ(tire_cible(precedente, repetitions, hasard), cas.attendue);
    // The forced side counts as the first of a new run, hence 1 and not 0.
    EXPECT_EQ(repetitions, 1);
    EXPECT_EQ(precedente, cas.attendue);
    EXPECT_EQ(hasard.entier(0, 1 << 30), temoin.entier(0, 1 << 30)) << mot(cas.precedente);
  }
}

TEST(TireCible, ShorterRunsAndAFreshMemoryDrawBothSides) {
  struct Cas {
    std::optional<Cote> precedente;
    int repetitions;
  };
  // A run length of 3 without a previous side must not force anything: there is no side to turn
  // away from, and the count restarts at 1.
  for (const Cas& cas : {Cas{std::nullopt, 0}, Cas{std::nullopt, 3}, Cas{Cote::gauche, 2},
                         Cas{Cote::droite, 1}}) {
    std::set<Cote> vues;
    for (std::uint64_t graine = 0; graine < 40; ++graine) {
      Hasard hasard(graine);
      // Memory is copied afresh for each seed, since the call changes it and all 40 draws must
      // start from the same state.
      auto precedente = cas.precedente;
      int repetitions = cas.repetitions;
      const Cote cible = tire_cible(precedente, repetitions, hasard);
      vues.insert(cible);
      // The run grows only when the side repeats.
      EXPECT_EQ(repetitions, cible == cas.precedente ? cas.repetitions + 1 : 1);
    }
    EXPECT_EQ(vues, (std::set<Cote>{Cote::droite, Cote::gauche})) << cas.repetitions;
  }
}

TEST(PlanObjets, HeightsCategoriesAndNamesCoverTheirRanges) {
  Hasard hasard(3);
  std::optional<Cote> precedente;
  int repetitions = 0;
  std::set<Cote> cibles;
  // Names are kept by category, so a picture name filed under shapes would be caught.
  std::map<std::string, std::set<std::string>> noms_vus;
  std::set<int> hauteurs;
  bool meme_objet = false;
  // 3000 exercises give 6000 heights for 281 possible values, about 21 each, so both ends of the
  // range are expected to appear. The fixed seed keeps the outcome the same on every run.
  for (int i = 0; i < 3000; ++i) {
    const PlanObjets plan = tire_plan_objets(FORMES, IMAGES, precedente, repetitions, hasard);
    for (const ObjetTire* objet : {&plan.left, &plan.right}) {
      ASSERT_GE(objet->y, 0);
      ASSERT_LE(objet->y, 280);
      hauteurs.insert(objet->y);
      noms_vus[objet->categorie].insert(objet->nom);
    }
    // The two sides may show the same object. With even draws that happens in about one exercise
    // in five, so it must be seen at least once.
    meme_objet |= plan.left.categorie == plan.right.categorie && plan.left.nom == plan.right.nom;
    cibles.insert(plan.cible);
  }
  EXPECT_EQ(noms_vus["formes"], (std::set<std::string>{"cercle", "carre", "triangle"}));
  EXPECT_EQ(noms_vus["images"], (std::set<std::string>{"chat", "soleil"}));
  // The lookups above would create a missing key, so this line is there to rule out a third
  // category.
  EXPECT_EQ(noms_vus.size(), 2u);
  EXPECT_EQ(cibles.size(), 2u);
  EXPECT_TRUE(hauteurs.count(0) && hauteurs.count(280));
  EXPECT_TRUE(meme_objet);
}

// The order of the draws is fixed, so a seed replays an exercise exactly:
// left category and name, right category and name, both heights, the target.
TEST(PlanObjets, DrawsInTheGamesOrder) {
  for (std::uint64_t graine = 0; graine < 10; ++graine) {
    Hasard hasard(graine);
    // Repeats the draws by hand. Each call moves this generator on, so the order of the
    // expectations below is part of what is tested.
    Hasard rejeu(graine);
    std::optional<Cote> precedente;
    int repetitions = 0;
    const PlanObjets plan = tire_plan_objets(FORMES, IMAGES, precedente, repetitions, hasard);
    for (const ObjetTire* objet : {&plan.left, &plan.right}) {
      const bool formes = rejeu.indice(2) == 0;
      EXPECT_EQ(objet->categorie, formes ? "formes" : "images");
      EXPECT_EQ(objet->nom, (formes ? FORMES : IMAGES)[rejeu.indice(formes ? 3 : 2)]);
    }
    EXPECT_EQ(plan.left.y, rejeu.entier(0, 280));
    EXPECT_EQ(plan.right.y, rejeu.entier(0, 280));
    // With no previous side nothing is forced, so the target is a plain coin flip where true means
    // right.
    EXPECT_EQ(plan.cible, rejeu.pile_ou_face() ? Cote::droite : Cote::gauche);
  }
}

TEST(Textes, HeaderLineCapsTheExerciseAndTurnsToTheEndTitle) {
  struct Cas {
    int exercice_n;
    int score;
    TexteAffiche attendu;
  };
  // Exercise 11 stands for the end of the series: the header then changes to the end title and
  // carries no numbers.
  for (const Cas& cas : {Cas{1, 0, {"exercice_score", 1, 0}}, Cas{10, 9, {"exercice_score", 10, 9}},
                         Cas{11, 7, {"fin_titre", std::nullopt, std::nullopt}}}) {
    EXPECT_EQ(texte_entete(cas.exercice_n, cas.score), cas.attendu) << cas.exercice_n;
  }
  // Refreshed on the end screen, the score line shows exercise ten.
  EXPECT_EQ(texte_score(11, 7), (TexteAffiche{"exercice_score", 10, 7}));
}

TEST(Textes, InstructionLineSaysWhatItShows) {
  using A = AffichageConsigne;
  struct Cas {
    A affichage;
    Cote cible;
    bool objets;
    TexteAffiche attendu;
  };
  // Side and objects mode only matter while the instruction is shown. The other rows set them to
  // various values, and the expected key does not reflect them.
  const Cas cas_list[] = {
      {A::instruction, Cote::gauche, false, {"consigne_gauche", {}, {}}},
      {A::instruction, Cote::droite, false, {"consigne_droite", {}, {}}},
      {A::instruction, Cote::gauche, true, {"consigne_gauche_image", {}, {}}},
      {A::instruction, Cote::droite, true, {"consigne_droite_image", {}, {}}},
      {A::bravo, Cote::gauche, true, {"bravo", {}, {}}},
      {A::erreur, Cote::droite, false, {"erreur", {}, {}}},
      {A::aucune_image, Cote::gauche, false, {"aucune_image", {}, {}}},
      {A::fin_score, Cote::droite, true, {"fin_score", {}, 6}},
  };
  // Every case is given a score of 6, but only the final score line may carry it; the others must
  // leave both numbers empty.
  for (const Cas& cas : cas_list)
    EXPECT_EQ(texte_consigne(cas.affichage, cas.cible, cas.objets, 6), cas.attendu)
        << cas.attendu.cle;
}
