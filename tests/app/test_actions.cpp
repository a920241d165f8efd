// The window's actions: each setting's action writes the record and moves its
// control, refuses what the setting does not take, and greys its control
// when the setting is not allowed; the answer action follows what a click
// could do; the keys are the application's accelerators.
#include <fstream>
#include <functional>

#include "tests/app/fixture_fenetre.hpp"
#include "tests/app/outils_menu.hpp"

using namespace pimola;
using namespace pimola::essai;

// The window with the shipped voices, so that the voice setting can be used:
// where no voice speaks the language, its switch is greyed.
struct Actions : FixtureFenetre {
  PimolaWindow* ouvre() {
    sauvegarde_config(depuis_json(config, chemins), chemins);
    OptionsFenetre o = options();
    o.cherche_voix = [] { return std::optional(std::filesystem::path(PIMOLA_SOURCE_DIR) / "voix"); };
    fenetre = ouvre_fenetre(std::move(o));
    return fenetre;
  }
};

namespace {

std::string lis(const std::filesystem::path& fichier) {
  std::ifstream flux(fichier);
  return std::string(std::istreambuf_iterator<char>(flux), {});
}


// A setting's action, a value to give it, and what the record and the menu
// show afterwards.
struct CasReglage {
  const char* action;
  const char* valeur;  // GVariant text
  const char* cle;     // the member of the settings file
  nlohmann::ordered_json ecrit;
  std::function<bool(const ControlesMenu&)> montre;
};

const CasReglage REGLAGES[] = {
    {"mode", "'objets'", "mode", "objets",
     [](const ControlesMenu& m) { return gtk_drop_down_get_selected(m.mode) == 1; }},
    {"level", "3", "niveau", 3,
     [](const ControlesMenu& m) {
       return entree_choisie(m.niveau) == "3" &&
              gtk_label_get_text(m.niveau_desc) == texte("fr", "niveau_desc_3");
     }},
    {"random-position", "false", "position_aleatoire", false,
     [](const ControlesMenu& m) { return !gtk_switch_get_active(m.position); }},
    {"voice", "false", "voix", false,
     [](const ControlesMenu& m) { return !gtk_switch_get_active(m.voix); }},
    {"language", "'de'", "language", "de",
     [](const ControlesMenu& m) { return entree_choisie(m.langue) == "Deutsch"; }},
};


GVariant* valeur(const char* texte_variant) {
  return g_variant_parse(nullptr, texte_variant, nullptr, nullptr, nullptr);
}

}  // namespace

TEST_F(Actions, ASettingsActionWritesTheRecordAndMovesItsControl) {
  ouvre();
  controles_menu(fenetre);
  for (const CasReglage& cas : REGLAGES) {
    SCOPED_TRACE(cas.action);
    g_action_group_change_action_state(G_ACTION_GROUP(fenetre), cas.action, valeur(cas.valeur));
    g_autoptr(GVariant) etat_action = g_action_group_get_action_state(G_ACTION_GROUP(fenetre), cas.action);
    g_autofree char* etat_texte = g_variant_print(etat_action, FALSE);
    EXPECT_STREQ(etat_texte, cas.valeur);
    EXPECT_EQ(config_ecrite()[cas.cle], cas.ecrit);
    // The menu built again (as a change of language does) shows it too.
    const ControlesMenu m = controles_menu(fenetre);
    ASSERT_TRUE(m.langue);
    EXPECT_TRUE(cas.montre(m));
  }
}


TEST_F(Actions, AValueTheSettingDoesNotTakeChangesNothing) {
  ouvre();
  controles_menu(fenetre);
  const std::string ecrit = lis(chemins.config_file);
  const std::pair<const char*, const char*> refus[] = {
      {"level", "0"}, {"level", "-3"}, {"mode", "'pieds'"}, {"mode", "''"},
      {"language", "'xx'"}, {"language", "'FR'"}};
  const int niveau_trop_haut = NIVEAU_MAX + 1;
  g_action_group_change_action_state(G_ACTION_GROUP(fenetre), "level",
                                     g_variant_new_int32(niveau_trop_haut));
  for (const auto& [action, texte_valeur] : refus) {
    SCOPED_TRACE(std::string(action) + " " + texte_valeur);
    g_action_group_change_action_state(G_ACTION_GROUP(fenetre), action, valeur(texte_valeur));
  }
  EXPECT_EQ(lis(chemins.config_file), ecrit);
  const ControlesMenu m = controles_menu(fenetre);
  EXPECT_EQ(entree_choisie(m.niveau), "1");
  EXPECT_EQ(gtk_drop_down_get_selected(m.mode), 0u);
  EXPECT_EQ(entree_choisie(m.langue), "Français");
  EXPECT_EQ(consigne(), texte("fr", cle_instruction(*etat().serie.cible(), false)));
}


// A setting that is not allowed greys its control and its action does nothing.
TEST_F(Actions, ASettingNotAllowedGreysItsControl) {
  ouvre();
  const ControlesMenu m = controles_menu(fenetre);
  ASSERT_TRUE(m.langue);
  const std::pair<const char*, GtkWidget*> controles[] = {
      {"mode", GTK_WIDGET(m.mode)},          {"niveau", GTK_WIDGET(m.niveau)},
      {"position_aleatoire", GTK_WIDGET(m.position)}, {"voix", GTK_WIDGET(m.voix)},
      {"language", GTK_WIDGET(m.langue)},    {"images_dir", GTK_WIDGET(m.dossier)}};
  for (const auto& [reglage, controle] : controles) {
    SCOPED_TRACE(reglage);
    EXPECT_TRUE(gtk_widget_get_sensitive(controle));
    EXPECT_TRUE(pimola_window_autorise_reglage(fenetre, reglage, false));
    EXPECT_FALSE(gtk_widget_get_sensitive(controle));
  }
  const std::string ecrit = lis(chemins.config_file);
  gtk_drop_down_set_selected(m.niveau, 2);
  EXPECT_EQ(entree_choisie(m.niveau), "1") << "the drop-down shows the level in force";
  g_action_group_change_action_state(G_ACTION_GROUP(fenetre), "voice", g_variant_new_boolean(FALSE));
  EXPECT_TRUE(gtk_switch_get_active(m.voix));
  EXPECT_FALSE(active_action(fenetre, "pictures-folder"));
  EXPECT_EQ(lis(chemins.config_file), ecrit);
  EXPECT_FALSE(pimola_window_autorise_reglage(fenetre, "eleve_inconnu", false));
  for (const auto& [reglage, controle] : controles) {
    EXPECT_TRUE(pimola_window_autorise_reglage(fenetre, reglage, true));
    EXPECT_TRUE(gtk_widget_get_sensitive(controle)) << reglage;
  }
}


// "answer" is enabled exactly when a click on a picture could answer.
TEST_F(Actions, AnswerIsEnabledOnlyWhileAQuestionWaitsAndTheMenuIsClosed) {
  ouvre();
  const auto possible = [&] {
    return g_action_group_get_action_enabled(G_ACTION_GROUP(fenetre), "answer");
  };
  EXPECT_TRUE(possible());
  EXPECT_TRUE(active_action(fenetre, "answer", g_variant_new_string("haut")));
  EXPECT_EQ(etat().source_enchainement, 0u) << "a side that is neither answers nothing";
  ASSERT_TRUE(repond_vite(fenetre, true));
  EXPECT_FALSE(possible()) << "during the pause";
  avance_maintenant(fenetre);
  EXPECT_TRUE(possible());
  ouvre_menu();
  EXPECT_FALSE(possible()) << "with the menu open";
  EXPECT_FALSE(repond_vite(fenetre, true));
  EXPECT_EQ(etat().serie.score(), 1);
  gtk_popover_popdown(fenetre->_popover);
  EXPECT_TRUE(itere_jusqu_a(possible));
  joue_serie(fenetre, 3);
  EXPECT_FALSE(possible()) << "on the end screen";
  EXPECT_TRUE(active_action(fenetre, "replay"));
  EXPECT_EQ(etat().serie.exercice_n(), 1);
  ASSERT_TRUE(attend_images(fenetre));
  EXPECT_TRUE(possible());
}


TEST_F(Actions, KeysAreTheApplicationsAccelerators) {
  const std::pair<const char*, std::vector<std::string>> touches[] = {
      {"app.quit", {"<Control>q"}},
      {"win.menu", {"F10"}},
      {"win.answer::left", {"Left", "KP_Left"}},
      {"win.answer::right", {"Right", "KP_Right"}}};
  for (const auto& [action, attendues] : touches) {
    g_auto(GStrv) accels = gtk_application_get_accels_for_action(GTK_APPLICATION(application()), action);
    std::vector<std::string> lues(accels, accels + g_strv_length(accels));
    EXPECT_EQ(lues, attendues) << action;
  }
}


TEST_F(Actions, MenuOpensTheMenuAndQuitClosesTheWindow) {
  ouvre();
  gtk_popover_set_autohide(fenetre->_popover, FALSE);
  EXPECT_TRUE(active_action(fenetre, "menu"));
  EXPECT_TRUE(itere_jusqu_a([&] { return gtk_widget_get_mapped(GTK_WIDGET(fenetre->_popover)); }));
  gpointer garde = fenetre;
  g_object_add_weak_pointer(G_OBJECT(fenetre), &garde);
  g_action_group_activate_action(G_ACTION_GROUP(application()), "quit", nullptr);
  itere_en_attente();
  EXPECT_EQ(garde, nullptr);
  if (!garde) fenetre = nullptr;
  else g_object_remove_weak_pointer(G_OBJECT(fenetre), &garde);
}


// A change of language says the menu again in place: the same controls, the
// mode's entries in the new language with the mode in force still chosen,
// and no new series.
TEST_F(Actions, ALanguageChangeRelabelsTheMenuInPlace) {
  config["mode"] = "objets";
  ouvre();
  repond_vite(fenetre, true);
  avance_maintenant(fenetre);
  const ControlesMenu avant = controles_menu(fenetre);
  ASSERT_TRUE(avant.langue);
  choisit_langue(fenetre, "en");
  const ControlesMenu apres = controles_menu(fenetre);
  EXPECT_EQ(apres.boite, avant.boite);
  EXPECT_EQ(apres.mode, avant.mode);
  EXPECT_EQ(entree_choisie(apres.mode), texte("en", "mode_objets"));
  EXPECT_EQ(gtk_label_get_text(apres.label_mode), texte("en", "menu_mode"));
  EXPECT_EQ(gtk_button_get_label(apres.a_propos), texte("en", "a_propos"));
  EXPECT_EQ(entree_choisie(apres.langue), "English");
  EXPECT_EQ(config_ecrite()["mode"], "objets");
  EXPECT_EQ(etat().serie.exercice_n(), 2);
}
