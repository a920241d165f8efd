// Properties the whole text table must keep, whatever a translator changes.
#include "texts/texts.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace pimola {
namespace {

std::size_t compte(std::string_view texte, std::string_view motif) {
  std::size_t n = 0;
  for (auto pos = texte.find(motif); pos != std::string_view::npos; pos = texte.find(motif, pos + 1)) ++n;
  return n;
}


TEST(TableTextes, LesHuitLanguesDansLOrdreDuMenu) {
  const std::vector<std::string_view> attendu = {"fr", "en", "es", "de", "it", "nl", "oc", "co"};
  for (std::size_t i = 0; i < NB_LANGUES; ++i) {
    EXPECT_EQ(LANGUE_NOMS[i].first, attendu[i]);
    EXPECT_EQ(TRANSLATIONS[i].first, attendu[i]) << "the text table follows the drop-down order";
    EXPECT_FALSE(LANGUE_NOMS[i].second.empty());
  }
  EXPECT_EQ(LANGUE_NOMS[0].second, "Français");
  EXPECT_EQ(LANGUE_NOMS[7].second, "Corsu");
}


// The keys are what the game asks for, some composed at run time
// ("consigne_" + side [+ "_image"], "niveau_desc_" + level): every language
// holds all of them, spelled exactly so, in the same order.
TEST(TableTextes, MemesClesDansLeMemeOrdrePartout) {
  const std::vector<std::string_view> attendues = {
      "title", "consigne_gauche", "consigne_droite", "consigne_gauche_image",
      "consigne_droite_image", "bravo", "erreur", "exercice_score", "fin_titre", "fin_score",
      "rejouer", "menu_dossier_images", "menu_position_aleatoire", "menu_langue", "menu_mode",
      "mode_mains", "mode_objets", "astuce_echap", "menu_niveau", "niveau_desc_1",
      "niveau_desc_2", "niveau_desc_3", "niveau_desc_4", "aucune_image", "menu_voix",
      "nom_image", "menu_configuration", "a_propos", "niveau_desc_5", "niveau_desc_6",
      // The results window.
      "resultats", "resultats_tout_le_monde", "resultats_eleve", "resultats_vide_titre",
      "resultats_vide_texte", "resultats_non_enregistres", "resultats_series",
      "resultats_score_moyen", "resultats_temps_moyen", "resultats_gauche", "resultats_droite",
      "resultats_paume", "resultats_dos", "resultats_graphique_score", "resultats_graphique_temps",
      "resultats_graphique_angle", "resultats_recentes", "resultats_exporter",
      "resultats_export_echec", "resultats_axe_series",
      // No voice for the language.
      "voix_indisponible",
      // The recording window.
      "menu_enregistrer_voix", "enregistrer_titre", "enregistrer_aide", "enregistrer", "arreter",
      "ecouter", "supprimer", "enregistrer_erreur_micro", "enregistrer_erreur_silence",
      "enregistrer_erreur_ecriture",
      // A setting the school locked.
      "regle_etablissement",
      // Pupils by name.
      "menu_eleve", "eleve_ajouter", "eleve_nouveau", "eleve_nom", "eleve_ajouter_bouton", "annuler",
      "eleve_retirer", "eleve_retirer_question", "eleve_retirer_detail", "eleve_retirer_bouton"};

  ASSERT_EQ(attendues.size(), NB_CLES);
  for (const auto& [code, table] : TRANSLATIONS) {
    for (std::size_t i = 0; i < NB_CLES; ++i) {
      EXPECT_EQ(table[i].first, attendues[i]) << code << " key #" << i;
    }
  }
}


TEST(TableTextes, TextesNonVidesEtSansEspaceInsecable) {
  for (const auto& [code, table] : TRANSLATIONS) {
    for (const auto& [cle, texte] : table) {
      SCOPED_TRACE(std::string(code) + "/" + std::string(cle));
      EXPECT_FALSE(texte.empty());
      EXPECT_TRUE(g_utf8_validate(texte.data(), static_cast<gssize>(texte.size()), nullptr));
      EXPECT_EQ(compte(texte, "\u00a0"), 0u);
      EXPECT_EQ(compte(texte, "\u202f"), 0u);
      EXPECT_EQ(compte(texte, "\u2009"), 0u);
      EXPECT_EQ(compte(texte, "\\"), 0u);
      EXPECT_EQ(compte(texte, "..."), 0u) << "the ellipsis is one character";
      EXPECT_NE(texte.front(), ' ');
      EXPECT_NE(texte.back(), ' ');
    }
  }
}


// Each special character and placeholder occurs once, in its own keys only,
// in every language.
TEST(TableTextes, CaracteresSpeciauxASaPlace) {
  struct Cas { std::string_view motif; std::set<std::string_view> cles; };
  const std::vector<Cas> cas = {
      {"\u2014", {"exercice_score"}}, {"\u2026", {"menu_dossier_images", "resultats_exporter", "menu_enregistrer_voix",
                              "eleve_ajouter", "eleve_retirer"}},
      {"\u25b8", {"aucune_image"}},   {"\n", {"aucune_image"}},
      {"{n}", {"exercice_score", "nom_image"}},    {"{s}", {"exercice_score", "fin_score"}},
  };
  for (const auto& [code, table] : TRANSLATIONS) {
    for (const auto& [cle, texte] : table) {
      for (const Cas& c : cas) {
        EXPECT_EQ(compte(texte, c.motif), c.cles.contains(cle) ? 1u : 0u)
            << code << "/" << cle << " [" << c.motif << "]";
      }
      EXPECT_EQ(compte(texte, "{"), compte(texte, "{n}") + compte(texte, "{s}")) << code << "/" << cle;
    }
  }
}


TEST(TableTextes, FormesCommunesAToutesLesLangues) {
  for (const auto& [code, table] : TRANSLATIONS) {
    SCOPED_TRACE(std::string(code));
    EXPECT_EQ(texte(code, "title"), "Pimola");
    EXPECT_TRUE(texte(code, "menu_dossier_images").ends_with("\u2026"));
    EXPECT_NE(texte(code, "exercice_score").find("{n}/10 \u2014 "), std::string::npos);
    EXPECT_TRUE(texte(code, "exercice_score").ends_with(" {s}/10"));
    EXPECT_TRUE(texte(code, "fin_score").ends_with(" {s} / 10"));
    const std::string aucune = texte(code, "aucune_image");
    EXPECT_EQ(aucune.substr(aucune.find('\n') + 1, 1), "(");
    EXPECT_TRUE(aucune.ends_with(")"));
    // The menu button is named with the word the message sends the reader to.
    EXPECT_NE(aucune.find(texte(code, "menu_configuration") + " \u25b8 "), std::string::npos);
    EXPECT_TRUE(texte(code, "a_propos").ends_with(" Pimola"));
    // The menu entry opens the window of the same name.
    EXPECT_EQ(texte(code, "menu_enregistrer_voix"), texte(code, "enregistrer_titre") + "\u2026");
  }
}


// The results window's title is also the menu's button, named in each language.
TEST(TableTextes, ResultatsDansChaqueLangue) {
  const std::vector<std::pair<std::string_view, std::string_view>> attendus = {
      {"fr", "Résultats"}, {"en", "Results"},    {"es", "Resultados"}, {"de", "Ergebnisse"},
      {"it", "Risultati"}, {"nl", "Resultaten"}, {"oc", "Resultats"},  {"co", "Risultati"}};
  for (const auto& [code, titre] : attendus) {
    EXPECT_EQ(texte(code, "resultats"), titre) << code;
    EXPECT_TRUE(texte(code, "resultats_exporter").ends_with("\u2026")) << code;
  }
  EXPECT_EQ(texte("fr", "resultats_exporter"), "Exporter\u2026");
}


// The menu's row is named in each language, as the results window's choice
// of pupil is; its two buttons open a dialog, so their names end with "…".
TEST(TableTextes, EleveDansChaqueLangue) {
  const std::vector<std::pair<std::string_view, std::string_view>> attendus = {
      {"fr", "Élève"},   {"en", "Pupil"},    {"es", "Alumno"},  {"de", "Schüler"},
      {"it", "Alunno"},  {"nl", "Leerling"}, {"oc", "Escolan"}, {"co", "Sculare"}};
  for (const auto& [code, nom] : attendus) {
    EXPECT_EQ(texte(code, "menu_eleve"), nom) << code;
    EXPECT_EQ(texte(code, "resultats_eleve"), nom) << code;
    EXPECT_TRUE(texte(code, "eleve_ajouter").ends_with("\u2026")) << code;
    EXPECT_TRUE(texte(code, "eleve_retirer").ends_with("\u2026")) << code;
  }
}


// French, Occitan and Corsican put a space before "!" and ":", the others
// none; that space is the ordinary one checked above.
TEST(TableTextes, EspaceAvantPonctuationSelonLaLangue) {
  for (const auto& [code, table] : TRANSLATIONS) {
    const bool avec_espace = code == "fr" || code == "oc" || code == "co";
    const std::string bravo = texte(code, "bravo");
    const std::string score = texte(code, "fin_score");
    EXPECT_EQ(bravo.ends_with(" !"), avec_espace) << code << ": " << bravo;
    EXPECT_EQ(score.find(" :") != std::string::npos, avec_espace) << code << ": " << score;
  }
}

}  // namespace
}  // namespace pimola
