// The answers of a series become one record at the tenth, with times from
// the first frame that showed each exercise.
#include <gtest/gtest.h>

#include <functional>

#include "app/releve_serie.hpp"

using namespace pimola;

namespace {

// Feeds a ReleveSerie with invented clock values: montre says when an exercise appeared, repond
// hands over its answer, and the answer that completes the ten returns the record. Answers are
// built from their exercise number, so a test can rebuild what it expects without storing it. The
// tests look at the content of the record, the time worked out for each exercise, the sequences
// that must give no record, and the JSON line of an objects series.
const std::string DEBUT = "2026-12-15T09:31:07+01:00";
const std::string FIN = "2026-12-15T09:33:00+01:00";

// Each field varies with i so that swapped exercises show: odd numbers aim right, multiples of
// three are wrong, and the angle is 10 i. Exercise 9 is thus right side, wrong answer, angle 90.
// The time is left at 0 because the releve has to fill it in.
ExerciceEnregistre exercice(int i) {
  return {i % 2 ? Cote::droite : Cote::gauche, i % 3 != 0, 0, Nature::dos, 10 * i};
}

// Shows and answers exercises 1 to `jusqu_a`, exercise i shown at 1000 i and
// answered 100 + i ms later; the last answer's result.
std::optional<SerieEnregistree> joue(ReleveSerie& releve, int jusqu_a, const ContexteSerie& contexte) {
  std::optional<SerieEnregistree> dernier;
  for (int i = 1; i <= jusqu_a; ++i) {
    // Only exercise 1 carries DEBUT, so a start date taken from a later frame would be seen.
    releve.montre(i, 1000 * i, i == 1 ? DEBUT : "plus tard");
    dernier = releve.repond(i, exercice(i), 1000 * i + 100 + i, FIN, contexte);
  }
  return dernier;
}

}  // namespace

TEST(ReleveSerie, TheTenthAnswerGivesTheWholeRecord) {
  ReleveSerie releve;
  const ContexteSerie contexte{"Léa", ModeSerie::mains, 5};
  // Played step by step rather than through joue, which keeps only the last result: here each of
  // the first nine answers must return nothing.
  for (int i = 1; i < 10; ++i) {
    releve.montre(i, 1000 * i, i == 1 ? DEBUT : "plus tard");
    EXPECT_FALSE(releve.repond(i, exercice(i), 1000 * i + 100 + i, FIN, contexte)) << i;
  }
  releve.montre(10, 10000, "plus tard");
  // Shown at 10000 and answered at 10110, exercise 10 takes 110 ms, the same 100 + i as the
  // others.
  const auto serie = releve.repond(10, exercice(10), 10110, FIN, contexte);
  ASSERT_TRUE(serie);
  EXPECT_EQ(serie->debut, DEBUT);
  EXPECT_EQ(serie->fin, FIN);
  EXPECT_EQ(serie->eleve, std::optional<std::string>("Léa"));
  EXPECT_EQ(serie->mode, ModeSerie::mains);
  EXPECT_EQ(serie->niveau, 5);
  int justes = 0;
  for (int i = 1; i <= 10; ++i) {
    const ExerciceEnregistre& e = serie->exercices[i - 1];
    EXPECT_EQ(e.temps_ms, 100 + i) << i;
    EXPECT_EQ(e.cible, exercice(i).cible) << i;
    EXPECT_EQ(e.angle, exercice(i).angle) << i;
    // Exercises 3, 6 and 9 are wrong, so the score to find is 7.
    justes += e.juste;
  }
  EXPECT_EQ(serie->score, justes);
  // The releve starts afresh: the next series needs its own ten.
  EXPECT_EQ(releve.nb_reponses(), 0);
}

TEST(ReleveSerie, TimesAndGaps) {
  struct Cas {
    const char* nom;
    // Empty means that montre is not called at all for exercise 10.
    std::optional<std::int64_t> montre_ms;  // the frame that showed exercise 10
    std::int64_t reponse_ms;
    std::int64_t attendu;
  };
  // The time is the answer minus the first showing, held between 0 and TEMPS_MAX_MS: 7345 - 5000
  // gives 2345, while 4000 - 5000 would be -1000 and gives 0.
  const Cas cas[] = {
      {"answered before any frame showed it", std::nullopt, 5000, 0},
      {"a clock that went back counts nothing", 5000, 4000, 0},
      {"whole milliseconds", 5000, 7345, 2345},
      {"longer than a day is capped", 0, TEMPS_MAX_MS + 5, TEMPS_MAX_MS},
  };
  for (const Cas& c : cas) {
    ReleveSerie releve;
    joue(releve, 9, {});
    if (c.montre_ms) releve.montre(10, *c.montre_ms, "x");
    const auto serie = releve.repond(10, exercice(10), c.reponse_ms, FIN, {});
    ASSERT_TRUE(serie) << c.nom;
    EXPECT_EQ(serie->exercices[9].temps_ms, c.attendu) << c.nom;
  }
}

TEST(ReleveSerie, OnlyTheFirstFrameCounts) {
  ReleveSerie releve;
  joue(releve, 9, {});
  releve.montre(10, 2000, "x");
  // Counting from this second call would give 100 ms instead of 1000.
  releve.montre(10, 2900, "x");  // drawn again at another density
  EXPECT_EQ(releve.repond(10, exercice(10), 3000, FIN, {})->exercices[9].temps_ms, 1000);
}

TEST(ReleveSerie, NoRecordWithoutTenAnswers) {
  struct Cas {
    const char* nom;
    // Plays its case on a fresh releve and returns the result of the last answer, the one that
    // might wrongly complete a series.
    std::function<std::optional<SerieEnregistree>(ReleveSerie&)> joue;
  };
  // Each case stops short of ten different exercises: four after the restart, nine when 8 is
  // answered twice although repond is called ten times, and nine when 0 and 11 are added to a full
  // run of 1 to 9.
  const Cas cas[] = {
      {"started again before the tenth",
       [](ReleveSerie& r) {
         joue(r, 6, {});
         r.recommence();
         for (int i = 7; i <= 9; ++i) r.repond(i, exercice(i), 0, FIN, {});
         return r.repond(10, exercice(10), 0, FIN, {});
       }},
      {"an exercise answered twice counts once",
       [](ReleveSerie& r) {
         joue(r, 8, {});
         r.repond(8, exercice(8), 0, FIN, {});
         return r.repond(10, exercice(10), 0, FIN, {});
       }},
      {"exercise numbers outside the series",
       [](ReleveSerie& r) {
         joue(r, 9, {});
         r.repond(0, exercice(0), 0, FIN, {});
         return r.repond(11, exercice(1), 0, FIN, {});
       }},
  };
  for (const Cas& c : cas) {
    ReleveSerie releve;
    EXPECT_FALSE(c.joue(releve)) << c.nom;
  }
}

TEST(ReleveSerie, ObjectsModeRecordsNoNatureNorAngle) {
  ReleveSerie releve;
  // exercice gives each answer a nature and an angle, so their absence below shows that objects
  // mode drops them. The empty pupil must be written as null.
  const auto serie = joue(releve, 10, {std::nullopt, ModeSerie::objets, 1});
  ASSERT_TRUE(serie);
  const std::string ligne = ligne_json(*serie);
  EXPECT_NE(ligne.find("\"eleve\":null"), std::string::npos) << ligne;
  // Reading the line back checks that the written form can be parsed, and that the dropped fields
  // stay empty rather than becoming zero.
  const auto relue = lit_ligne(ligne);
  ASSERT_TRUE(relue) << ligne;
  for (const auto& e : relue->exercices) {
    EXPECT_FALSE(e.nature);
    EXPECT_FALSE(e.angle);
  }
}
