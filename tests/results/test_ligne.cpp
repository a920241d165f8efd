// The line of a record: its exact text, and what the reader takes and refuses.
#include <gtest/gtest.h>

#include "tests/results/exemples.hpp"

namespace pimola {
namespace {

using essai::serie_mains;
using essai::serie_objets;

// The opening of `serie_mains(7)` up to its second exercise, in the exact member order and without
// spaces. A change to the values in `serie_mains` must be carried over here.
constexpr std::string_view DEBUT_MAINS =
    R"({"debut":"2026-12-15T09:31:07+01:00","fin":"2026-12-15T09:32:01+01:00","eleve":"Léa",)"
    R"("mode":"mains","niveau":5,"score":7,"exercices":[)"
    R"({"cible":"gauche","juste":true,"temps_ms":1000,"nature":"paume","angle":0},)"
    R"({"cible":"droite","juste":true,"temps_ms":1100,"nature":"paume","angle":90},)";
// The tenth exercise, i = 9: right side, wrong because 9 is not below 7, 1000 + 900 ms, and 810
// degrees brought back to 90.
constexpr std::string_view FIN_MAINS =
    R"({"cible":"droite","juste":false,"temps_ms":1900,"nature":"dos","angle":90}]})";

TEST(LigneResultat, HandsLineHasTheMembersInOrder) {
  const std::string ligne = ligne_json(serie_mains(7));
  EXPECT_EQ(ligne.substr(0, DEBUT_MAINS.size()), DEBUT_MAINS);
  // Guards the subtraction below: on a shorter line the unsigned result would wrap round and
  // `substr` would throw.
  ASSERT_GE(ligne.size(), FIN_MAINS.size());
  EXPECT_EQ(ligne.substr(ligne.size() - FIN_MAINS.size()), FIN_MAINS);
  // The results file holds one record per line, so a line feed inside a record would split it in
  // two.
  EXPECT_EQ(ligne.find('\n'), std::string::npos);
}

TEST(LigneResultat, ObjectsLineWritesNullFaceAndAngleWhateverTheExercisesHold) {
  SerieEnregistree s = serie_objets();
  // Values that an objects series has no use for: the mode alone decides that they are written
  // null, whatever is stored. The first exercise is changed because the expected text reaches that
  // far.
  s.exercices[0].nature = Nature::dos;
  s.exercices[0].angle = 30;
  const std::string ligne = ligne_json(s);
  constexpr std::string_view attendu =
      R"({"debut":"2026-12-14T14:00:00+01:00","fin":"2026-12-14T14:00:30+01:00","eleve":null,)"
      R"("mode":"objets","niveau":1,"score":10,"exercices":[)"
      R"({"cible":"droite","juste":true,"temps_ms":800,"nature":null,"angle":null},)";
  EXPECT_EQ(ligne.substr(0, attendu.size()), attendu);
}

TEST(LigneResultat, UnknownFaceIsWrittenNull) {
  SerieEnregistree s = serie_mains(10);
  // `indifferent` and an absent value share one written form, null, so the difference is lost:
  // both come back absent, and such a record does not read back equal.
  s.exercices[2].nature = Nature::indifferent;
  s.exercices[3].nature.reset();
  const auto relue = lit_ligne(ligne_json(s));
  ASSERT_TRUE(relue);
  EXPECT_FALSE(relue->exercices[2].nature);
  EXPECT_FALSE(relue->exercices[3].nature);
}

TEST(LigneResultat, RecordsReadBackEqual) {
  SerieEnregistree nom_difficile = serie_mains(3);
  // The quotes, line feed and backslash need escaping in JSON, and the emoji takes four bytes in
  // UTF-8. The negative angle shows that the range reaches below zero.
  nom_difficile.eleve = "Zoé \"la grande\"\n\\ 😀";
  nom_difficile.exercices[4].angle = -35;
  // Scores 0 and 10 are the two ends of the range.
  for (const SerieEnregistree& s : {serie_mains(0), serie_mains(10), serie_objets(), nom_difficile}) {
    const auto relue = lit_ligne(ligne_json(s));
    ASSERT_TRUE(relue) << ligne_json(s);
    EXPECT_EQ(*relue, s);
  }
}

TEST(LigneResultat, WhitespaceAroundTheObjectIsAccepted) {
  // The final carriage return is what remains of a CR LF ending once the text is split at line
  // feeds.
  EXPECT_TRUE(lit_ligne("  " + ligne_json(serie_objets()) + " \r"));
}

// A good line with one piece replaced, and why the result is not a record.
struct LigneFautive {
  std::string avant, apres, pourquoi;
};

// Changes the first occurrence only, so an exercise member is altered in the first exercise. A
// piece that is not found is reported as a failure, since the case would otherwise test the
// untouched line. EXPECT is used because ASSERT cannot leave a function that returns a value.
std::string remplace(std::string texte, const std::string& avant, const std::string& apres) {
  const std::size_t ou = texte.find(avant);
  EXPECT_NE(ou, std::string::npos) << avant;
  if (ou != std::string::npos) texte.replace(ou, avant.size(), apres);
  return texte;
}

TEST(LigneResultat, LinesNotOfTheShapeAreRefused) {
  const std::string bonne = ligne_json(serie_mains(7));
  // Must match the first exercise of `bonne` byte for byte, its comma included, so that removing
  // or doubling it leaves well-formed JSON.
  const std::string ex = R"({"cible":"gauche","juste":true,"temps_ms":1000,"nature":"paume","angle":0},)";
  // Each edit starts again from the good line. The reader is strict: an unknown or repeated member
  // refuses the whole record, so a member added to the writer must be added to the reader too. The
  // twenty-digit time exceeds even an unsigned 64-bit integer and must be refused, not wrapped.
  const std::vector<LigneFautive> cas = {
      {R"("niveau":5,)", "", "level missing"},
      {R"("niveau":5,)", R"("niveau":5,"niveau":5,)", "member twice"},
      {R"("niveau":5,)", R"("niveau":5,"classe":"CP",)", "unknown member"},
      {R"("score":7)", R"("score":8)", "score is not the right answers"},
      {R"("score":7)", R"("score":11)", "score over 10"},
      {R"("score":7)", R"("score":7.0)", "score not whole"},
      {R"("niveau":5)", R"("niveau":0)", "level 0"},
      {R"("niveau":5)", R"("niveau":7)", "level 7"},
      {R"("niveau":5)", R"("niveau":"5")", "level as text"},
      {R"("mode":"mains")", R"("mode":"pieds")", "unknown mode"},
      {R"("mode":"mains")", R"("mode":"objets")", "objects mode with faces and angles"},
      {"2026-12-15T09:31:07+01:00", "2026-13-15T09:31:07+01:00", "month 13"},
      {"2026-12-15T09:31:07+01:00", "2026-12-15T09:31:07", "no offset"},
      {"2026-12-15T09:31:07+01:00", "2026-12-15 09:31:07+01:00", "no T"},
      {R"("eleve":"Léa")", R"("eleve":12)", "pupil as a number"},
      {R"("eleve":"Léa")", R"("eleve":["Léa"])", "pupil as a list"},
      {ex, "", "nine exercises"},
      {ex, ex + ex, "eleven exercises"},
      {R"("cible":"gauche")", R"("cible":"haut")", "unknown side"},
      {R"("juste":true)", R"("juste":"true")", "right as text"},
      {R"("temps_ms":1000)", R"("temps_ms":-5)", "negative time"},
      {R"("temps_ms":1000)", R"("temps_ms":1000.5)", "time not whole"},
      {R"("temps_ms":1000)", R"("temps_ms":99999999999999999999)", "time out of range"},
      {R"("nature":"paume")", R"("nature":"indifferent")", "face word of no face"},
      {R"("angle":0)", R"("angle":360)", "angle of a full turn"},
      {R"("angle":0)", R"("angle":12.5)", "angle not whole"},
      {R"("angle":0)", R"("angle":null)", "hands without an angle"},
      {R"("angle":0)", R"("angle":0,"angle":0)", "angle twice"},
      {R"("angle":0})", R"("angle":0,"x":{"y":[1]}})", "nested unknown member"},
      {R"("angle":0})", R"("angle":[0]})", "angle as a list"},
      {R"("temps_ms":1000,)", "", "exercise without a time"},
      {"]}", "]}x", "trailing garbage"},
      {"]}", "]}{}", "a second object"},
  };
  for (const LigneFautive& c : cas)
    EXPECT_FALSE(lit_ligne(remplace(bonne, c.avant, c.apres))) << c.pourquoi;
}

TEST(LigneResultat, OtherTextsAreRefused) {
  const std::string bonne = ligne_json(serie_objets());
  // The runs of 100000 brackets test depth: a parser recursing without a limit could exhaust the
  // stack, where a plain refusal is expected. The piece one byte short lacks just its closing
  // brace.
  const std::vector<std::string> cas = {
      "", " ", "null", "[]", "{}", "\"texte\"", "42", "garbage",
      bonne.substr(0, bonne.size() / 2), bonne.substr(0, bonne.size() - 1),
      std::string(100000, '['), std::string(100000, '{'),
      "[" + bonne + "]", bonne.substr(1),
  };
  // The message is cut to 60 bytes so that a failing bracket case does not flood the output.
  for (const std::string& ligne : cas) EXPECT_FALSE(lit_ligne(ligne)) << ligne.substr(0, 60);
}

// What the game hands over at the tenth answer reads back as it was, the
// score counted from the answers.
TEST(LigneResultat, NewSeriesCountsItsScore) {
  const SerieEnregistree modele = serie_mains(6);
  // No score is passed in: the 6 comes from the six right answers. Mode and level are written out
  // and must stay those of `serie_mains` for the comparison with `modele` to hold.
  const SerieEnregistree s = nouvelle_serie(modele.debut, modele.fin, modele.eleve, ModeSerie::mains, 5,
                                            modele.exercices);
  EXPECT_EQ(s.score, 6);
  EXPECT_EQ(s, modele);
  const auto relue = lit_ligne(ligne_json(s));
  ASSERT_TRUE(relue);
  EXPECT_EQ(*relue, modele);
}

TEST(Horodatage, OnlyRealDatesWithTheirOffset) {
  // 29 February passes in 2024, a leap year, and fails in 2026. Hour 24, a fraction of a second
  // and the Z form are refused, while a negative offset with half an hour is accepted.
  const std::vector<std::pair<std::string, bool>> cas = {
      {"2026-12-15T09:31:07+01:00", true},  {"2026-06-30T23:59:59-05:30", true},
      {"2024-02-29T00:00:00+00:00", true},  {"2026-02-29T00:00:00+00:00", false},
      {"2026-12-15T24:00:00+01:00", false}, {"2026-12-15T09:31:07Z", false},
      {"2026-12-15T09:31:07.5+01:00", false}, {"2026-12-15T09:31:07*01:00", false},
      {"", false}, {"2026-12-15T09:31:0a+01:00", false},
  };
  for (const auto& [texte, attendu] : cas) EXPECT_EQ(est_horodatage(texte), attendu) << texte;
  // Since Z is refused, a machine set to UTC must write its offset in digits. The message reads
  // the clock again, so it may show a later second than the text that failed.
  EXPECT_TRUE(est_horodatage(horodatage_maintenant())) << horodatage_maintenant();
}

}  // namespace
}  // namespace pimola
