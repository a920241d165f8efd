// The window as it comes up: its widget tree with sizes, spacings, classes and
// wiring, and the first exercise already on show.
#include "tests/app/fixture_fenetre.hpp"

using namespace pimola;
using namespace pimola::essai;

namespace {

// Each side is its own expectation, so one wrong margin does not hide the others.
void marges(GtkWidget* w, int attendue) {
  EXPECT_EQ(gtk_widget_get_margin_top(w), attendue);
  EXPECT_EQ(gtk_widget_get_margin_bottom(w), attendue);
  EXPECT_EQ(gtk_widget_get_margin_start(w), attendue);
  EXPECT_EQ(gtk_widget_get_margin_end(w), attendue);
}


// Checks the size the widget asks for, not the one it was given by the layout; GTK reports -1 for
// a dimension never requested.
void taille_demandee(GtkWidget* w, int largeur, int hauteur) {
  int l = 0, h = 0;
  gtk_widget_get_size_request(w, &l, &h);
  EXPECT_EQ(l, largeur);
  EXPECT_EQ(h, hauteur);
}

}  // namespace

using Fenetre = FixtureFenetre;

TEST_F(Fenetre, RootBoxHoldsHeaderStackInstructionAndReplayInOrder) {
  ouvre();
  EXPECT_FALSE(gtk_window_get_resizable(GTK_WINDOW(fenetre)));
  EXPECT_STREQ(gtk_window_get_icon_name(GTK_WINDOW(fenetre)), "org.kavrel.Pimola");
  // The root box is reached as the parent of the header label, then checked to be a box before it
  // is used as one.
  GtkWidget* racine = gtk_widget_get_parent(GTK_WIDGET(fenetre->_label_entete));
  ASSERT_TRUE(GTK_IS_BOX(racine));
  EXPECT_EQ(gtk_orientable_get_orientation(GTK_ORIENTABLE(racine)), GTK_ORIENTATION_VERTICAL);
  EXPECT_EQ(gtk_box_get_spacing(GTK_BOX(racine)), 8);
  marges(racine, 8);
  const std::vector<GtkWidget*> attendus{
      GTK_WIDGET(fenetre->_label_entete), GTK_WIDGET(fenetre->_mode_stack),
      GTK_WIDGET(fenetre->_label_consigne), GTK_WIDGET(fenetre->_bouton_rejouer)};
  // The whole list is compared, so an extra child or a change of order fails as well as a missing
  // one.
  EXPECT_EQ(enfants(racine), attendus);
  EXPECT_TRUE(a_classe(GTK_WIDGET(fenetre->_label_entete), "entete"));
  EXPECT_TRUE(a_classe(GTK_WIDGET(fenetre->_label_consigne), "consigne"));
  EXPECT_EQ(gtk_label_get_justify(fenetre->_label_consigne), GTK_JUSTIFY_CENTER);
  EXPECT_FALSE(visible(GTK_WIDGET(fenetre->_bouton_rejouer)));
  // The std::string makes this compare the text; two char pointers would be compared by address.
  EXPECT_EQ(gtk_button_get_label(fenetre->_bouton_rejouer), std::string("Rejouer"));
  EXPECT_EQ(gtk_widget_get_halign(GTK_WIDGET(fenetre->_bouton_rejouer)), GTK_ALIGN_CENTER);
}

TEST_F(Fenetre, HeaderBarHoldsTheMenuButtonAndItsPopover) {
  ouvre();
  EXPECT_STREQ(gtk_menu_button_get_icon_name(fenetre->_menu_toggle), "open-menu-symbolic");
  EXPECT_EQ(GTK_WIDGET(gtk_menu_button_get_popover(fenetre->_menu_toggle)), GTK_WIDGET(fenetre->_popover));
  EXPECT_EQ(gtk_popover_get_position(fenetre->_popover), GTK_POS_BOTTOM);
  // Found by climbing from the menu button, which proves that the button is inside a header bar;
  // null would mean it is not.
  GtkWidget* barre = gtk_widget_get_ancestor(GTK_WIDGET(fenetre->_menu_toggle), ADW_TYPE_HEADER_BAR);
  ASSERT_TRUE(barre);
  // The header bar sits above the game, inside the window's content.
  EXPECT_TRUE(gtk_widget_is_ancestor(barre, GTK_WIDGET(fenetre)));
  EXPECT_FALSE(gtk_widget_is_ancestor(GTK_WIDGET(fenetre->_label_entete), barre));
}

TEST_F(Fenetre, HandsPageHasTwoButtonsOfPicturesAtFullSize) {
  ouvre();
  // With no transition, a change of mode shows the other page at once instead of animating between
  // the two.
  EXPECT_EQ(gtk_stack_get_transition_type(fenetre->_mode_stack), GTK_STACK_TRANSITION_TYPE_NONE);
  EXPECT_EQ(gtk_stack_get_child_by_name(fenetre->_mode_stack, "mains"),
            GTK_WIDGET(fenetre->_boutons_box));
  EXPECT_EQ(gtk_box_get_spacing(fenetre->_boutons_box), 8);
  EXPECT_EQ(gtk_widget_get_halign(GTK_WIDGET(fenetre->_boutons_box)), GTK_ALIGN_CENTER);
  const std::vector<GtkWidget*> boutons{GTK_WIDGET(fenetre->button_left),
                                        GTK_WIDGET(fenetre->button_right)};
  EXPECT_EQ(enfants(GTK_WIDGET(fenetre->_boutons_box)), boutons);
  for (auto [b, image] : {std::pair{fenetre->button_left, fenetre->_picture_left},
                          std::pair{fenetre->button_right, fenetre->_picture_right}}) {
    EXPECT_EQ(gtk_button_get_child(b), GTK_WIDGET(image));
    EXPECT_EQ(gtk_picture_get_content_fit(image), GTK_CONTENT_FIT_CONTAIN);
    // Two pictures of 368 and the spacing of 8 ask for 744 across, before any padding of the
    // buttons.
    taille_demandee(GTK_WIDGET(image), 368, 368);
  }
}

TEST_F(Fenetre, ObjectsPageIsAFixedAreaWithTheButtonsAtBothEdges) {
  ouvre();
  EXPECT_EQ(gtk_stack_get_child_by_name(fenetre->_mode_stack, "objets"),
            GTK_WIDGET(fenetre->_zone_objets));
  // The width fits the two positions below: the left button covers 0 to 200, and the right one
  // starts at 500 and ends at 700, the far edge.
  taille_demandee(GTK_WIDGET(fenetre->_zone_objets), 700, 480);
  EXPECT_EQ(gtk_widget_get_halign(GTK_WIDGET(fenetre->_zone_objets)), GTK_ALIGN_CENTER);
  struct Cas {
    GtkButton* bouton;
    GtkPicture* image;
    // Expected horizontal position in the fixed area; the vertical one is the same for both
    // buttons.
    double x;
  };
  for (const Cas& cas : {Cas{fenetre->button_left_obj, fenetre->_picture_left_obj, 0},
                         Cas{fenetre->button_right_obj, fenetre->_picture_right_obj, 500}}) {
    EXPECT_EQ(gtk_button_get_child(cas.bouton), GTK_WIDGET(cas.image));
    taille_demandee(GTK_WIDGET(cas.bouton), 200, 200);
    taille_demandee(GTK_WIDGET(cas.image), 200, 200);
    EXPECT_EQ(gtk_picture_get_content_fit(cas.image), GTK_CONTENT_FIT_CONTAIN);
    const auto [x, y] = position_objet(fenetre, cas.bouton);
    EXPECT_EQ(x, cas.x);
    // Not yet moved by an objects exercise: the objects stay empty in hands mode.
    EXPECT_EQ(y, 0);
    // The default mode here is hands, so the pictures of the objects page must not have been
    // filled by the first exercise.
    EXPECT_EQ(gtk_picture_get_paintable(cas.image), nullptr);
  }
}

// The first exercise is on show in the saved mode before the window appears.
TEST_F(Fenetre, FirstExerciseShowsInTheSavedModeAndLanguage) {
  // The two instructions and the header are literal texts, or null when the expected text is to be
  // looked up in the language's table instead.
  struct Cas {
    const char* mode;
    const char* langue;
    const char* page;
    const char* consigne_g;
    const char* consigne_d;
    const char* entete;
  };
  // The French rows pin the exact wording; the English row checks that the window follows the
  // saved language, whatever its texts say.
  const Cas cas_list[] = {
      {"mains", "fr", "mains", "Clique sur la main GAUCHE", "Clique sur la main DROITE",
       "Exercice 1/10 — Score : 0/10"},
      {"objets", "fr", "objets", "Clique sur l'image de GAUCHE", "Clique sur l'image de DROITE",
       "Exercice 1/10 — Score : 0/10"},
      {"mains", "en", "mains", nullptr, nullptr, nullptr},
  };
  for (const Cas& cas : cas_list) {
    SCOPED_TRACE(std::string(cas.mode) + " " + cas.langue);
    // Set before the window opens, since it takes its mode and language from the saved settings.
    config["mode"] = cas.mode;
    config["language"] = cas.langue;
    ouvre();
    EXPECT_STREQ(gtk_stack_get_visible_child_name(fenetre->_mode_stack), cas.page);
    EXPECT_EQ(etat().serie.exercice_n(), 1);
    // The side asked for is not fixed by the test, so it is read from the series and picks which
    // of the two instructions must be on show.
    const bool gauche = etat().serie.cible() == Cote::gauche;
    const std::string attendue =
        cas.consigne_g ? (gauche ? cas.consigne_g : cas.consigne_d)
                       : texte(cas.langue, cle_instruction(*etat().serie.cible(), false));
    EXPECT_EQ(consigne(), attendue);
    // The values are the exercise number and the score: 1 and 0 give "Exercice 1/10 — Score :
    // 0/10" in French.
    EXPECT_EQ(entete(), cas.entete ? cas.entete : texte(cas.langue, "exercice_score", {1, 0}));
    EXPECT_TRUE(actif(bouton(fenetre, Slot::left)) && actif(bouton(fenetre, Slot::right)));
    ferme_fenetre(fenetre);
    // Cleared so that no pointer to the closed window remains when the next round opens its own or
    // the test ends.
    fenetre = nullptr;
  }
}
