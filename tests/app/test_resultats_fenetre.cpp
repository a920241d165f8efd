// The results window with real widgets: empty state, history, the pupil
// filter, Escape, the CSV export and the message when results cannot be saved.
#include <gtest/gtest.h>

#include "app/pimola-results-window-private.hpp"
#include "results/export_csv.hpp"
#include "results/fichier_resultats.hpp"
#include "tests/app/historique_essai.hpp"
#include "tests/app/outils_fenetre.hpp"

namespace pimola::essai {
namespace {

// Runs the results window on a history written into a temporary home, then reads its widgets as a
// user would see them. A test writes its series and sets options first, because the window
// receives them when ouvre creates it; ouvre then runs the main loop until the history has been
// read. The fenetre pointer is shared with TearDown, which destroys whatever it still points to,
// so a test whose window is already gone must set it back to null. Two tests at the end need no
// window and check tick steps and number formats.
class FenetreResultats : public ::testing::Test {
protected:
  void SetUp() override {
    application();
    options.chemins = CheminsUtilisateur::depuis_home(home.chemin());
  }

  // Pending main-loop work runs here, while the temporary folder and the options still exist,
  // rather than after they have been destroyed.
  void TearDown() override {
    if (fenetre) gtk_window_destroy(GTK_WINDOW(fenetre));
    itere_en_attente();
  }

  // A failed write ends this helper only; the calling test is marked as failed but goes on.
  void ecrit_historique(const std::vector<SerieEnregistree>& series) {
    for (const SerieEnregistree& s : series) ASSERT_TRUE(ajoute_resultat(options.chemins, s));
  }

  // The history is read while the main loop runs, so a test that looked straight after creation
  // would find the loading page. The wait therefore needs both a mapped window and a finished
  // read. Calling this again overwrites fenetre, so the earlier window has to be destroyed first.
  PimolaResultsWindow* ouvre() {
    fenetre = pimola_results_window_new(nullptr, options);
    gtk_window_present(GTK_WINDOW(fenetre));
    EXPECT_TRUE(itere_jusqu_a([&] { return gtk_widget_get_mapped(GTK_WIDGET(fenetre)) && fenetre->etat->lu; }));
    return fenetre;
  }

  std::string page() { return gtk_stack_get_visible_child_name(fenetre->_pile); }

  // The value shown at the right of a summary or series row.
  static std::string valeur(GtkWidget* rangee) {
    std::string texte;
    // The value is recognised by its style class. If no label has it the text stays empty, and the
    // caller's comparison fails.
    for (GtkWidget* w : descendants(rangee))
      if (GTK_IS_LABEL(w) && gtk_widget_has_css_class(w, "title-4")) texte = gtk_label_get_text(GTK_LABEL(w));
    return texte;
  }

  // Walks depth first: each child comes before its own descendants, and those before the next
  // sibling. The parent itself is not in the list.
  static std::vector<GtkWidget*> descendants(GtkWidget* parent) {
    std::vector<GtkWidget*> tous;
    for (GtkWidget* w : enfants(parent)) {
      tous.push_back(w);
      for (GtkWidget* d : descendants(w)) tous.push_back(d);
    }
    return tous;
  }

  std::vector<GtkWidget*> rangees(GtkListBox* liste) { return enfants(GTK_WIDGET(liste)); }

  // The row's title as it shows on screen.
  std::string titre_de(GtkWidget* rangee) {
    // This is the title as it was set, possibly with markup. The label holding the same raw string
    // is looked up, and its displayed text is returned, in which entities such as &amp; have
    // become plain characters.
    const std::string balise = adw_preferences_row_get_title(ADW_PREFERENCES_ROW(rangee));
    for (GtkWidget* w : descendants(rangee)) {
      if (!GTK_IS_LABEL(w)) continue;
      if (std::string(gtk_label_get_label(GTK_LABEL(w))) == balise) return gtk_label_get_text(GTK_LABEL(w));
    }
    return "";
  }

  DossierTemporaire home{"pimola-resultats-fenetre"};
  OptionsResultats options;
  PimolaResultsWindow* fenetre = nullptr;
};

TEST_F(FenetreResultats, NoFileShowsTheEmptyState) {
  ouvre();
  EXPECT_EQ(page(), "vide");
  EXPECT_FALSE(gtk_widget_get_sensitive(GTK_WIDGET(fenetre->_exporter)));
  EXPECT_STREQ(adw_status_page_get_title(fenetre->_vide), "Aucun résultat pour l'instant");
  EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(fenetre->_message)));
}

TEST_F(FenetreResultats, HistoryShowsItsCountAndRecentSeries) {
  const std::vector<SerieEnregistree> historique = historique_realiste();
  ecrit_historique(historique);
  ouvre();
  EXPECT_EQ(page(), "historique");
  const auto resume = rangees(fenetre->_resume);
  ASSERT_GE(resume.size(), 3u);
  EXPECT_EQ(titre_de(resume[0]), "Séries jouées");
  EXPECT_EQ(valeur(resume[0]), std::to_string(historique.size()));
  const auto recentes = rangees(fenetre->_recentes);
  // The list is cut to SERIES_RECENTES, so the history used here must hold at least that many
  // series.
  ASSERT_EQ(recentes.size(), SERIES_RECENTES);
  // The list and the chart run in opposite directions: the latest series is the first row, but the
  // last value of the chart.
  const SerieEnregistree& derniere = historique.back();
  EXPECT_EQ(valeur(recentes[0]), std::to_string(derniere.score) + "/10");
  // Cuts date and time out of the ISO stamp: 2026-12-15T09:31:07+01:00 would show as "2026-12-15
  // 09:31".
  EXPECT_EQ(titre_de(recentes[0]), derniere.debut.substr(0, 10) + " " + derniere.debut.substr(11, 5) +
                                       " \u00b7 " + *derniere.eleve);
  const DonneesGraphique& score = pimola_chart_get_donnees(fenetre->_graphique_score);
  ASSERT_EQ(score.valeurs.size(), SERIES_RECENTES);
  EXPECT_EQ(score.valeurs.back(), derniere.score);
  EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(fenetre->_graphique_angle)));
}

TEST_F(FenetreResultats, ChoosingAPupilChangesTheSummary) {
  const std::vector<SerieEnregistree> historique = historique_realiste();
  ecrit_historique(historique);
  ouvre();
  const auto noms = eleves_presents(historique);
  // The order is asserted because the choices below go by position: 0 is everybody, then the names
  // in this order from 1.
  ASSERT_EQ(noms, (std::vector<std::string>{"Inès", "Léa", "Tom"}));
  gtk_drop_down_set_selected(fenetre->_choix_eleve, 1);  // Inès
  const std::size_t ines = series_de(historique, std::string("Inès")).size();
  EXPECT_EQ(valeur(rangees(fenetre->_resume)[0]), std::to_string(ines));
  // Holds as long as this pupil has no more series than the recent list can show.
  EXPECT_EQ(rangees(fenetre->_recentes).size(), ines);
  for (GtkWidget* r : rangees(fenetre->_recentes)) EXPECT_TRUE(titre_de(r).ends_with("Inès"));
  gtk_drop_down_set_selected(fenetre->_choix_eleve, 0);  // everybody
  EXPECT_EQ(valeur(rangees(fenetre->_resume)[0]), std::to_string(historique.size()));
}

TEST_F(FenetreResultats, CurrentPupilIsShownFirstEvenWithoutSeries) {
  ecrit_historique(historique_realiste());
  options.eleve = "Tom";
  ouvre();
  // Everybody, Inès and Léa take positions 0 to 2, so Tom is at 3.
  EXPECT_EQ(gtk_drop_down_get_selected(fenetre->_choix_eleve), 3u);
  EXPECT_EQ(fenetre->etat->choix, "Tom");
  // TearDown only knows the latest window, so the first must go before ouvre replaces the pointer.
  gtk_window_destroy(GTK_WINDOW(fenetre));
  // Zoé has no series in the history. She must stay chosen and get the empty page, although other
  // pupils have results.
  options.eleve = "Zoé";
  ouvre();
  EXPECT_EQ(fenetre->etat->choix, "Zoé");
  EXPECT_EQ(page(), "vide");
}

// A name is shown as it is written, never read as markup.
TEST_F(FenetreResultats, NamesWithMarkupCharactersShowAsWritten) {
  std::vector<SerieEnregistree> historique = historique_realiste();
  // The last series is changed because it is the one shown in the first recent row.
  historique.back().eleve = "Zoé & <b>Max</b>";
  ecrit_historique(historique);
  ouvre();
  const auto recentes = rangees(fenetre->_recentes);
  ASSERT_FALSE(recentes.empty());
  EXPECT_TRUE(titre_de(recentes[0]).ends_with(" \u00b7 Zoé & <b>Max</b>")) << titre_de(recentes[0]);
}

TEST_F(FenetreResultats, NoAngleChartWithoutTurnedPictures) {
  std::vector<SerieEnregistree> droites = historique_realiste();
  // Angles are set to zero, not removed: an angle is still recorded, but no picture is turned, and
  // that must be enough to hide the chart.
  for (SerieEnregistree& s : droites)
    for (ExerciceEnregistre& e : s.exercices)
      if (e.angle) e.angle = 0;
  ecrit_historique(droites);
  ouvre();
  EXPECT_EQ(page(), "historique");
  EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(fenetre->_graphique_angle)));
}

// Closed while its history is still being read: the reading's end finds no
// window to fill, and the window is freed.
TEST_F(FenetreResultats, ClosedBeforeTheHistoryIsRead) {
  ecrit_historique(historique_realiste());
  // Created directly because ouvre would wait for the read. The main loop does not run between
  // here and the destruction, so the window is still loading when it closes.
  fenetre = pimola_results_window_new(nullptr, options);
  EXPECT_EQ(page(), "chargement");
  EXPECT_FALSE(pimola_results_window_exporte(fenetre, home / "tot.csv"));
  bool libre = false;
  // The flag is set when the window object is disposed of, which needs its last reference to be
  // gone. A reference kept by the unfinished read would leave it false.
  g_object_weak_ref(G_OBJECT(fenetre), +[](gpointer f, GObject*) { *static_cast<bool*>(f) = true; }, &libre);
  gtk_window_destroy(GTK_WINDOW(fenetre));
  fenetre = nullptr;
  EXPECT_TRUE(itere_jusqu_a([&] { return libre; }));
  EXPECT_FALSE(std::filesystem::exists(home / "tot.csv"));
}

// Escape is bound to closing the window among the window's own shortcuts.
TEST_F(FenetreResultats, EscapeCloses) {
  ouvre();
  bool ferme = false;
  g_signal_connect_swapped(fenetre, "destroy", G_CALLBACK(+[](bool* f) { *f = true; }), &ferme);
  // No key press is simulated. The test looks through the window's shortcut controllers for a
  // trigger equal to Escape without modifiers and activates its action itself.
  g_autoptr(GListModel) controleurs = gtk_widget_observe_controllers(GTK_WIDGET(fenetre));
  g_autoptr(GtkShortcutTrigger) echap = gtk_keyval_trigger_new(GDK_KEY_Escape, GdkModifierType(0));
  bool trouve = false;
  for (guint i = 0; i < g_list_model_get_n_items(controleurs) && !trouve; ++i) {
    // Each item fetched from a list model is a new reference; g_autoptr drops it at the end of
    // every turn, also when continue is taken.
    g_autoptr(GObject) c = G_OBJECT(g_list_model_get_item(controleurs, i));
    if (!GTK_IS_SHORTCUT_CONTROLLER(c)) continue;
    for (guint j = 0; j < g_list_model_get_n_items(G_LIST_MODEL(c)) && !trouve; ++j) {
      g_autoptr(GtkShortcut) raccourci = GTK_SHORTCUT(g_list_model_get_item(G_LIST_MODEL(c), j));
      if (!gtk_shortcut_trigger_equal(gtk_shortcut_get_trigger(raccourci), echap)) continue;
      // Takes the result of the activation, so finding an Escape shortcut whose action does not
      // run is not enough to pass.
      trouve = gtk_shortcut_action_activate(gtk_shortcut_get_action(raccourci), GTK_SHORTCUT_ACTION_EXCLUSIVE,
                                            GTK_WIDGET(fenetre), gtk_shortcut_get_arguments(raccourci));
    }
  }
  // Released before the wait, so that the test does not hold on to the controller list while the
  // window closes.
  g_clear_object(&controleurs);
  ASSERT_TRUE(trouve);
  EXPECT_TRUE(itere_jusqu_a([&] { return ferme; }));
  fenetre = nullptr;
}

TEST_F(FenetreResultats, ExportWritesTheCsvOfThePupilShown) {
  const std::vector<SerieEnregistree> historique = historique_realiste();
  ecrit_historique(historique);
  options.eleve = "Léa";
  ouvre();
  // The export folder serves twice: first as the place for a valid file, then as a target that
  // cannot be written because it is a directory.
  const std::filesystem::path csv = home / "export/lea.csv";
  std::filesystem::create_directories(csv.parent_path());
  ASSERT_TRUE(pimola_results_window_exporte(fenetre, csv));
  EXPECT_EQ(lit_fichier(csv), export_csv(series_de(historique, std::string("Léa"))));
  EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(fenetre->_message)));
  EXPECT_FALSE(pimola_results_window_exporte(fenetre, home / "export"));
  EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(fenetre->_message)));
  EXPECT_STREQ(gtk_label_get_text(fenetre->_message), "Le fichier CSV n'a pas pu être écrit.");
}

TEST_F(FenetreResultats, SaysInItsLanguageThatResultsCannotBeSaved) {
  // A filled history makes sure that the message comes from the failure option and not from an
  // empty window.
  ecrit_historique(historique_realiste());
  options.lang = "en";
  options.echec_enregistrement = true;
  ouvre();
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(fenetre)), "Results");
  EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(fenetre->_message)));
  EXPECT_STREQ(gtk_label_get_text(fenetre->_message), "Results cannot be saved: the folder or file cannot be written.");
  EXPECT_STREQ(gtk_button_get_label(fenetre->_exporter), "Export…");
}

TEST(Graduations, RoundStepsGiveThreeToSixTicks) {
  const std::vector<std::pair<double, double>> cas = {{10, 2}, {3, 1}, {2.2, 0.5}, {1, 0.2}, {7, 2}, {0.4, 0.1}, {45, 10}};
  for (const auto& [maximum, pas] : cas) {
    EXPECT_DOUBLE_EQ(pas_des_graduations(maximum), pas) << maximum;
    // Counts the steps needed to reach the maximum, plus one tick for zero: 2.2 / 0.5 is 4.4, so 5
    // steps and 6 ticks. The small subtraction keeps a quotient that lands just above a whole
    // number from adding a tick.
    const double ticks = std::ceil(maximum / pas - 1e-9) + 1;
    EXPECT_GE(ticks, 3) << maximum;
    EXPECT_LE(ticks, 6) << maximum;
  }
}

TEST(NombresAffiches, DecimalSeparatorAndPercentFollowTheLanguage) {
  EXPECT_EQ(nombre_texte("fr", 7.44, 1), "7,4");
  EXPECT_EQ(nombre_texte("en", 7.45, 1), "7.5");
  EXPECT_EQ(nombre_texte("de", 1834.0 / 1000, 1), "1,8");
  // French puts a space before the percent sign and English does not. Shares are rounded, not cut:
  // 0.857 gives 86.
  EXPECT_EQ(pourcentage_texte("fr", 0.854), "85 %");
  EXPECT_EQ(pourcentage_texte("en", 0.857), "86%");
}

}  // namespace
}  // namespace pimola::essai
