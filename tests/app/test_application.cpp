// Start-up: the style sheet, one running game per session, and a game that
// starts alone where no session bus can be reached.
#include <gio/gio.h>

#include "tests/app/fixture_fenetre.hpp"

using namespace pimola;
using namespace pimola::essai;

using Application = FixtureFenetre;

namespace {

GdkRGBA couleur(GtkWidget* w) {
  GdkRGBA c{};
#if GTK_CHECK_VERSION(4, 10, 0)
  gtk_widget_get_color(w, &c);
#else
  gtk_style_context_get_color(gtk_widget_get_style_context(w), &c);
#endif
  return c;
}


std::string hexa(const GdkRGBA& c) {
  char texte[8];
  g_snprintf(texte, sizeof texte, "#%02x%02x%02x", int(c.red * 255 + 0.5), int(c.green * 255 + 0.5),
             int(c.blue * 255 + 0.5));
  return texte;
}


bool bus_de_session() { return g_getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr; }

}  // namespace

TEST_F(Application, TheStyleSheetColoursTheFeedback) {
  ouvre();
  GtkWidget* consigne_w = GTK_WIDGET(fenetre->_label_consigne);
  const std::string neutre = hexa(couleur(consigne_w));
  repond_vite(fenetre, true);
  EXPECT_EQ(hexa(couleur(consigne_w)), "#1a7f37");
  avance_maintenant(fenetre);
  EXPECT_EQ(hexa(couleur(consigne_w)), neutre);
  repond_vite(fenetre, false);
  EXPECT_EQ(hexa(couleur(consigne_w)), "#cf222e");
}

// A second start hands the activation to the running game and ends; the
// running window comes to the front with its series as it was.
TEST(Instance, ASecondStartBringsTheRunningWindowToTheFront) {
  if (!bus_de_session()) GTEST_SKIP() << "needs a session bus";
  const CheminsUtilisateur c = chemins();
  ecrit_mains(c.default_images_dir);
  auto app = take_ref(pimola_app_new());
  ASSERT_TRUE(enregistre_application(G_APPLICATION(app.get())));
  ASSERT_FALSE(g_application_get_is_remote(G_APPLICATION(app.get())));
  int activations = 0;
  g_signal_connect_swapped(app.get(), "activate", G_CALLBACK(+[](int* n) { ++*n; }),
                           &activations);
  g_application_activate(G_APPLICATION(app.get()));
  auto* fenetre = PIMOLA_WINDOW(gtk_application_get_active_window(GTK_APPLICATION(app.get())));
  ASSERT_TRUE(fenetre);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(fenetre)), "Pimola");
  repond_vite(fenetre, true);
  avance_maintenant(fenetre);
  const int exercice = fenetre->etat->serie.exercice_n(), score = fenetre->etat->serie.score();
  const auto cible = fenetre->etat->serie.cible();

  const char* argv[] = {PIMOLA_EXE, "--une-option", "un-fichier.png", nullptr};
  g_autoptr(GSubprocess) second =
      g_subprocess_newv(argv, G_SUBPROCESS_FLAGS_NONE, nullptr);
  ASSERT_TRUE(second);
  bool fini = false;
  g_subprocess_wait_async(second, nullptr, +[](GObject*, GAsyncResult*, gpointer f) {
    *static_cast<bool*>(f) = true;
  }, &fini);
  ASSERT_TRUE(itere_jusqu_a([&] { return fini && activations == 2; }, 20000));
  EXPECT_TRUE(g_subprocess_get_if_exited(second));
  EXPECT_EQ(g_subprocess_get_exit_status(second), 0);
  EXPECT_EQ(g_list_length(gtk_application_get_windows(GTK_APPLICATION(app.get()))), 1u);
  EXPECT_EQ(gtk_application_get_active_window(GTK_APPLICATION(app.get())), GTK_WINDOW(fenetre));
  EXPECT_EQ(fenetre->etat->serie.exercice_n(), exercice);
  EXPECT_EQ(fenetre->etat->serie.score(), score);
  EXPECT_EQ(fenetre->etat->serie.cible(), cible);
  gtk_window_destroy(GTK_WINDOW(fenetre));
  itere_en_attente();
}

// Where the bus is named but not there, the game still registers, alone.
TEST(Instance, StartsAloneWhenNoSessionBusAnswers) {
  g_setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/pimola-bus", TRUE);
  // The toolkit warns that it has no bus: expected here, so warnings are not
  // fatal in this test (criticals still are).
  g_log_set_always_fatal(GLogLevelFlags(G_LOG_FATAL_MASK | G_LOG_LEVEL_CRITICAL));
  // The accessibility bus of the shared test display may still be found
  // without a session bus, and the toolkit trips over it; it is not ours.
  g_setenv("GTK_A11Y", "none", TRUE);
  auto app = take_ref(pimola_app_new());
  ASSERT_TRUE(enregistre_application(G_APPLICATION(app.get())));
  EXPECT_FALSE(g_application_get_is_remote(G_APPLICATION(app.get())));
  EXPECT_EQ(g_application_get_dbus_connection(G_APPLICATION(app.get())), nullptr);
  g_application_activate(G_APPLICATION(app.get()));
  GtkWindow* fenetre = gtk_application_get_active_window(GTK_APPLICATION(app.get()));
  ASSERT_TRUE(PIMOLA_IS_WINDOW(fenetre));
  EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(fenetre)));
  gtk_window_destroy(fenetre);
  itere_en_attente();
}

// A bus that is there but refuses the registration (here: the game's object
// is already exported on this connection) makes a lone instance, not a failure.
TEST(Instance, ARefusedRegistrationFallsBackToALoneInstance) {
  if (!bus_de_session()) GTEST_SKIP() << "needs a session bus";
  auto premiere = take_ref(pimola_app_new("org.kavrel.Pimola.Refus"));
  ASSERT_TRUE(g_application_register(G_APPLICATION(premiere.get()), nullptr, nullptr));
  auto seconde = take_ref(pimola_app_new("org.kavrel.Pimola.Refus"));
  auto refusee = take_ref(pimola_app_new("org.kavrel.Pimola.Refus"));
  ASSERT_FALSE(g_application_register(G_APPLICATION(refusee.get()), nullptr, nullptr));
  EXPECT_TRUE(enregistre_application(G_APPLICATION(seconde.get())));
  EXPECT_FALSE(g_application_get_is_remote(G_APPLICATION(seconde.get())));
  g_application_activate(G_APPLICATION(seconde.get()));
  GtkWindow* fenetre = gtk_application_get_active_window(GTK_APPLICATION(seconde.get()));
  ASSERT_TRUE(PIMOLA_IS_WINDOW(fenetre));
  gtk_window_destroy(fenetre);
  itere_en_attente();
}
