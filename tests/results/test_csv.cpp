// The CSV export: quoting, formulas kept from running, and the rows.
#include <gtest/gtest.h>

#include "results/export_csv.hpp"
#include "tests/results/exemples.hpp"

namespace pimola {
namespace {

// With `libre` set, a cell whose first character is =, +, -, @ or a tab gets an apostrophe in
// front; later characters do not count, so "a=b" stays bare. Without it, "-30" remains a plain
// number.
TEST(ExportCsv, CellsAreQuotedAndFormulasDefused) {
  struct Cas {
    std::string texte;
    bool libre;
    std::string attendu;
  };
  // Quoting is applied to the guarded text: in the HYPERLINK case the apostrophe sits inside the
  // outer quotes, and each inner quote is doubled.
  const std::vector<Cas> cas = {
      {"Léa", true, "Léa"},
      {"", true, ""},
      {"Dupont, Léa", true, "\"Dupont, Léa\""},
      {"dit \"oui\"", true, "\"dit \"\"oui\"\"\""},
      {"deux\nlignes", true, "\"deux\nlignes\""},
      {"retour\r", true, "\"retour\r\""},
      {"=1+1", true, "'=1+1"},
      {"+33 6", true, "'+33 6"},
      {"-Léa", true, "'-Léa"},
      {"@SOMME(A1)", true, "'@SOMME(A1)"},
      {"\tcache", true, "'\tcache"},
      {"=HYPERLINK(\"x\",\"y\")", true, "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\""},
      {"a=b", true, "a=b"},
      {"-30", false, "-30"},
  };
  for (const Cas& c : cas) EXPECT_EQ(cellule_csv(c.texte, c.libre), c.attendu) << c.texte;
}

TEST(ExportCsv, OneRowPerExerciseAfterTheHeader) {
  SerieEnregistree objets = essai::serie_objets();
  objets.eleve = "=cmd|' /C calc'!A0";
  const std::string csv = export_csv({essai::serie_mains(7), objets});
  const std::string entete = "date,eleve,mode,niveau,exercice,cible,juste,temps_ms,nature,angle\r\n";
  EXPECT_EQ(csv.substr(0, entete.size()), entete);
  std::size_t lignes = 0;
  // Each row ends in CR LF, the last one too: the header and two series of ten exercises give 21.
  for (std::size_t i = csv.find("\r\n"); i != std::string::npos; i = csv.find("\r\n", i + 2)) ++lignes;
  EXPECT_EQ(lignes, 21u);
  // Exercises are numbered from 1, so row 10 is i = 9: 1000 + 900 ms, and wrong since only the
  // first 7 are right. An objects row leaves its last two cells empty.
  for (const std::string attendue : {
           "2026-12-15T09:31:07+01:00,Léa,mains,5,1,gauche,1,1000,paume,0\r\n",
           "2026-12-15T09:31:07+01:00,Léa,mains,5,10,droite,0,1900,dos,90\r\n",
           "2026-12-14T14:00:00+01:00,'=cmd|' /C calc'!A0,objets,1,1,droite,1,800,,\r\n"})
    EXPECT_NE(csv.find(attendue), std::string::npos) << attendue;
}

TEST(ExportCsv, NoHistoryGivesTheHeaderAlone) {
  EXPECT_EQ(export_csv({}), "date,eleve,mode,niveau,exercice,cible,juste,temps_ms,nature,angle\r\n");
}

}  // namespace
}  // namespace pimola
