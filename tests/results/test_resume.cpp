// The figures of the summary on a small history worked out by hand.
#include <gtest/gtest.h>

#include "results/resume.hpp"
#include "tests/results/exemples.hpp"

namespace pimola {
namespace {

using essai::serie_mains;
using essai::serie_objets;

// Léa 7/10 and Tom 4/10 in hands mode at level 5, then nobody 10/10 with
// objects. See exemples.hpp for the exercises.
std::vector<SerieEnregistree> historique() {
  SerieEnregistree tom = serie_mains(4, "2026-12-16T10:00:00+01:00");
  tom.eleve = "Tom";
  return {serie_mains(7), tom, serie_objets()};
}

void attend_taux(const Taux& taux, int justes, int total, const char* quoi) {
  EXPECT_EQ(taux.justes, justes) << quoi;
  EXPECT_EQ(taux.total, total) << quoi;
}

TEST(Resume, EverybodysFigures) {
  const Resume r = resume(historique());
  EXPECT_EQ(r.series, 3);
  ASSERT_TRUE(r.score_moyen);
  // Each series weighs the same, (7 + 4 + 10) / 3 = 7. The mean time is also taken over the three
  // series and is 3700 / 3, which no double holds exactly, hence the tolerance.
  EXPECT_DOUBLE_EQ(*r.score_moyen, 7.0);
  ASSERT_TRUE(r.temps_moyen_ms);
  EXPECT_NEAR(*r.temps_moyen_ms, (1450.0 * 2 + 800.0) / 3, 1e-9);
  // Left and right totals add up to 30 exercises with 21 right answers, the 7 + 4 + 10 of the
  // history. Palm and back add up to 20 with 11 right, the two hands series alone.
  attend_taux(r.gauche, 12, 16, "left asked");
  attend_taux(r.droite, 9, 14, "right asked");
  attend_taux(r.paume, 9, 10, "palm");
  attend_taux(r.dos, 2, 10, "back");
  EXPECT_DOUBLE_EQ(*r.droite.part(), 9.0 / 14);
}

TEST(Resume, TimeByAngleCountsRightAnswersBySector) {
  const Resume r = resume(historique());
  ASSERT_EQ(r.par_angle.size(), 4u);
  // Sector, mean time, right answers: 3 + 3 + 3 + 2 = 11, the 7 + 4 of the hands series, so wrong
  // answers and objects bring no time here.
  const std::vector<std::tuple<int, double, int>> attendus = {
      {0, 3400.0 / 3, 3}, {90, 3700.0 / 3, 3}, {180, 4000.0 / 3, 3}, {270, 1300.0, 2}};
  for (std::size_t i = 0; i < attendus.size(); ++i) {
    const auto& [angle, temps, reponses] = attendus[i];
    EXPECT_EQ(r.par_angle[i].angle, angle);
    EXPECT_NEAR(r.par_angle[i].temps_moyen_ms, temps, 1e-9) << angle;
    EXPECT_EQ(r.par_angle[i].reponses, reponses) << angle;
  }
}

TEST(Resume, OnePupilsFigures) {
  const std::vector<SerieEnregistree> lea = series_de(historique(), std::string("Léa"));
  ASSERT_EQ(lea.size(), 1u);
  const Resume r = resume(lea);
  EXPECT_EQ(r.series, 1);
  EXPECT_DOUBLE_EQ(*r.score_moyen, 7.0);
  attend_taux(r.gauche, 4, 5, "left asked");
  attend_taux(r.dos, 2, 5, "back");
  ASSERT_FALSE(r.par_angle.empty());
  EXPECT_DOUBLE_EQ(r.par_angle[0].temps_moyen_ms, 1200.0);
  EXPECT_EQ(series_de(historique(), std::nullopt).size(), 3u);
  EXPECT_TRUE(series_de(historique(), std::string("Zoé")).empty());
}

TEST(Resume, NoHistoryHasNoFigures) {
  const Resume r = resume({});
  EXPECT_EQ(r.series, 0);
  EXPECT_FALSE(r.score_moyen);
  EXPECT_FALSE(r.temps_moyen_ms);
  // With nothing asked the total is 0, and part() gives no value.
  EXPECT_FALSE(r.gauche.part());
  EXPECT_TRUE(r.par_angle.empty());
}

TEST(Resume, NoTimeByAngleWhenNoPictureWasTurned) {
  SerieEnregistree droites = serie_mains(10);
  // The hands answers are still there, but a lone sector 0 is not reported.
  for (ExerciceEnregistre& e : droites.exercices) e.angle = 0;
  EXPECT_TRUE(resume({droites, serie_objets()}).par_angle.empty());
  EXPECT_TRUE(resume({serie_objets()}).par_angle.empty());
}

TEST(Resume, PupilsAreListedOnceSorted) {
  std::vector<SerieEnregistree> h = historique();
  h.push_back(serie_mains(2));
  EXPECT_EQ(eleves_presents(h), (std::vector<std::string>{"Léa", "Tom"}));
}

TEST(Resume, AnglesFallInTheNearestSector) {
  // Sectors are 45 degrees wide and centred on multiples of 45, so the first edge lies at 22.5: 22
  // gives 0 and 23 gives 45. Angles wrap round: 338 is 22 short of 360 and gives 0, and -30 is
  // 330, only 15 from 315.
  const std::vector<std::pair<int, int>> cas = {
      {0, 0},     {22, 0},    {23, 45},   {44, 45},   {90, 90},   {180, 180}, {200, 180},
      {203, 225}, {337, 315}, {338, 0},   {359, 0},   {-10, 0},   {-30, 315}, {-90, 270},
      {-359, 0},  {270, 270}};
  for (const auto& [angle, secteur] : cas) EXPECT_EQ(secteur_angle(angle), secteur) << angle;
}

}  // namespace
}  // namespace pimola
