// The recording window with real widgets, recording from a test tone: what
// the teacher's clicks write, play and delete.
#include "app/pimola-record-window.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "outils_fenetre.hpp"
#include "recording/voix_enseignant.hpp"
#include "texts/texts.hpp"
#include "voice/voix.hpp"

namespace pimola {
namespace {

// One second of tone, then the end of the stream: a recording that ends by itself.
constexpr const char* TON = "audiotestsrc num-buffers=48 samplesperbuffer=1000";

// Depth-first search: the root is compared before its children, so the first match in tree order
// wins and null means no widget has that name. A widget never given a name reports its type name
// in GTK, so the comparison always has a string to work with.
GtkWidget* cherche(GtkWidget* racine, const std::string& nom) {
  if (nom == gtk_widget_get_name(racine)) return racine;
  for (GtkWidget* w : essai::enfants(racine)) {
    if (GtkWidget* trouve = cherche(w, nom)) return trouve;
  }
  return nullptr;
}


class FenetreEnregistrement : public ::testing::Test {
protected:
  // Declared first because chemins_ and journal_ are built from it, and members are initialised in
  // the order of their declaration.
  essai::DossierTemporaire home_{"pimola-enregistrement-fenetre"};
  CheminsUtilisateur chemins_ = CheminsUtilisateur::depuis_home(home_.chemin());
  std::filesystem::path journal_ = home_ / "joues.txt";
  GtkWindow* fenetre_ = nullptr;

  void SetUp() override { essai::application(); }
  void TearDown() override {
    // Null when a test has already destroyed its window or seen it go, which keeps it from being
    // destroyed twice. The loop then runs what is pending while the temporary home still exists.
    if (fenetre_) gtk_window_destroy(fenetre_);
    essai::itere_en_attente();
  }

  // Opens the window on a pipeline description used in place of the microphone, and on a script
  // that logs what it is asked to play. A failed assertion here only leaves this helper: the
  // calling test goes on.
  void ouvre(std::string lang, std::string source) {
    essai::ecrit_script_journal(home_ / "son.sh", journal_);
    fenetre_ = pimola_record_window_new(nullptr, chemins_, std::move(lang),
                                        {std::move(source), home_ / "son.sh"});
    // Returns only once the window is mapped, since the clicks that follow need buttons on screen.
    ASSERT_TRUE(essai::itere_jusqu_a([&] { return gtk_widget_get_mapped(GTK_WIDGET(fenetre_)); }));
  }

  // Buttons are found by widget name, "<action>:<key>", for example "enregistrer:consigne_gauche".
  // A missing one is reported as a failure, but the test goes on with a null button.
  GtkButton* bouton(const std::string& action, std::string_view cle) {
    auto* b = cherche(GTK_WIDGET(fenetre_), action + ":" + std::string(cle));
    EXPECT_NE(b, nullptr) << action << ":" << cle;
    return GTK_BUTTON(b);
  }

  // Clicks as a person does, once the button is on screen and enabled.
  bool clique(const std::string& action, std::string_view cle) {
    GtkButton* b = bouton(action, cle);
    // A button that cannot be reached is not activated; the click then counts as failed.
    return essai::atteignable(b) && essai::active(b);
  }

  bool sensible(const std::string& action, std::string_view cle) {
    // Reads the button's own flag, without regard to whether a parent is insensitive.
    return gtk_widget_get_sensitive(GTK_WIDGET(bouton(action, cle)));
  }

  std::filesystem::path fichier(std::string_view lang, std::string_view cle) {
    // The result is dereferenced unchecked, so the language and key must be ones that have a
    // recording path.
    return *fichier_enregistrement(dossiers_voix(chemins_).enseignant, lang, cle);
  }
};


TEST_F(FenetreEnregistrement, LesQuatreConsignesDeLaLangueAvecLeursBoutons) {
  ouvre("de", TON);
  EXPECT_STREQ(gtk_window_get_title(fenetre_), texte("de", "enregistrer_titre").c_str());
  for (const auto cle : CLES_VOIX) {
    // Climbing from the button to its row also proves that the button sits in the row whose title
    // is checked next.
    GtkWidget* rangee = gtk_widget_get_ancestor(GTK_WIDGET(bouton("enregistrer", cle)), ADW_TYPE_ACTION_ROW);
    ASSERT_NE(rangee, nullptr);
    EXPECT_EQ(adw_preferences_row_get_title(ADW_PREFERENCES_ROW(rangee)), texte("de", cle));
    EXPECT_EQ(gtk_button_get_label(bouton("enregistrer", cle)), texte("de", "enregistrer"));
    EXPECT_TRUE(sensible("enregistrer", cle));
    EXPECT_FALSE(sensible("ecouter", cle)) << "nothing recorded yet";
    EXPECT_FALSE(sensible("supprimer", cle));
  }
}


TEST_F(FenetreEnregistrement, EnregistrerEcouterSupprimer) {
  ouvre("en", TON);
  const auto cible = fichier("en", "consigne_droite_image");
  ASSERT_TRUE(clique("enregistrer", "consigne_droite_image"));
  // The source ends by itself, so no second click is needed; the listen button becoming sensitive
  // is the sign that the recording is finished, hence the longer limit.
  ASSERT_TRUE(essai::itere_jusqu_a([&] { return sensible("ecouter", "consigne_droite_image"); }, 20000));
  EXPECT_TRUE(enregistrement_present(cible));
  EXPECT_TRUE(sensible("supprimer", "consigne_droite_image"));
  EXPECT_FALSE(sensible("ecouter", "consigne_gauche")) << "only the instruction recorded";
  EXPECT_FALSE(gtk_widget_get_visible(cherche(GTK_WIDGET(fenetre_), "message")));

  ASSERT_TRUE(clique("ecouter", "consigne_droite_image"));
  // The player is a separate script, so its line may reach the journal some time after the click.
  ASSERT_TRUE(essai::itere_jusqu_a([&] { return !essai::lignes(journal_).empty(); }));
  // Comparing the whole journal proves one single playback, given the path of the file just
  // recorded.
  EXPECT_EQ(essai::lignes(journal_), std::vector<std::string>{cible.string()});

  ASSERT_TRUE(clique("supprimer", "consigne_droite_image"));
  // No wait here: the file must be gone and both buttons greyed as soon as the click returns.
  EXPECT_FALSE(std::filesystem::exists(cible));
  EXPECT_FALSE(sensible("ecouter", "consigne_droite_image"));
  EXPECT_FALSE(sensible("supprimer", "consigne_droite_image"));
}


// A file the teacher put under a recording's name by hand: shown by its path,
// neither recorded over nor deleted from here; the other rows work as ever.
TEST_F(FenetreEnregistrement, UnFichierPoseALaMainResteIntact) {
  // The file is in place before the window opens, so the row must find it at start. Its folder is
  // created by hand because nothing has been recorded yet in this fresh home.
  const auto a_la_main = fichier("nl", "consigne_gauche");
  std::filesystem::create_directories(a_la_main.parent_path());
  // The text starts with the four letters that open an Ogg page, so those alone must not make it
  // pass for a recording.
  essai::ecrit_fichier(a_la_main, "OggS & <hand made>");
  ouvre("nl", TON);
  GtkWidget* rangee = gtk_widget_get_ancestor(GTK_WIDGET(bouton("enregistrer", "consigne_gauche")), ADW_TYPE_ACTION_ROW);
  EXPECT_EQ(adw_action_row_get_subtitle(ADW_ACTION_ROW(rangee)), a_la_main.string());
  EXPECT_FALSE(sensible("enregistrer", "consigne_gauche"));
  EXPECT_FALSE(sensible("ecouter", "consigne_gauche"));
  EXPECT_FALSE(sensible("supprimer", "consigne_gauche"));
  EXPECT_TRUE(sensible("enregistrer", "consigne_droite"));
  EXPECT_EQ(essai::lit_fichier(a_la_main), "OggS & <hand made>");
}


TEST_F(FenetreEnregistrement, PendantUnEnregistrementSonBoutonLArreteEtLesAutresAttendent) {
  // Without num-buffers this source never ends, so only the second click can finish the recording.
  ouvre("fr", "audiotestsrc is-live=true");
  ASSERT_TRUE(clique("enregistrer", "consigne_gauche"));
  EXPECT_EQ(gtk_button_get_label(bouton("enregistrer", "consigne_gauche")), texte("fr", "arreter"));
  EXPECT_FALSE(sensible("enregistrer", "consigne_droite"));
  // The same button now stops. The file is complete some time later, so the test waits for the
  // listen button before looking at it.
  ASSERT_TRUE(clique("enregistrer", "consigne_gauche"));
  ASSERT_TRUE(essai::itere_jusqu_a([&] { return sensible("ecouter", "consigne_gauche"); }, 10000));
  EXPECT_TRUE(enregistrement_present(fichier("fr", "consigne_gauche")));
  EXPECT_TRUE(sensible("enregistrer", "consigne_droite"));
}


TEST_F(FenetreEnregistrement, UneErreurSAfficheEtNEcritRien) {
  struct Cas { std::string source, cle_message; };
  // The first source names no existing element, so no sound can be captured at all; the second
  // runs for ten buffers but holds only silence. Each must give its own message.
  for (const Cas& c : {Cas{"pasdemicrosrc", "enregistrer_erreur_micro"},
                       Cas{"audiotestsrc wave=silence num-buffers=10", "enregistrer_erreur_silence"}}) {
    SCOPED_TRACE(c.source);
    ouvre("es", c.source);
    ASSERT_TRUE(clique("enregistrer", "consigne_gauche"));
    GtkWidget* message = cherche(GTK_WIDGET(fenetre_), "message");
    // The error may come after the click has returned, so the label is watched until it shows.
    ASSERT_TRUE(essai::itere_jusqu_a([&] { return gtk_widget_get_visible(message); }, 10000));
    EXPECT_EQ(gtk_label_get_text(GTK_LABEL(message)), texte("es", c.cle_message));
    EXPECT_FALSE(std::filesystem::exists(fichier("es", "consigne_gauche")));
    EXPECT_FALSE(sensible("ecouter", "consigne_gauche"));
    EXPECT_TRUE(sensible("enregistrer", "consigne_gauche")) << "the teacher can try again";
    // The member is emptied as the window goes, so that the next round starts afresh and TearDown
    // does not destroy the last window again.
    gtk_window_destroy(std::exchange(fenetre_, nullptr));
  }
}


// The shortcuts of the window's own controllers, as "<trigger> <action>".
std::vector<std::string> raccourcis(GtkWidget* w) {
  std::vector<std::string> trouves;
  // The observed list, its items and the strings below are all owned by the caller; the automatic
  // pointers release them, also when the loop skips a controller.
  g_autoptr(GListModel) controleurs = gtk_widget_observe_controllers(w);
  for (guint i = 0; i < g_list_model_get_n_items(controleurs); ++i) {
    g_autoptr(GObject) c = G_OBJECT(g_list_model_get_item(controleurs, i));
    if (!GTK_IS_SHORTCUT_CONTROLLER(c)) continue;
    // A shortcut controller is itself a list model of its shortcuts, so it is walked like the list
    // of controllers.
    for (guint j = 0; j < g_list_model_get_n_items(G_LIST_MODEL(c)); ++j) {
      g_autoptr(GtkShortcut) r = GTK_SHORTCUT(g_list_model_get_item(G_LIST_MODEL(c), j));
      g_autofree char* declencheur = gtk_shortcut_trigger_to_string(gtk_shortcut_get_trigger(r));
      g_autofree char* action = gtk_shortcut_action_to_string(gtk_shortcut_get_action(r));
      trouves.push_back(std::string(declencheur) + " " + action);
    }
  }
  return trouves;
}


TEST_F(FenetreEnregistrement, EchapFermeEtUnEnregistrementEnCoursNEcritRien) {
  ouvre("fr", "audiotestsrc is-live=true");
  const auto r = raccourcis(GTK_WIDGET(fenetre_));
  // The key is checked through its declared shortcut, and the action it names is then activated
  // directly below; no key press is simulated.
  EXPECT_NE(std::find(r.begin(), r.end(), "Escape action(window.close)"), r.end());
  ASSERT_TRUE(clique("enregistrer", "consigne_gauche"));
  // GObject sets fenetre_ to null when the window goes away. That ends the wait below and tells
  // TearDown there is nothing left to destroy.
  g_object_add_weak_pointer(G_OBJECT(fenetre_), reinterpret_cast<gpointer*>(&fenetre_));
  gtk_widget_activate_action(GTK_WIDGET(fenetre_), "window.close", nullptr);
  ASSERT_TRUE(essai::itere_jusqu_a([&] { return fenetre_ == nullptr; }));
  // The endless source was still recording at the close, so a file here would be a partial one.
  EXPECT_FALSE(std::filesystem::exists(fichier("fr", "consigne_gauche")));
}

}  // namespace
}  // namespace pimola
