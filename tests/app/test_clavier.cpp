// Keyboard play with real key presses: the display server's test extension
// types them into the window that has the keyboard, so they travel the whole
// way a pupil's key does. These tests run alone on the display (RUN_SERIAL),
// as another test's window would take the keyboard away.
#include "tests/app/clavier_x11.hpp"
#include "tests/app/fixture_fenetre.hpp"
#include "tests/outils/preparation_retenue.hpp"

using namespace pimola;
using namespace pimola::essai;

namespace {

// Presses one key in the window, then waits until the window has handled it:
// the key's release reaches the window after its press was handled.
void tape(PimolaWindow* fenetre, guint touche) {
  struct Attente {
    guint touche;
    bool relachee = false;
  } attente{touche};
  // The open menu is a surface of its own, which takes the keys then.
  GtkWidget* surfaces[] = {GTK_WIDGET(fenetre), GTK_WIDGET(fenetre->_popover)};
  std::vector<GtkEventController*> ecoutes;
  for (GtkWidget* surface : surfaces) {
    GtkEventController* ecoute = gtk_event_controller_key_new();
    gtk_event_controller_set_propagation_phase(ecoute, GTK_PHASE_CAPTURE);
    g_signal_connect(ecoute, "key-released",
                     G_CALLBACK(+[](GtkEventControllerKey*, guint t, guint, GdkModifierType, Attente* a) {
                       if (t == a->touche) a->relachee = true;
                     }),
                     &attente);
    gtk_widget_add_controller(surface, ecoute);
    ecoutes.push_back(ecoute);
  }
  ASSERT_TRUE(prend_le_clavier(GTK_WINDOW(fenetre)));
  ASSERT_TRUE(presse_touche(GTK_WINDOW(fenetre), touche));
  EXPECT_TRUE(itere_jusqu_a([&] { return attente.relachee; }));
  for (std::size_t i = 0; i < ecoutes.size(); ++i) gtk_widget_remove_controller(surfaces[i], ecoutes[i]);
  itere_en_attente();
}


// The pause after an answer, held as long as a test needs: the advance it
// scheduled is taken away, the buttons stay disabled.
void retient_la_pause(PimolaWindow* fenetre) {
  ASSERT_NE(fenetre->etat->source_enchainement, 0u);
  fenetre->_annule_enchainement();
}

}  // namespace

class Clavier : public FixtureFenetre {
protected:
  void SetUp() override {
    FixtureFenetre::SetUp();
    if (!clavier_x11()) GTEST_SKIP() << "needs an X display";
  }

  // The sounds played so far, once at least `attendus` are written down: the
  // sound script runs on its own. One more than expected shows too when its
  // answer was given, which the tests check on the score.
  int sons(int attendus) {
    itere_jusqu_a([&] { return static_cast<int>(lignes(journal).size()) >= attendus; });
    return static_cast<int>(lignes(journal).size());
  }
};

// Left and Right answer the picture on that side of the screen, exactly as a
// click on it: the same judgement, feedback, sound and score; and, once the
// buttons are disabled, nothing more.
TEST_F(Clavier, ArrowKeysAnswerThePictureOnThatSideOnlyWhileItIsEnabled) {
  struct Cas {
    const char* mode;
    guint touche;
    Slot slot;
  };
  for (const Cas& cas : {Cas{"mains", GDK_KEY_Left, Slot::left}, Cas{"mains", GDK_KEY_Right, Slot::right},
                         Cas{"objets", GDK_KEY_Left, Slot::left}, Cas{"objets", GDK_KEY_Right, Slot::right}}) {
    SCOPED_TRACE(std::string(cas.mode) + (cas.slot == Slot::left ? " left" : " right"));
    config["mode"] = cas.mode;
    ouvre();
    const bool juste = etat().serie.cote_slot().cote(cas.slot) == etat().serie.cible();
    tape(fenetre, cas.touche);
    retient_la_pause(fenetre);
    EXPECT_EQ(consigne(), juste ? "Bravo !" : "Erreur !");
    EXPECT_EQ(etat().serie.score(), juste ? 1 : 0);
    EXPECT_EQ(etat().serie.exercice_n(), 1);
    EXPECT_EQ(sons(1), 1);
    EXPECT_FALSE(actif(bouton(fenetre, Slot::left)) || actif(bouton(fenetre, Slot::right)));
    // During the pause neither arrow answers again.
    tape(fenetre, GDK_KEY_Left);
    tape(fenetre, GDK_KEY_Right);
    EXPECT_EQ(etat().serie.score(), juste ? 1 : 0);
    EXPECT_EQ(sons(1), 1);
    EXPECT_EQ(etat().serie.exercice_n(), 1);
    ferme_fenetre(fenetre);
    fenetre = nullptr;
    std::filesystem::remove(journal);
  }
}


// The pupil who types "Tab, Space" or "Space" over and over never opens the
// menu: after an answer Space and Enter do nothing, and after the advance
// Tab and Space answer the right picture.
TEST_F(Clavier, SpaceEnterAndTabStayInTheGame) {
  ouvre();
  tape(fenetre, GDK_KEY_space);
  EXPECT_EQ(etat().serie.exercice_n(), 1);
  EXPECT_EQ(etat().serie.score() + (consigne() == "Erreur !"), 1) << "Space answers the left picture";
  retient_la_pause(fenetre);
  for (guint touche : {GDK_KEY_space, GDK_KEY_Return, GDK_KEY_KP_Enter}) {
    tape(fenetre, touche);
    EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(fenetre->_popover)));
    EXPECT_EQ(sons(1), 1);
  }
  fenetre->_exercice_suivant();
  ASSERT_TRUE(attend_images(fenetre));
  const bool droite_juste = etat().serie.cote_slot().right == etat().serie.cible();
  const int score = etat().serie.score();
  tape(fenetre, GDK_KEY_Tab);
  tape(fenetre, GDK_KEY_space);
  EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(fenetre->_popover)));
  EXPECT_EQ(etat().serie.score(), score + droite_juste);
  EXPECT_EQ(sons(2), 2);
}


TEST_F(Clavier, EnterReplaysFromTheEndScreen) {
  ouvre();
  joue_serie(fenetre, 6);
  ASSERT_EQ(etat().serie.exercice_n(), 11);
  tape(fenetre, GDK_KEY_Return);
  EXPECT_EQ(etat().serie.exercice_n(), 1);
  EXPECT_EQ(etat().serie.score(), 0);
  ASSERT_TRUE(attend_images(fenetre));
  EXPECT_EQ(entete(), texte("fr", "exercice_score", {1, 0}));
}


// F10 opens the settings menu, Escape closes it; while it is open the arrow
// keys belong to the menu and answer nothing.
TEST_F(Clavier, F10OpensTheMenuWhereArrowsDoNotAnswerAndEscapeClosesIt) {
  ouvre();
  tape(fenetre, GDK_KEY_F10);
  ASSERT_TRUE(itere_jusqu_a([&] { return gtk_widget_get_mapped(GTK_WIDGET(fenetre->_popover)); }));
  GtkWidget* boite = gtk_popover_get_child(fenetre->_popover);
  EXPECT_TRUE(itere_jusqu_a([&] {
    GtkWidget* f = gtk_window_get_focus(GTK_WINDOW(fenetre));
    return f && gtk_widget_is_ancestor(f, boite);
  }));
  tape(fenetre, GDK_KEY_Left);
  tape(fenetre, GDK_KEY_Right);
  EXPECT_EQ(consigne(), texte("fr", cle_instruction(*etat().serie.cible(), false)));
  EXPECT_TRUE(actif(fenetre->button_left));
  tape(fenetre, GDK_KEY_Escape);
  EXPECT_TRUE(itere_jusqu_a([&] { return !gtk_widget_get_visible(GTK_WIDGET(fenetre->_popover)); }));
  EXPECT_EQ(sons(0), 0);
}


// While the next exercise's pictures are still being prepared, the arrows
// answer nothing and F10 opens the menu; the exercise comes once they are back.
TEST_F(Clavier, F10OpensTheMenuWhileThePicturesAreBeingPrepared) {
  PreparationRetenue retenue;
  sauvegarde_config(depuis_json(config, chemins), chemins);
  OptionsFenetre o = options();
  o.preparation = retenue.fonction();
  fenetre = ouvre_fenetre(std::move(o));
  retenue.ferme();
  const std::size_t avant = retenue.appels();
  tape(fenetre, GDK_KEY_Left);
  ASSERT_TRUE(retenue.attend_appels(avant + 2));
  retient_la_pause(fenetre);
  fenetre->_exercice_suivant();
  ASSERT_TRUE(etat().attend_images);
  const int score = etat().serie.score();
  tape(fenetre, GDK_KEY_Left);
  tape(fenetre, GDK_KEY_Right);
  EXPECT_EQ(etat().serie.score(), score);
  tape(fenetre, GDK_KEY_F10);
  EXPECT_TRUE(itere_jusqu_a([&] { return gtk_widget_get_mapped(GTK_WIDGET(fenetre->_popover)); }));
  tape(fenetre, GDK_KEY_Escape);
  EXPECT_TRUE(itere_jusqu_a([&] { return !gtk_widget_get_mapped(GTK_WIDGET(fenetre->_popover)); }));
  EXPECT_TRUE(etat().attend_images);
  retenue.ouvre();
  ASSERT_TRUE(attend_images(fenetre));
  EXPECT_TRUE(actif(bouton(fenetre, Slot::left)));
  EXPECT_EQ(etat().serie.score(), score);
}
