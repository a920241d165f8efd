// The game leaves one record in the results at the end of every series played
// to its tenth answer, and opens the results window from its menu.
#include <chrono>
#include <fstream>

#include "app/pimola-results-window-private.hpp"
#include "results/fichier_resultats.hpp"
#include "tests/app/fixture_fenetre.hpp"

using namespace pimola;
using namespace pimola::essai;

namespace {

// Plays whole series through the game window and then reads the results file to see what was
// recorded. The configuration has to be set before ouvre; joue_serie or single answers then carry
// the series to its end, and lit_resultats parses the file. Tests that loop over cases delete the
// file first and close the window at the end of each turn, so that every case starts from nothing.
// The helpers also find open results windows, which TearDown closes before the base fixture cleans
// up the game.
class ResultatsJeu : public FixtureFenetre {
protected:
  // Counts raw lines, whether or not they parse. A file that does not exist gives 0, since the
  // first getline fails.
  std::size_t nb_lignes() {
    std::ifstream fichier(chemins.resultats_file);
    std::size_t n = 0;
    for (std::string ligne; std::getline(fichier, ligne);) ++n;
    return n;
  }
  // The results windows open over the game.
  std::vector<GtkWindow*> fenetres_resultats() {
    std::vector<GtkWindow*> trouvees;
    // The list belongs to the caller and is freed on return, but the windows in it are only
    // borrowed. Hidden results windows are passed over.
    g_autoptr(GList) fenetres = gtk_window_list_toplevels();
    for (GList* l = fenetres; l; l = l->next)
      if (PIMOLA_IS_RESULTS_WINDOW(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data)))
        trouvees.push_back(GTK_WINDOW(l->data));
    return trouvees;
  }
  void TearDown() override {
    for (GtkWindow* w : fenetres_resultats()) gtk_window_destroy(w);
    FixtureFenetre::TearDown();
  }
};

}  // namespace

TEST_F(ResultatsJeu, TenAnswersAppendOneWholeRecord) {
  struct Cas {
    const char* mode;
    int niveau;
    int justes;
  };
  for (const Cas& cas : {Cas{"mains", 5, 7}, Cas{"mains", 2, 10}, Cas{"objets", 1, 3}}) {
    SCOPED_TRACE(std::string(cas.mode) + " " + std::to_string(cas.niveau));
    std::filesystem::remove(chemins.resultats_file);
    config["mode"] = cas.mode;
    config["niveau"] = cas.niveau;
    // No answer can have taken longer than the window has been open.
    const auto avant = std::chrono::steady_clock::now();
    ouvre();
    joue_serie(fenetre, cas.justes);
    const auto duree_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - avant).count();
    // The raw count comes before parsing, so a record that was never written is told apart from
    // one that cannot be read.
    ASSERT_EQ(nb_lignes(), 1u);
    const auto series = lit_resultats(chemins);
    ASSERT_EQ(series.size(), 1u) << "the line is not a well-formed record";
    const auto& serie = series[0];
    const bool objets = std::string_view(cas.mode) == "objets";
    EXPECT_EQ(serie.mode, objets ? ModeSerie::objets : ModeSerie::mains);
    EXPECT_EQ(serie.niveau, cas.niveau);
    EXPECT_EQ(serie.score, cas.justes);
    EXPECT_FALSE(serie.eleve);
    // Compared as text: stamps of one format and one offset sort in time order.
    EXPECT_LE(serie.debut, serie.fin);
    for (int i = 0; i < EXERCICES_PAR_SERIE; ++i) {
      const auto& e = serie.exercices[i];
      // The right answers come first in the series, so with 7 right the exercises at index 0 to 6
      // are right and 7 to 9 are wrong.
      EXPECT_EQ(e.juste, i < cas.justes) << i;
      EXPECT_GE(e.temps_ms, 0) << i;
      EXPECT_LE(e.temps_ms, duree_ms) << i;
      EXPECT_EQ(e.angle.has_value(), !objets) << i;
      if (e.angle) {
        EXPECT_TRUE(*e.angle >= 0 && *e.angle < 360) << i;
        // Level 5 only turns by quarter turns, while level 2 may give any whole degree from 0 to
        // 359.
        if (cas.niveau == 5) {
          EXPECT_EQ(*e.angle % 90, 0) << i;
        }
      }
      if (objets) {
        EXPECT_FALSE(e.nature) << i;
      }
    }
    // The end screen waits; nothing more is written.
    EXPECT_FALSE(repond_vite(fenetre, true));
    EXPECT_EQ(nb_lignes(), 1u);
    // The next turn opens its own window, and a pointer left on a closed one would be stale if the
    // test ended early.
    ferme_fenetre(fenetre);
    fenetre = nullptr;
  }
}

TEST_F(ResultatsJeu, TheTargetsHandIsRecorded) {
  config["niveau"] = 6;
  ouvre();
  std::vector<std::pair<Cote, int>> montres;
  for (int i = 0; i < NB_EXERCICES; ++i) {
    const PlanMains& plan = *etat().serie.plan_mains();
    // Copied before answering, because moving on replaces the plan that this reference looks at.
    montres.emplace_back(plan.cible, plan.angle_cible());
    repond_vite(fenetre, true);
    avance_maintenant(fenetre);
  }
  const auto series = lit_resultats(chemins);
  ASSERT_EQ(series.size(), 1u);
  for (int i = 0; i < NB_EXERCICES; ++i) {
    EXPECT_EQ(series[0].exercices[i].cible, montres[i].first) << i;
    EXPECT_EQ(series[0].exercices[i].angle, montres[i].second) << i;
  }
}

TEST_F(ResultatsJeu, ASeriesLeftBeforeItsTenthAnswerIsNotRecorded) {
  struct Cas {
    const char* nom;
    std::function<void(PimolaWindow*)> quitte;
  };
  const Cas cas[] = {
      {"play again", [](PimolaWindow* f) { active_action(f, "replay"); }},
      {"other mode", [](PimolaWindow* f) { active_action(f, "mode", g_variant_new_string("objets")); }},
      {"other level", [](PimolaWindow* f) { active_action(f, "level", g_variant_new_int32(3)); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::filesystem::remove(chemins.resultats_file);
    ouvre();
    // Nine answers leave the series one short of a record.
    for (int i = 0; i < 9; ++i) {
      ASSERT_TRUE(repond_vite(fenetre, true));
      avance_maintenant(fenetre);
    }
    c.quitte(fenetre);
    ASSERT_TRUE(attend_images(fenetre));
    // Each way of leaving must start again at exercise 1. The answer that follows would be the
    // tenth if the earlier nine were still counted, and a file would then appear.
    ASSERT_EQ(etat().serie.exercice_n(), 1);
    ASSERT_TRUE(repond_vite(fenetre, true));
    avance_maintenant(fenetre);
    EXPECT_FALSE(std::filesystem::exists(chemins.resultats_file));
    // The new series is recorded whole once it ends.
    joue_serie(fenetre, 10);
    ASSERT_EQ(lit_resultats(chemins).size(), 1u);
    ferme_fenetre(fenetre);
    fenetre = nullptr;
  }
}

TEST_F(ResultatsJeu, TheRecordCarriesThePupilChosen) {
  config["eleves"] = Json::array({"Léa", "Tom"});
  // Tom is second in the list, so recording the first pupil instead of the chosen one would fail.
  config["eleve"] = "Tom";
  ouvre();
  joue_serie(fenetre, 4);
  const auto series = lit_resultats(chemins);
  ASSERT_EQ(series.size(), 1u);
  EXPECT_EQ(series[0].eleve, std::optional<std::string>("Tom"));
}

TEST_F(ResultatsJeu, AnUnwritableResultsFilePlaysOnAndIsToldOnce) {
  std::filesystem::create_directories(chemins.resultats_file);  // a folder where the file goes
  ouvre();
  joue_serie(fenetre, 6);
  // The failed write shows only in the flag: the end screen still offers to play again, and the
  // next series starts normally.
  EXPECT_TRUE(visible(GTK_WIDGET(fenetre->_bouton_rejouer)));
  EXPECT_TRUE(etat().echec_enregistrement);
  ASSERT_TRUE(active_action(fenetre, "replay"));
  ASSERT_TRUE(attend_images(fenetre));
  EXPECT_EQ(etat().serie.exercice_n(), 1);
  // The first results window must show the message and the second must not, as the failure is told
  // only once.
  for (int fois = 0; fois < 2; ++fois) {
    ASSERT_TRUE(active_action(fenetre, "results"));
    const auto ouvertes = fenetres_resultats();
    ASSERT_EQ(ouvertes.size(), 1u);
    auto* resultats = PIMOLA_RESULTS_WINDOW(ouvertes[0]);
    EXPECT_EQ(gtk_window_get_transient_for(ouvertes[0]), GTK_WINDOW(fenetre));
    // The message is checked only after loading has ended. Building a std::string compares the
    // page names by content instead of by pointer.
    ASSERT_TRUE(itere_jusqu_a([&] { return gtk_stack_get_visible_child_name(resultats->_pile) != std::string("chargement"); }));
    EXPECT_EQ(gtk_widget_get_visible(GTK_WIDGET(resultats->_message)), fois == 0) << fois;
    gtk_window_destroy(ouvertes[0]);
    // Waits until the window is really gone, otherwise the next turn could count it as well.
    ASSERT_TRUE(itere_jusqu_a([&] { return fenetres_resultats().empty(); }));
  }
  EXPECT_FALSE(etat().echec_enregistrement);
}

TEST_F(ResultatsJeu, TheResultsActionOpensOneWindowAtATime) {
  ouvre();
  ouvre_menu();
  // The menu is dereferenced below, so it is opened first and its presence asserted.
  ASSERT_TRUE(fenetre->_menu);
  EXPECT_STREQ(gtk_button_get_label(fenetre->_menu->resultats), "Résultats");
  EXPECT_STREQ(gtk_actionable_get_action_name(GTK_ACTIONABLE(fenetre->_menu->resultats)), "win.results");
  ASSERT_TRUE(active_action(fenetre, "results"));
  // The second activation must succeed too, yet leave a single window.
  ASSERT_TRUE(active_action(fenetre, "results"));
  EXPECT_EQ(fenetres_resultats().size(), 1u);
}
