// Who plays, in the real window: choosing a pupil through the "pupil" action
// or the menu's drop-down writes the settings, titles the window and starts
// a new series whose record carries the name; a name is added through the
// dialog and refused when the list would not take it whole; the current
// pupil is removed after a confirmation; a school's locked list of names
// greys the add and remove buttons but is still chosen from.
#include "results/fichier_resultats.hpp"
#include "tests/app/fixture_fenetre.hpp"
#include "tests/app/outils_menu.hpp"

using namespace pimola;
using namespace pimola::essai;

namespace {

G_GNUC_BEGIN_IGNORE_DEPRECATIONS

class ElevesFenetre : public FixtureFenetre {
protected:
  // The message dialog the window shows, nothing when none.
  AdwMessageDialog* dialogue() {
    GListModel* fenetres = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(fenetres); ++i) {
      g_autoptr(GObject) o = G_OBJECT(g_list_model_get_item(fenetres, i));
      if (ADW_IS_MESSAGE_DIALOG(o) && gtk_window_get_transient_for(GTK_WINDOW(o)) == GTK_WINDOW(fenetre) &&
          gtk_widget_get_visible(GTK_WIDGET(o)))
        return ADW_MESSAGE_DIALOG(o);
    }
    return nullptr;
  }

  // Asks the window for a dialog and waits until it shows.
  AdwMessageDialog* ouvre_dialogue(const char* action) {
    if (!active_action(fenetre, action)) return nullptr;
    itere_jusqu_a([&] { return dialogue() != nullptr; });
    return dialogue();
  }

  bool attend_fermeture() { return itere_jusqu_a([&] { return dialogue() == nullptr; }); }

  GtkEditable* entree(AdwMessageDialog* d) { return GTK_EDITABLE(adw_message_dialog_get_extra_child(d)); }

  void choisit(const char* nom) {
    g_action_group_change_action_state(G_ACTION_GROUP(fenetre), "pupil", g_variant_new_string(nom));
    itere_en_attente();
  }

  Json fichier() { return Json::parse(lit_fichier(chemins.config_file)); }
  std::string titre() { return gtk_window_get_title(GTK_WINDOW(fenetre)); }
  std::string etat_action() {
    g_autoptr(GVariant) etat = g_action_group_get_action_state(G_ACTION_GROUP(fenetre), "pupil");
    return g_variant_get_string(etat, nullptr);
  }
  bool permise(const char* action) { return g_action_group_get_action_enabled(G_ACTION_GROUP(fenetre), action); }
  std::vector<std::string> noms(GtkDropDown* liste) {
    std::vector<std::string> n;
    GListModel* modele = gtk_drop_down_get_model(liste);
    for (guint i = 0; i < g_list_model_get_n_items(modele); ++i) {
      g_autoptr(GtkStringObject) o = GTK_STRING_OBJECT(g_list_model_get_item(modele, i));
      n.emplace_back(gtk_string_object_get_string(o));
    }
    return n;
  }
  // One right answer in the series on show, once its pictures are back.
  void marque_un_point() {
    ASSERT_TRUE(attend_images(fenetre));
    ASSERT_TRUE(repond_vite(fenetre, true));
    avance_maintenant(fenetre);
    ASSERT_EQ(etat().serie.score(), 1);
  }
};


TEST_F(ElevesFenetre, ChoosingAPupilWritesItTitlesTheWindowAndStartsANewSeries) {
  config["eleves"] = Json::array({"Léa", "Tom"});
  ouvre();
  pimola_window_maj_titre(fenetre);
  EXPECT_EQ(titre(), "Pimola");
  const ControlesMenu m = controles_menu(fenetre);
  ASSERT_TRUE(m.eleve);
  EXPECT_EQ(noms(m.eleve), (std::vector<std::string>{"\u2014", "Léa", "Tom"}));
  EXPECT_EQ(gtk_drop_down_get_selected(m.eleve), 0u);

  marque_un_point();
  choisit("Léa");
  EXPECT_EQ(fichier().value("eleve", ""), "Léa");
  EXPECT_EQ(titre(), "Pimola \u2014 Léa");
  EXPECT_EQ(entree_choisie(m.eleve), "Léa");
  EXPECT_EQ(etat().serie.score(), 0) << "a new series";
  EXPECT_EQ(etat().serie.exercice_n(), 1);
  EXPECT_TRUE(permise("remove-pupil"));

  // The drop-down asks the action, as a person's choice does.
  marque_un_point();
  gtk_drop_down_set_selected(m.eleve, 2);
  itere_en_attente();
  EXPECT_EQ(etat_action(), "Tom");
  EXPECT_EQ(titre(), "Pimola \u2014 Tom");
  EXPECT_EQ(etat().serie.score(), 0);
  choisit_langue(fenetre, "de");
  EXPECT_EQ(titre(), "Pimola \u2014 Tom") << "the title said again keeps the name";

  // A name off the list is refused: nothing written, the pupil in force shown.
  const std::string avant = lit_fichier(chemins.config_file);
  choisit("Zoé");
  EXPECT_EQ(etat_action(), "Tom");
  EXPECT_EQ(entree_choisie(m.eleve), "Tom");
  EXPECT_EQ(lit_fichier(chemins.config_file), avant);

  // The unfinished series was dropped; the next finished one is Tom's.
  ASSERT_TRUE(attend_images(fenetre));
  joue_serie(fenetre, 7);
  const auto series = lit_resultats(chemins);
  ASSERT_EQ(series.size(), 1u);
  EXPECT_EQ(series[0].eleve, std::optional<std::string>("Tom"));

  gtk_drop_down_set_selected(m.eleve, 0);
  itere_en_attente();
  EXPECT_EQ(etat_action(), "");
  EXPECT_EQ(titre(), "Pimola");
  EXPECT_TRUE(fichier()["eleve"].is_null());
  EXPECT_FALSE(permise("remove-pupil"));
}


TEST_F(ElevesFenetre, TheRecordedPupilTitlesTheWindowAtStart) {
  config["eleves"] = Json::array({"Léa", "Tom"});
  config["eleve"] = "Tom";
  ouvre();
  pimola_window_maj_titre(fenetre);
  EXPECT_EQ(titre(), "Pimola \u2014 Tom");
  EXPECT_EQ(etat_action(), "Tom");
  EXPECT_EQ(entree_choisie(controles_menu(fenetre).eleve), "Tom");
}


// The add button takes only a name the list takes whole; Enter adds as it
// does, and the new pupil is the one who plays.
TEST_F(ElevesFenetre, ANameIsAddedThroughTheDialogOnlyWhenTheListTakesItWhole) {
  config["eleves"] = Json::array({"Ana"});
  config["language"] = "en";
  ouvre();
  const ControlesMenu m = controles_menu(fenetre);
  ASSERT_TRUE(m.eleve);
  marque_un_point();
  AdwMessageDialog* d = ouvre_dialogue("add-pupil");
  ASSERT_TRUE(d);
  EXPECT_EQ(adw_message_dialog_get_heading(d), texte("en", "eleve_nouveau"));
  ASSERT_TRUE(GTK_IS_ENTRY(entree(d)));
  EXPECT_EQ(gtk_entry_get_placeholder_text(GTK_ENTRY(entree(d))), texte("en", "eleve_nom"));
  EXPECT_FALSE(adw_message_dialog_get_response_enabled(d, "add")) << "nothing typed yet";

  struct Cas { std::string saisi; bool pris; };
  const std::vector<Cas> cas = {
      {"", false},          {"   ", false}, {"Ana", false}, {" Ana ", false},
      {std::string(41, 'x'), false},        {"Zo\té", false}, {std::string(40, 'x'), true},
      {"ana", true},        {" Zoé ", true},
  };
  for (const Cas& c : cas) {
    gtk_editable_set_text(entree(d), c.saisi.c_str());
    EXPECT_EQ(adw_message_dialog_get_response_enabled(d, "add"), c.pris) << "[" << c.saisi << "]";
  }

  // Enter on a refused name does nothing.
  gtk_editable_set_text(entree(d), "Ana");
  g_signal_emit_by_name(entree(d), "activate");
  itere_en_attente();
  EXPECT_EQ(dialogue(), d);
  EXPECT_EQ(eleves(etat().config), std::vector<std::string>{"Ana"});

  gtk_editable_set_text(entree(d), " Zoé ");
  g_signal_emit_by_name(entree(d), "activate");
  ASSERT_TRUE(attend_fermeture());
  EXPECT_EQ(fichier()["eleves"], Json::array({"Ana", "Zoé"}));
  EXPECT_EQ(fichier().value("eleve", ""), "Zoé");
  EXPECT_EQ(titre(), "Pimola \u2014 Zoé");
  EXPECT_EQ(noms(m.eleve), (std::vector<std::string>{"\u2014", "Ana", "Zoé"}));
  EXPECT_EQ(entree_choisie(m.eleve), "Zoé");
  EXPECT_EQ(etat().serie.score(), 0);

  // Cancelled, the dialog adds nothing and writes nothing.
  const std::string avant = lit_fichier(chemins.config_file);
  d = ouvre_dialogue("add-pupil");
  ASSERT_TRUE(d);
  gtk_editable_set_text(entree(d), "Bob");
  adw_message_dialog_response(d, "cancel");
  gtk_window_close(GTK_WINDOW(d));
  ASSERT_TRUE(attend_fermeture());
  EXPECT_EQ(lit_fichier(chemins.config_file), avant);

  // The add button's answer adds, as Enter does.
  d = ouvre_dialogue("add-pupil");
  ASSERT_TRUE(d);
  gtk_editable_set_text(entree(d), "Bob");
  adw_message_dialog_response(d, "add");
  gtk_window_close(GTK_WINDOW(d));
  ASSERT_TRUE(attend_fermeture());
  EXPECT_EQ(eleves(etat().config), (std::vector<std::string>{"Ana", "Zoé", "Bob"}));
  EXPECT_EQ(etat_action(), "Bob");
}


// Only the pupil chosen is removed, after a confirmation that names them;
// nobody plays then.
TEST_F(ElevesFenetre, TheCurrentPupilIsRemovedAfterAConfirmation) {
  config["eleves"] = Json::array({"Ana", "Tom"});
  config["eleve"] = "Tom";
  config["language"] = "it";
  ouvre();
  const ControlesMenu m = controles_menu(fenetre);
  ASSERT_TRUE(m.eleve);
  EXPECT_TRUE(gtk_widget_get_sensitive(GTK_WIDGET(m.retirer_eleve)));
  AdwMessageDialog* d = ouvre_dialogue("remove-pupil");
  ASSERT_TRUE(d);
  EXPECT_EQ(adw_message_dialog_get_heading(d), std::string("Tom"));
  EXPECT_NE(std::string(adw_message_dialog_get_body(d)).find(texte("it", "eleve_retirer_question")), std::string::npos);
  adw_message_dialog_response(d, "cancel");
  gtk_window_close(GTK_WINDOW(d));
  ASSERT_TRUE(attend_fermeture());
  EXPECT_EQ(eleves(etat().config), (std::vector<std::string>{"Ana", "Tom"}));

  marque_un_point();
  d = ouvre_dialogue("remove-pupil");
  ASSERT_TRUE(d);
  adw_message_dialog_response(d, "remove");
  gtk_window_close(GTK_WINDOW(d));
  ASSERT_TRUE(attend_fermeture());
  const Json ecrite = fichier();
  EXPECT_EQ(ecrite["eleves"], Json::array({"Ana"}));
  EXPECT_TRUE(ecrite["eleve"].is_null());
  EXPECT_EQ(etat_action(), "");
  EXPECT_EQ(titre(), "Pimola");
  EXPECT_EQ(noms(m.eleve), (std::vector<std::string>{"\u2014", "Ana"}));
  EXPECT_EQ(gtk_drop_down_get_selected(m.eleve), 0u);
  EXPECT_EQ(etat().serie.score(), 0);
  EXPECT_FALSE(gtk_widget_get_sensitive(GTK_WIDGET(m.retirer_eleve))) << "nobody left to remove";
  EXPECT_FALSE(active_action(fenetre, "remove-pupil"));
}


// The school gives the class list: it is chosen from, never changed.
TEST_F(ElevesFenetre, ALockedListGreysAddAndRemoveButIsChosenFrom) {
  chemins.dossiers_systeme = {home.chemin() / "systeme"};
  ecrit_fichier(home.chemin() / "systeme" / "kavrel" / "pimola.conf",
                R"({"eleves": ["Ana", "Bo"], "verrouille": ["eleves"]})");
  config["eleves"] = Json::array({"Moi"});
  config["language"] = "nl";
  ouvre();
  const ControlesMenu m = controles_menu(fenetre);
  ASSERT_TRUE(m.eleve);
  EXPECT_EQ(noms(m.eleve), (std::vector<std::string>{"\u2014", "Ana", "Bo"}));
  for (GtkButton* b : {m.ajouter_eleve, m.retirer_eleve}) {
    EXPECT_FALSE(gtk_widget_get_sensitive(GTK_WIDGET(b)));
    EXPECT_EQ(gtk_widget_get_tooltip_text(GTK_WIDGET(b)), texte("nl", "regle_etablissement"));
  }
  EXPECT_FALSE(active_action(fenetre, "add-pupil"));
  EXPECT_TRUE(gtk_widget_get_sensitive(GTK_WIDGET(m.eleve)));

  gtk_drop_down_set_selected(m.eleve, 2);
  itere_en_attente();
  EXPECT_EQ(titre(), "Pimola \u2014 Bo");
  EXPECT_FALSE(active_action(fenetre, "remove-pupil")) << "a locked list loses no name";
  EXPECT_EQ(dialogue(), nullptr);
  const Json ecrite = fichier();
  EXPECT_EQ(ecrite.value("eleve", ""), "Bo");
  EXPECT_EQ(ecrite["eleves"], Json::array({"Moi"})) << "the user's own list stays as it was";

  // Nor behind the actions' back.
  EXPECT_FALSE(fenetre->_ajoute_eleve("Zo\u00e9"));
  fenetre->_retire_eleve("Bo");
  EXPECT_EQ(noms(m.eleve), (std::vector<std::string>{"\u2014", "Ana", "Bo"}));
  EXPECT_EQ(fichier()["eleves"], Json::array({"Moi"}));
}

G_GNUC_END_IGNORE_DEPRECATIONS

}  // namespace
