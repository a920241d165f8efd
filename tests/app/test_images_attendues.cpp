// Pictures that take long to prepare, in the real window: the main loop never
// waits for them (the menu opens, the window closes, the application ends),
// the exercise shows whole once both are back, and a new series, a change of
// mode or level, or closing the window cancels them and never shows them.
// The pictures are held back by a preparation that waits for the test.
#include "app/texture.hpp"
#include "tests/app/fixture_fenetre.hpp"
#include "tests/app/outils_menu.hpp"
#include "tests/outils/preparation_retenue.hpp"

using namespace pimola;
using namespace pimola::essai;

namespace {

std::string score_fr(int n, int s) { return texte("fr", "exercice_score", {n, s}); }


std::vector<guchar> octets(GdkPaintable* image) {
  if (!GDK_IS_TEXTURE(image)) return {};
  GdkTexture* texture = GDK_TEXTURE(image);
  const int largeur = gdk_texture_get_width(texture), hauteur = gdk_texture_get_height(texture);
  std::vector<guchar> tout(static_cast<std::size_t>(largeur) * hauteur * 4);
  gdk_texture_download(texture, tout.data(), static_cast<gsize>(largeur) * 4);
  return tout;
}


std::vector<guchar> octets(const MainTiree& main) {
  const auto texture = texture_depuis_image(prepare_image(main.image, main.angle));
  return octets(GDK_PAINTABLE(texture.get()));
}


std::vector<Demande> demandes_en_vue(PimolaWindow* f) {
  const Serie& serie = f->etat->serie;
  if (serie.objets() || serie.etat() != EtatSerie::question) return {};
  const PlanMains& plan = *serie.plan_mains();
  return {{plan.left.image, plan.left.angle, 1}, {plan.right.image, plan.right.angle, 1}};
}

}  // namespace

class ImagesAttendues : public FixtureFenetre {
protected:
  // Opens the window on its first exercise, then holds back every picture
  // asked for after it; answers it and starts the next one, whose two
  // pictures are then held. Gives the index of the first held call.
  std::size_t ouvre_puis_retient_la_suivante() {
    sauvegarde_config(depuis_json(config, chemins), chemins);
    OptionsFenetre o = options();
    o.preparation = retenue.fonction();
    fenetre = ouvre_fenetre(std::move(o));
    EXPECT_FALSE(etat().attend_images);
    retenue.ferme();
    const std::size_t premier = retenue.appels();
    EXPECT_TRUE(repond(fenetre, true));
    EXPECT_TRUE(retenue.attend_appels(premier + 2));
    fenetre->_annule_enchainement();
    fenetre->_exercice_suivant();
    EXPECT_TRUE(etat().attend_images);
    return premier;
  }

  void TearDown() override {
    retenue.ouvre();
    FixtureFenetre::TearDown();
  }

  PreparationRetenue retenue;
};

TEST_F(ImagesAttendues, TheExerciseShowsWholeWhenItsPicturesAreBackAndTheMenuOpensMeanwhile) {
  ouvre_puis_retient_la_suivante();
  GdkPaintable* avant_gauche = gtk_picture_get_paintable(fenetre->_picture_left);
  GdkPaintable* avant_droite = gtk_picture_get_paintable(fenetre->_picture_right);
  // The answered exercise stays in view, nothing of the next one shows, and
  // no answer is taken.
  EXPECT_EQ(etat().serie.exercice_n(), 2);
  EXPECT_EQ(entete(), score_fr(1, 1));
  EXPECT_EQ(consigne(), "Bravo !");
  for (Slot slot : SLOTS) {
    EXPECT_FALSE(actif(bouton(fenetre, slot)));
    fenetre->_clique(slot);
  }
  EXPECT_EQ(etat().serie.score(), 1);
  EXPECT_EQ(gtk_picture_get_paintable(fenetre->_picture_left), avant_gauche);
  // The main loop is free: the menu opens and closes.
  ouvre_menu();
  EXPECT_TRUE(gtk_widget_get_mapped(GTK_WIDGET(fenetre->_popover)));
  gtk_popover_popdown(fenetre->_popover);
  EXPECT_TRUE(itere_jusqu_a([&] { return !gtk_widget_get_mapped(GTK_WIDGET(fenetre->_popover)); }));
  EXPECT_TRUE(etat().attend_images);
  EXPECT_EQ(gtk_picture_get_paintable(fenetre->_picture_right), avant_droite);

  retenue.ouvre();
  ASSERT_TRUE(attend_images(fenetre));
  EXPECT_EQ(entete(), score_fr(2, 1));
  EXPECT_NE(consigne(), "Bravo !");
  EXPECT_FALSE(a_classe(GTK_WIDGET(fenetre->_label_consigne), "consigne-bravo"));
  const PlanMains& plan = *etat().serie.plan_mains();
  EXPECT_EQ(octets(gtk_picture_get_paintable(fenetre->_picture_left)), octets(plan.left));
  EXPECT_EQ(octets(gtk_picture_get_paintable(fenetre->_picture_right)), octets(plan.right));
  ASSERT_TRUE(atteignable(bouton(fenetre, Slot::left)));
  ASSERT_TRUE(repond(fenetre, false));
  EXPECT_EQ(entete(), score_fr(2, 1));
  EXPECT_EQ(consigne(), "Erreur !");
}

// What replaces the exercise that waits cancels its pictures (unless it asks
// for the very same one), and they never show, even when they come back.
TEST_F(ImagesAttendues, ANewSeriesAChangeOfModeOrLevelOrClosingCancelsThePendingPictures) {
  struct Cas {
    const char* nom;
    std::function<void(PimolaWindow*&)> remplace;
  };
  const Cas cas[] = {
      {"nouvelle_serie", [](PimolaWindow*& f) { f->_nouvelle_serie(); }},
      {"mode_objets", [](PimolaWindow*& f) { gtk_drop_down_set_selected(controles_menu(f).mode, 1); }},
      {"niveau_4", [](PimolaWindow*& f) { gtk_drop_down_set_selected(controles_menu(f).niveau, 3); }},
      {"fermeture", [](PimolaWindow*& f) { ferme_fenetre(std::exchange(f, nullptr)); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::size_t premier = ouvre_puis_retient_la_suivante();
    GdkPaintable* avant = gtk_picture_get_paintable(fenetre->_picture_left);
    c.remplace(fenetre);
    const std::vector<Demande> en_vue = fenetre ? demandes_en_vue(fenetre) : std::vector<Demande>{};
    int annulees = 0;
    for (std::size_t i : {premier, premier + 1}) {
      const PreparationRetenue::Appel appel = retenue.appel(i);
      const bool gardee = std::find(en_vue.begin(), en_vue.end(), appel.demande) != en_vue.end();
      EXPECT_NE(appel.annulee, gardee) << i;
      annulees += appel.annulee;
    }
    EXPECT_GT(annulees, 0);
    retenue.ouvre();
    ASSERT_TRUE(itere_jusqu_a([&] { return retenue.appel(premier).finie && retenue.appel(premier + 1).finie; }));
    if (!fenetre) continue;
    ASSERT_TRUE(attend_images(fenetre));
    EXPECT_EQ(entete(), score_fr(1, 0));
    if (etat().serie.objets()) {
      EXPECT_STREQ(gtk_stack_get_visible_child_name(fenetre->_mode_stack), "objets");
      EXPECT_EQ(gtk_picture_get_paintable(fenetre->_picture_left), avant);
    } else {
      const PlanMains& plan = *etat().serie.plan_mains();
      EXPECT_EQ(octets(gtk_picture_get_paintable(fenetre->_picture_left)), octets(plan.left));
      EXPECT_EQ(octets(gtk_picture_get_paintable(fenetre->_picture_right)), octets(plan.right));
    }
    EXPECT_TRUE(actif(bouton(fenetre, Slot::left)));
    ferme_fenetre(std::exchange(fenetre, nullptr));
    config["mode"] = "mains";
    config["niveau"] = 1;
  }
}

// The last window closes while its pictures are held: the application's run
// returns at once, the held work cancelled and still running, and that work
// ends on its own later without touching the window.
TEST_F(ImagesAttendues, TheApplicationEndsWithoutWaitingForAPicture) {
  sauvegarde_config(depuis_json(config, chemins), chemins);
  retenue.ferme();
  auto app = take_ref(pimola_app_new("org.kavrel.Pimola.Fin", G_APPLICATION_NON_UNIQUE));
  OptionsFenetre o = options();
  o.preparation = retenue.fonction();
  g_signal_connect(app.get(), "activate", G_CALLBACK(+[](PimolaApp* a, OptionsFenetre* options) {
                     pimola_window_new_avec(a, std::move(*options));
                   }), &o);
  // Once a picture is held, the window is closed, from the main loop.
  retenue.sur_appel([a = app.get()] {
    g_idle_add(+[](gpointer application) {
      GList* fenetres = gtk_application_get_windows(GTK_APPLICATION(application));
      if (fenetres) gtk_window_destroy(GTK_WINDOW(fenetres->data));
      return G_SOURCE_REMOVE;
    }, a);
  });
  EXPECT_EQ(g_application_run(G_APPLICATION(app.get()), 0, nullptr), 0);
  ASSERT_GE(retenue.appels(), 1u);
  for (std::size_t i = 0; i < retenue.appels(); ++i) {
    EXPECT_TRUE(retenue.appel(i).annulee);
    EXPECT_FALSE(retenue.appel(i).finie) << "the run waited for the held picture";
  }
  retenue.ouvre();
  EXPECT_TRUE(itere_jusqu_a([&] {
    for (std::size_t i = 0; i < retenue.appels(); ++i)
      if (!retenue.appel(i).finie) return false;
    return true;
  }));
}
