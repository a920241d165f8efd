// Looking a text up: language fallback and the "{n}" / "{s}" placeholders.
#include "texts/texts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pimola {
namespace {

TEST(Texte, LangueInconnueOuMalEcriteDonneLeFrancais) {
  EXPECT_EQ(texte("de", "bravo"), "Sehr gut!");
  for (std::string_view code : {"pt", "DE", "de ", "", "fr_FR", "english"}) {
    EXPECT_EQ(texte(code, "bravo"), "Bravo !") << "[" << code << "]";
    EXPECT_EQ(texte(code, "aucune_image"), texte("fr", "aucune_image"));
  }
}


// Every language holds every key, so changing language never shows a French
// text by fallback: each lookup gives that language's own entry.
TEST(Texte, ChaqueLangueDonneSesPropresTextes) {
  for (const auto& [code, table] : TRANSLATIONS) {
    for (const auto& [cle, propre] : table) {
      EXPECT_EQ(texte(code, cle), propre) << code << "/" << cle;
    }
  }
  EXPECT_NE(texte("en", "bravo"), texte("fr", "bravo"));
  EXPECT_EQ(texte("fr", "cle_inexistante"), "");
}


TEST(Texte, RemplacementDesValeurs) {
  struct Cas { std::string_view lang, cle; ValeursTexte valeurs; std::string attendu; };
  const std::vector<Cas> cas = {
      {"en", "exercice_score", {3, 2}, "Exercise 3/10 \u2014 Score: 2/10"},
      {"fr", "exercice_score", {10, 0}, "Exercice 10/10 \u2014 Score : 0/10"},
      {"fr", "fin_score", {std::nullopt, 10}, "Score final : 10 / 10"},
      {"co", "fin_score", {std::nullopt, 7}, "Punteghju finale : 7 / 10"},
      // A value the text does not use is ignored.
      {"de", "fin_score", {4, 9}, "Endpunktzahl: 9 / 10"},
      {"de", "bravo", {1, 1}, "Sehr gut!"},
      // Only the placeholder given is replaced.
      {"en", "exercice_score", {5, std::nullopt}, "Exercise 5/10 \u2014 Score: {s}/10"},
      // Plain decimal: no separators, no padding, whatever the size.
      {"en", "exercice_score", {1234567, -3}, "Exercise 1234567/10 \u2014 Score: -3/10"},
      {"pt", "fin_score", {std::nullopt, 5}, "Score final : 5 / 10"},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(texte(c.lang, c.cle, c.valeurs), c.attendu) << c.lang << "/" << c.cle;
  }
}


TEST(Texte, SansValeurLesAccoladesRestent) {
  EXPECT_EQ(texte("en", "exercice_score"), "Exercise {n}/10 \u2014 Score: {s}/10");
  EXPECT_EQ(texte("en", "exercice_score", ValeursTexte{}), texte("en", "exercice_score"));
}


TEST(Texte, CodesDeLangue) {
  for (const auto& [code, nom] : LANGUE_NOMS) EXPECT_TRUE(est_code_langue(code)) << code;
  for (std::string_view code : {"", "pt", "FR", "En", "fr ", " fr", "f", "fra", "français"}) {
    EXPECT_FALSE(est_code_langue(code)) << "[" << code << "]";
  }
}

}  // namespace
}  // namespace pimola
