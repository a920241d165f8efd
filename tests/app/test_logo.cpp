// The maker's logo in the header bar, and what a click on it does.
#include <fstream>

#include "tests/app/fixture_fenetre.hpp"

using namespace pimola;
using namespace pimola::essai;

using Logo = FixtureFenetre;

TEST_F(Logo, NoLogoWhenTheFileIsMissingOrBroken) {
  const auto casse = home.chemin() / "kavrel_logo.png";
  std::ofstream(casse) << "\x89PNG\r\n\x1a\n pas une image";
  const auto dossier = home.chemin() / "un_dossier";
  std::filesystem::create_directories(dossier);
  for (const std::optional<std::filesystem::path>& chemin :
       {std::optional<std::filesystem::path>{}, std::optional{casse}, std::optional{dossier},
        std::optional{home.chemin() / "absent.png"}}) {
    SCOPED_TRACE(chemin ? chemin->string() : "no resource");
    logo = chemin;
    ouvre();
    EXPECT_EQ(fenetre->_logo, nullptr);
    GtkWidget* barre =
        gtk_widget_get_ancestor(GTK_WIDGET(fenetre->_menu_toggle), ADW_TYPE_HEADER_BAR);
    EXPECT_TRUE(barre);
    EXPECT_EQ(etat().serie.exercice_n(), 1);
    ferme_fenetre(fenetre);
    fenetre = nullptr;
  }
}

TEST_F(Logo, ALoadedLogoSitsInTheHeaderBarAndOpensTheWebsiteOnRelease) {
  logo = home.chemin() / "logo" / "kavrel_logo.png";
  ecrit_png(*logo, {20, 80, 200, 255}, 240, 80);  // drawn at 2x, like the shipped logo
  ouvre();
  ASSERT_TRUE(GTK_IS_PICTURE(fenetre->_logo));
  GtkPicture* image = GTK_PICTURE(fenetre->_logo);
  ASSERT_TRUE(gtk_picture_get_paintable(image));
  // Whatever the file's resolution, the logo asks for 28 px of height, and
  // the header bar does not grow to the file's own 80 px.
  EXPECT_EQ(gdk_paintable_get_intrinsic_height(gtk_picture_get_paintable(image)), 28);
  EXPECT_EQ(gdk_paintable_get_intrinsic_width(gtk_picture_get_paintable(image)), 84);
  int minimum = 0, naturelle = 0;
  gtk_widget_measure(fenetre->_logo, GTK_ORIENTATION_VERTICAL, -1, &minimum, &naturelle,
                     nullptr, nullptr);
  EXPECT_EQ(naturelle, 28);
  // Shown, it keeps that size although the header bar gives its start as much
  // room as the window controls at its end.
  gtk_window_present(GTK_WINDOW(fenetre));
  ASSERT_TRUE(itere_jusqu_a([&] { return gtk_widget_get_height(fenetre->_logo) > 0; }));
  EXPECT_EQ(gtk_widget_get_height(fenetre->_logo), 28);
  EXPECT_EQ(gtk_widget_get_width(fenetre->_logo), 84);
  EXPECT_EQ(gtk_picture_get_content_fit(image), GTK_CONTENT_FIT_CONTAIN);
  int largeur = 0, hauteur = 0;
  gtk_widget_get_size_request(fenetre->_logo, &largeur, &hauteur);
  EXPECT_EQ(largeur, -1);
  EXPECT_EQ(hauteur, 28);
  EXPECT_STREQ(gtk_widget_get_tooltip_text(fenetre->_logo), "www.kavrel.org");
  ASSERT_TRUE(gtk_widget_get_cursor(fenetre->_logo));
  EXPECT_STREQ(gdk_cursor_get_name(gtk_widget_get_cursor(fenetre->_logo)), "pointer");
  EXPECT_TRUE(gtk_widget_get_ancestor(fenetre->_logo, ADW_TYPE_HEADER_BAR));

  GtkGestureClick* clic = nullptr;
  g_autoptr(GListModel) controleurs = gtk_widget_observe_controllers(fenetre->_logo);
  for (guint i = 0; i < g_list_model_get_n_items(controleurs); ++i) {
    g_autoptr(GObject) c = G_OBJECT(g_list_model_get_item(controleurs, i));
    if (GTK_IS_GESTURE_CLICK(c)) clic = GTK_GESTURE_CLICK(c);
  }
  ASSERT_TRUE(clic);
  // The primary button only: another button's click does not reach it.
  EXPECT_EQ(gtk_gesture_single_get_button(GTK_GESTURE_SINGLE(clic)), guint(GDK_BUTTON_PRIMARY));
  const int exercice = etat().serie.exercice_n();
  const std::string texte_avant = consigne();
  EXPECT_TRUE(adresses.empty());
  g_signal_emit_by_name(clic, "released", 1, 10.0, 10.0);
  EXPECT_EQ(adresses, std::vector<std::string>{"https://www.kavrel.org"});
  EXPECT_EQ(etat().serie.exercice_n(), exercice);
  EXPECT_EQ(consigne(), texte_avant);
}
