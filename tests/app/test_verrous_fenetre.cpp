// Settings the school locked in the system-wide file, in the real window: the
// window starts in the system's values, the locked controls are greyed with a
// tooltip in the interface language, asking their actions for a change does
// nothing and writes nothing, and the user's file keeps its own values.
#include "app/pimola-record-window.hpp"
#include "tests/app/fixture_fenetre.hpp"
#include "tests/app/outils_menu.hpp"
#include "voice/voix.hpp"

using namespace pimola;
using namespace pimola::essai;
namespace fs = std::filesystem;

namespace {

class VerrousFenetre : public FixtureFenetre {
protected:
  void SetUp() override {
    FixtureFenetre::SetUp();
    chemins.dossiers_systeme = {home.chemin() / "vide", home.chemin() / "systeme"};
    for (const char* code : {"fr", "en", "de"})
      for (std::string_view cle : CLES_VOIX)
        ecrit_fichier(livrees / code / (std::string(cle) + ".wav"), "RIFF\0\0\0\0WAVE");
  }

  OptionsFenetre options() {
    OptionsFenetre o = FixtureFenetre::options();
    o.cherche_voix = [this] { return std::optional(livrees); };
    return o;
  }

  // The system file from `systeme`, the user's file from `config` as the
  // user wrote it (a layout the game never writes, so that any write shows),
  // then the window.
  PimolaWindow* ouvre() {
    ecrit_fichier(home.chemin() / "systeme" / "kavrel" / "pimola.conf", systeme.dump());
    ecrit_fichier(chemins.config_file, config.dump());
    fenetre = ouvre_fenetre(options());
    return fenetre;
  }

  void demande(const char* action, GVariant* valeur) {
    g_action_group_change_action_state(G_ACTION_GROUP(fenetre), action, valeur);
    itere_en_attente();
  }

  static std::string bulle(GtkWidget* w) {
    const char* texte = gtk_widget_get_tooltip_text(w);
    return texte ? texte : "";
  }

  Json systeme = Json::object();
  fs::path livrees = home.chemin() / "voix_livrees";
};


TEST_F(VerrousFenetre, LockedModeAndLevelTakeTheSystemValuesAndRefuseAnyChange) {
  systeme = {{"mode", "objets"}, {"niveau", 4}, {"verrouille", Json::array({"mode", "niveau"})}};
  config["mode"] = "mains";
  config["niveau"] = 2;
  config["language"] = "de";
  const std::string fichier_utilisateur = config.dump();
  ouvre();
  EXPECT_TRUE(mode_objets(etat().config));
  EXPECT_EQ(niveau(etat().config), 4);
  EXPECT_STREQ(gtk_stack_get_visible_child_name(fenetre->_mode_stack), "objets");
  const ControlesMenu m = controles_menu(fenetre);
  ASSERT_TRUE(m.langue);
  EXPECT_EQ(gtk_drop_down_get_selected(m.mode), 1u);
  EXPECT_EQ(entree_choisie(m.niveau), "4");
  for (GtkWidget* verrouille : {GTK_WIDGET(m.mode), GTK_WIDGET(m.niveau)}) {
    EXPECT_FALSE(gtk_widget_get_sensitive(verrouille));
    EXPECT_EQ(bulle(verrouille), texte("de", "regle_etablissement"));
  }
  for (GtkWidget* libre : {GTK_WIDGET(m.dossier), GTK_WIDGET(m.position), GTK_WIDGET(m.voix),
                           GTK_WIDGET(m.langue)}) {
    EXPECT_TRUE(gtk_widget_get_sensitive(libre));
    EXPECT_EQ(bulle(libre), "");
  }

  demande("mode", g_variant_new_string("mains"));
  demande("level", g_variant_new_int32(2));
  gtk_drop_down_set_selected(m.niveau, 0);
  EXPECT_TRUE(mode_objets(etat().config));
  EXPECT_EQ(niveau(etat().config), 4);
  EXPECT_EQ(entree_choisie(m.niveau), "4") << "the drop-down goes back to the value in force";
  EXPECT_EQ(lit_fichier(chemins.config_file), fichier_utilisateur) << "nothing is written";

  // An unlocked setting still works, and the write keeps the user's own
  // values of the locked ones, without the lock list.
  demande("random-position", g_variant_new_boolean(false));
  EXPECT_FALSE(position_aleatoire(etat().config));
  const Json ecrite = Json::parse(lit_fichier(chemins.config_file));
  EXPECT_EQ(ecrite.value("position_aleatoire", true), false);
  EXPECT_EQ(ecrite.value("mode", ""), "mains");
  EXPECT_EQ(ecrite.value("niveau", 0), 2);
  EXPECT_FALSE(ecrite.contains("verrouille"));

  // Relabelled in another language, the tooltip follows.
  choisit_langue(fenetre, "en");
  EXPECT_EQ(bulle(GTK_WIDGET(m.mode)), texte("en", "regle_etablissement"));
  EXPECT_FALSE(gtk_widget_get_sensitive(GTK_WIDGET(m.niveau)));
}


// Each lock on its own: the control of that setting only is greyed, with the
// tooltip; a locked language keeps the window's language too.
TEST_F(VerrousFenetre, EachLockGreysItsOwnControlOnly) {
  struct Cas {
    const char* nom;
    const char* action;
    GtkWidget* (*controle)(const ControlesMenu&);
    GVariant* (*autre)();  // a value the action would otherwise take
  };
  const std::vector<Cas> cas = {
      {"images_dir", "pictures-folder", [](const ControlesMenu& m) { return GTK_WIDGET(m.dossier); },
       nullptr},
      {"language", "language", [](const ControlesMenu& m) { return GTK_WIDGET(m.langue); },
       [] { return g_variant_new_string("en"); }},
      {"position_aleatoire", "random-position",
       [](const ControlesMenu& m) { return GTK_WIDGET(m.position); },
       [] { return g_variant_new_boolean(false); }},
      {"niveau", "level", [](const ControlesMenu& m) { return GTK_WIDGET(m.niveau); },
       [] { return g_variant_new_int32(5); }},
      {"mode", "mode", [](const ControlesMenu& m) { return GTK_WIDGET(m.mode); },
       [] { return g_variant_new_string("objets"); }},
      {"voix", "voice", [](const ControlesMenu& m) { return GTK_WIDGET(m.voix); },
       [] { return g_variant_new_boolean(false); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    systeme = {{"language", "fr"}, {"verrouille", Json::array({c.nom})}};
    config["language"] = "fr";
    ouvre();
    const ControlesMenu m = controles_menu(fenetre);
    ASSERT_TRUE(m.langue);
    for (const Cas& autre : cas) {
      GtkWidget* w = autre.controle(m);
      const bool lui = &autre == &c;
      EXPECT_EQ(gtk_widget_get_sensitive(w), !lui) << autre.nom;
      EXPECT_EQ(bulle(w), lui ? texte("fr", "regle_etablissement") : "") << autre.nom;
      EXPECT_EQ(g_action_group_get_action_enabled(G_ACTION_GROUP(fenetre), autre.action), !lui)
          << autre.nom;
    }
    const std::string avant = lit_fichier(chemins.config_file);
    if (c.autre) demande(c.action, c.autre());
    EXPECT_EQ(lit_fichier(chemins.config_file), avant);
    EXPECT_EQ(etat().lang, "fr");
    ferme_fenetre(std::exchange(fenetre, nullptr));
  }
}


// The voice switch is usable only where a voice speaks and the school did
// not lock it; the lock's reason comes first.
TEST_F(VerrousFenetre, TheVoiceSwitchNeedsAVoiceAndNoLock) {
  struct Cas {
    bool verrou;
    const char* langue;
    bool sensible;
    const char* raison;
  };
  const std::vector<Cas> cas = {
      {false, "fr", true, nullptr},
      {false, "oc", false, "voix_indisponible"},
      {true, "fr", false, "regle_etablissement"},
      {true, "oc", false, "regle_etablissement"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.langue) + (c.verrou ? " locked" : ""));
    systeme = c.verrou ? Json{{"verrouille", Json::array({"voix"})}} : Json::object();
    config["language"] = c.langue;
    ouvre();
    GtkWidget* interrupteur = GTK_WIDGET(controles_menu(fenetre).voix);
    ASSERT_TRUE(interrupteur);
    EXPECT_EQ(gtk_widget_get_sensitive(interrupteur), c.sensible);
    EXPECT_EQ(bulle(interrupteur), c.raison ? texte(c.langue, c.raison) : "");
    ferme_fenetre(std::exchange(fenetre, nullptr));
  }
}


// The menu's button opens the recording window in the window's language; a
// second request brings the same one to the front.
TEST_F(VerrousFenetre, RecordMyVoiceOpensOneRecordingWindowInTheGamesLanguage) {
  config["language"] = "it";
  ouvre();
  ASSERT_TRUE(active_action(fenetre, "record-voice"));
  GtkWindow* enregistrement = nullptr;
  const auto ouverte = [&] {
    GListModel* fenetres = gtk_window_get_toplevels();
    std::vector<GtkWindow*> trouvees;
    for (guint i = 0; i < g_list_model_get_n_items(fenetres); ++i) {
      g_autoptr(GObject) o = G_OBJECT(g_list_model_get_item(fenetres, i));
      if (PIMOLA_IS_RECORD_WINDOW(o)) trouvees.push_back(GTK_WINDOW(o));
    }
    return trouvees;
  };
  ASSERT_TRUE(itere_jusqu_a([&] { return ouverte().size() == 1; }));
  enregistrement = ouverte().front();
  EXPECT_EQ(gtk_window_get_transient_for(enregistrement), GTK_WINDOW(fenetre));
  EXPECT_STREQ(gtk_window_get_title(enregistrement), texte("it", "enregistrer_titre").c_str());
  ASSERT_TRUE(active_action(fenetre, "record-voice"));
  itere_en_attente();
  EXPECT_EQ(ouverte(), std::vector{enregistrement});
  gtk_window_destroy(enregistrement);
  itere_en_attente();
}

}  // namespace
