// A change of language relabels every visible text in place and keeps the
// state of the series, whichever state it is in.
#include <functional>

#include "tests/app/fixture_fenetre.hpp"
#include "tests/app/outils_menu.hpp"

using namespace pimola;
using namespace pimola::essai;

using Langue = FixtureFenetre;

namespace {

std::string en(std::string_view cle) { return texte("en", cle); }

// A situation of the series a language switch may find: how to bring the
// window there, and what its two lines then say in English.
struct Situation {
  const char* nom;
  const char* mode;
  bool vide;                                  // a pictures folder without pictures
  std::function<void(PimolaWindow*)> amene;   // brings the series to the state
  std::function<std::string(EtatFenetre&)> entete;
  std::function<std::string(EtatFenetre&)> consigne;
  const char* classe;                         // feedback class kept, or none
};

std::string score_en(EtatFenetre& e) {
  return texte("en", "exercice_score", {std::min(e.serie.exercice_n(), 10), e.serie.score()});
}

const Situation SITUATIONS[] = {
    {"asking", "mains", false, [](PimolaWindow*) {}, score_en,
     [](EtatFenetre& e) { return en(cle_instruction(*e.serie.cible(), false)); }, nullptr},
    {"asking objects", "objets", false, [](PimolaWindow*) {}, score_en,
     [](EtatFenetre& e) { return en(cle_instruction(*e.serie.cible(), true)); }, nullptr},
    {"answered", "mains", false, [](PimolaWindow* f) { repond_vite(f, true); }, score_en,
     [](EtatFenetre&) { return en("bravo"); }, "consigne-bravo"},
    {"answered wrongly", "objets", false, [](PimolaWindow* f) { repond_vite(f, false); },
     score_en, [](EtatFenetre&) { return en("erreur"); }, "consigne-erreur"},
    {"no pictures", "mains", true, [](PimolaWindow*) {}, score_en,
     [](EtatFenetre&) { return en("aucune_image"); }, nullptr},
    {"end screen", "mains", false, [](PimolaWindow* f) { joue_serie(f, 6); },
     [](EtatFenetre&) { return en("fin_titre"); },
     [](EtatFenetre&) { return texte("en", "fin_score", {std::nullopt, 6}); }, nullptr},
};

}  // namespace

TEST_F(Langue, ASwitchRelabelsWhatIsOnShowAndKeepsTheState) {
  for (const Situation& cas : SITUATIONS) {
    SCOPED_TRACE(cas.nom);
    config["mode"] = cas.mode;
    config["images_dir"] = (cas.vide ? home.chemin() / "vide" : images_dir).string();
    ouvre();
    cas.amene(fenetre);
    const int exercice = etat().serie.exercice_n(), score = etat().serie.score();
    const auto cible = etat().serie.cible();
    const bool en_attente = etat().source_enchainement != 0;
    ouvre_menu();

    gtk_drop_down_set_selected(controles_menu(fenetre).langue, 1);  // English
    itere_en_attente();

    EXPECT_EQ(config_ecrite()["language"], "en");
    EXPECT_EQ(etat().lang, "en");
    EXPECT_EQ(entete(), cas.entete(etat()));
    EXPECT_EQ(consigne(), cas.consigne(etat()));
    for (const char* classe : {"consigne-bravo", "consigne-erreur"})
      EXPECT_EQ(a_classe(GTK_WIDGET(fenetre->_label_consigne), classe),
                cas.classe && std::string(cas.classe) == classe);
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(fenetre)), "Pimola");
    EXPECT_EQ(gtk_button_get_label(fenetre->_bouton_rejouer), en("rejouer"));
    // The menu is rebuilt in the new language and stays open.
    const ControlesMenu m = controles_menu(fenetre);
    ASSERT_TRUE(m.langue);
    EXPECT_EQ(entree_choisie(m.langue), "English");
    EXPECT_EQ(gtk_label_get_text(m.label_mode), en("menu_mode"));
    EXPECT_EQ(gtk_label_get_text(fenetre->_menu->niveau_desc), en("niveau_desc_1"));
    EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(fenetre->_popover)));
    // The series goes on where it was.
    EXPECT_EQ(etat().serie.exercice_n(), exercice);
    EXPECT_EQ(etat().serie.score(), score);
    EXPECT_EQ(etat().serie.cible(), cible);
    EXPECT_EQ(etat().source_enchainement != 0, en_attente);
    // The next exercise, or the next series, speaks the new language too.
    if (en_attente) avance_maintenant(fenetre);
    if (etat().serie.exercice_n() > 10) {
      ASSERT_TRUE(atteignable(fenetre->_bouton_rejouer));
      ASSERT_TRUE(active(fenetre->_bouton_rejouer));
      ASSERT_TRUE(attend_images(fenetre));
    }
    if (!cas.vide) {
      EXPECT_EQ(consigne(), en(cle_instruction(*etat().serie.cible(), mode_objets(etat().config))));
    }
    ferme_fenetre(fenetre);
    fenetre = nullptr;
  }
}
