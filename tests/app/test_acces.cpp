// Every child can play: a window that keeps one size in every state and
// language, objects buttons of exactly 200 x 200, keyboard focus where the next
// key press is meant, and the picture that was asked for framed in green
// after a mistake.
#include <array>
#include <utility>

#include "tests/app/fixture_fenetre.hpp"

using namespace pimola;
using namespace pimola::essai;

namespace {

struct Taille {
  int largeur = 0;
  int hauteur = 0;
  bool operator==(const Taille&) const = default;
};

std::ostream& operator<<(std::ostream& flux, const Taille& t) {
  return flux << t.largeur << "x" << t.hauteur;
}


// The size the window asks for, and the size it has once the display has
// answered: a window that grows does so within a few frames.
std::pair<Taille, Taille> tailles(PimolaWindow* fenetre) {
  GtkWidget* w = GTK_WIDGET(fenetre);
  attend_une_image(w);
  Taille voulue;
  int minimum = 0;
  gtk_widget_measure(w, GTK_ORIENTATION_HORIZONTAL, -1, &minimum, &voulue.largeur, nullptr, nullptr);
  gtk_widget_measure(w, GTK_ORIENTATION_VERTICAL, -1, &minimum, &voulue.hauteur, nullptr, nullptr);
  // The display's answer to a new size comes a frame or more later: the size
  // is read once two painted frames in a row show the same.
  const auto eue = [w] { return Taille{gtk_widget_get_width(w), gtk_widget_get_height(w)}; };
  Taille precedente{-1, -1};
  itere_jusqu_a([&] {
    attend_une_image(w);
    return std::exchange(precedente, eue()) == eue();
  });
  return {voulue, eue()};
}


const char* const LANGUES[] = {"fr", "en", "es", "de", "it", "nl", "oc", "co"};

}  // namespace

using Acces = FixtureFenetre;

class TailleFixe : public FixtureFenetre, public ::testing::WithParamInterface<const char*> {
protected:
  // Opens a window in the language and mode, and checks it against `attendue`
  // in each state that a series goes through.
  void parcourt_etats(const char* mode, const std::pair<Taille, Taille>& attendue) {
    config["mode"] = mode;
    config["language"] = GetParam();
    ouvre();
    auto verifie = [&](const char* etat_serie) {
      SCOPED_TRACE(std::string(mode) + ", " + etat_serie);
      const auto [voulue, eue] = tailles(fenetre);
      EXPECT_EQ(voulue, attendue.first);
      EXPECT_EQ(eue, attendue.second);
    };
    verifie("asking");
    if (std::string(mode) == "objets") {
      // The lowest and the highest place an object can take.
      for (int y : {Y_OBJET_MAX, 0}) {
        gtk_fixed_move(fenetre->_zone_objets, GTK_WIDGET(fenetre->button_left_obj), 0, y);
        gtk_fixed_move(fenetre->_zone_objets, GTK_WIDGET(fenetre->button_right_obj),
                       X_OBJET_DROITE, Y_OBJET_MAX - y);
        verifie("objects moved");
      }
    }
    repond_vite(fenetre, true);
    verifie("right answer");
    avance_maintenant(fenetre);
    repond_vite(fenetre, false);
    verifie("wrong answer");
    avance_maintenant(fenetre);
    joue_serie(fenetre, 3);
    verifie("end screen");
    fenetre->_on_dossier_choisi(home.chemin() / "vide");
    verifie(std::string(mode) == "objets" ? "new objects series" : "no pictures");
    ferme_fenetre(fenetre);
    fenetre = nullptr;
  }
};

// The reference is a French window in hands mode, as it first comes up.
TEST_P(TailleFixe, OneWindowSizeInEveryStateOfBothModes) {
  std::filesystem::create_directories(home.chemin() / "vide");
  ouvre();
  const auto reference = tailles(fenetre);
  ferme_fenetre(fenetre);
  fenetre = nullptr;
  parcourt_etats("mains", reference);
  parcourt_etats("objets", reference);
}

INSTANTIATE_TEST_SUITE_P(Langues, TailleFixe, ::testing::ValuesIn(LANGUES));


TEST_F(Acces, ObjectsButtonsAreExactly200SquareAtBothEdgesOfA700By480Area) {
  config["mode"] = "objets";
  ouvre();
  GtkWidget* zone = GTK_WIDGET(fenetre->_zone_objets);
  gtk_fixed_move(fenetre->_zone_objets, GTK_WIDGET(fenetre->button_left_obj), 0, Y_OBJET_MAX);
  gtk_fixed_move(fenetre->_zone_objets, GTK_WIDGET(fenetre->button_right_obj), X_OBJET_DROITE, 0);
  ASSERT_TRUE(attend_une_image(zone));
  EXPECT_EQ(gtk_widget_get_width(zone), 700);
  EXPECT_EQ(gtk_widget_get_height(zone), 480);
  struct Cas {
    GtkButton* bouton;
    float x, y;
  };
  for (const Cas& cas : {Cas{fenetre->button_left_obj, 0, Y_OBJET_MAX},
                         Cas{fenetre->button_right_obj, X_OBJET_DROITE, 0}}) {
    graphene_rect_t cadre;
    ASSERT_TRUE(gtk_widget_compute_bounds(GTK_WIDGET(cas.bouton), zone, &cadre));
    EXPECT_EQ(cadre.origin.x, cas.x);
    EXPECT_EQ(cadre.origin.y, cas.y);
    EXPECT_EQ(cadre.size.width, 200);
    EXPECT_EQ(cadre.size.height, 200);
    EXPECT_EQ(gtk_widget_get_width(GTK_WIDGET(fenetre->_picture_left_obj)), 200);
  }
}


namespace {

GtkWidget* focus(PimolaWindow* fenetre) { return gtk_window_get_focus(GTK_WINDOW(fenetre)); }

}  // namespace

// At start and after each advance, the left picture; during the pause after
// an answer, the game area itself, where Space and Enter do nothing; the
// replay button on the end screen. Never the menu button.
TEST_F(Acces, FocusFollowsTheSeriesInBothModes) {
  for (const char* mode : {"mains", "objets"}) {
    SCOPED_TRACE(mode);
    config["mode"] = mode;
    ouvre();
    GtkWidget* gauche = GTK_WIDGET(bouton(fenetre, Slot::left));
    EXPECT_EQ(focus(fenetre), gauche);
    for (bool juste : {true, false}) {
      ASSERT_TRUE(repond(fenetre, juste));
      ASSERT_TRUE(focus(fenetre));
      EXPECT_EQ(focus(fenetre), GTK_WIDGET(fenetre->_mode_stack));
      EXPECT_FALSE(GTK_IS_BUTTON(focus(fenetre)));
      avance_maintenant(fenetre);
      EXPECT_EQ(focus(fenetre), gauche);
      // Tab goes from the left picture to the right one, not into the stack.
      EXPECT_FALSE(gtk_widget_get_focusable(GTK_WIDGET(fenetre->_mode_stack)));
    }
    joue_serie(fenetre, 5);
    EXPECT_EQ(focus(fenetre), GTK_WIDGET(fenetre->_bouton_rejouer));
    ASSERT_TRUE(active(fenetre->_bouton_rejouer));
    ASSERT_TRUE(attend_images(fenetre));
    EXPECT_EQ(focus(fenetre), gauche);
    ferme_fenetre(fenetre);
    fenetre = nullptr;
  }
}


TEST_F(Acces, NoPicturesKeepsTheFocusInTheGameArea) {
  std::filesystem::remove_all(images_dir);
  ouvre();
  ASSERT_EQ(consigne(), texte("fr", "aucune_image"));
  EXPECT_EQ(focus(fenetre), GTK_WIDGET(fenetre->_mode_stack));
}


// A series started from the open menu leaves the keyboard in the menu.
TEST_F(Acces, ANewSeriesFromTheOpenMenuLeavesTheFocusInTheMenu) {
  ouvre();
  ouvre_menu();
  GtkWidget* boite = gtk_popover_get_child(fenetre->_popover);
  ASSERT_TRUE(itere_jusqu_a([&] {
    GtkWidget* f = focus(fenetre);
    return f && gtk_widget_is_ancestor(f, boite);
  }));
  GtkWidget* avant = focus(fenetre);
  fenetre->_nouvelle_serie();
  EXPECT_EQ(focus(fenetre), avant);
}


namespace {

// What a person sees of a widget: it is drawn alone into pixels, as the
// window draws it.
struct Pixels {
  int largeur = 0, hauteur = 0;
  std::vector<guchar> octets;  // B, G, R, A, premultiplied

  std::array<int, 3> rvb(int x, int y) const {
    const guchar* p = &octets[(static_cast<size_t>(y) * largeur + x) * 4];
    return {p[2], p[1], p[0]};
  }
};

Pixels dessine(PimolaWindow* fenetre, GtkWidget* w) {
  attend_une_image(w);
  Pixels image{gtk_widget_get_width(w), gtk_widget_get_height(w), {}};
  g_autoptr(GdkPaintable) vue = gtk_widget_paintable_new(w);
  g_autoptr(GtkSnapshot) instantane = gtk_snapshot_new();
  gdk_paintable_snapshot(vue, instantane, image.largeur, image.hauteur);
  g_autoptr(GskRenderNode) noeud = gtk_snapshot_free_to_node(g_steal_pointer(&instantane));
  GskRenderer* rendu = gtk_native_get_renderer(GTK_NATIVE(fenetre));
  const graphene_rect_t cadre = GRAPHENE_RECT_INIT(0, 0, float(image.largeur), float(image.hauteur));
  g_autoptr(GdkTexture) texture = gsk_renderer_render_texture(rendu, noeud, &cadre);
  image.octets.resize(static_cast<size_t>(image.largeur) * image.hauteur * 4);
  gdk_texture_download(texture, image.octets.data(), static_cast<gsize>(image.largeur) * 4);
  return image;
}

constexpr std::array<int, 3> VERT{0x1a, 0x7f, 0x37};

}  // namespace

// After a mistake the picture that was asked for stays at full strength in a
// green frame and the other fades; the next exercise clears the frame; a right
// answer frames nothing.
TEST_F(Acces, AfterAMistakeTheRightPictureIsFramedInGreenAtFullStrength) {
  for (const char* mode : {"mains", "objets"}) {
    SCOPED_TRACE(mode);
    config["mode"] = mode;
    ouvre();
    const Slot juste = slot_de(fenetre, true);
    const Slot faux = slot_de(fenetre, false);
    GtkWidget* attendu = GTK_WIDGET(bouton(fenetre, juste));
    GtkWidget* autre = GTK_WIDGET(bouton(fenetre, faux));
    const Pixels avant_attendu = dessine(fenetre, attendu);
    const Pixels avant_autre = dessine(fenetre, autre);
    const int mx = avant_attendu.largeur / 2, my = avant_attendu.hauteur / 2;

    ASSERT_TRUE(repond(fenetre, false));
    ASSERT_EQ(consigne(), "Erreur !");
    EXPECT_FALSE(actif(GTK_BUTTON(attendu)) || actif(GTK_BUTTON(autre)));
    EXPECT_TRUE(a_classe(attendu, "reponse-attendue"));
    EXPECT_FALSE(a_classe(autre, "reponse-attendue"));
    const Pixels apres_attendu = dessine(fenetre, attendu);
    const Pixels apres_autre = dessine(fenetre, autre);
    EXPECT_EQ(apres_attendu.rvb(mx, my), avant_attendu.rvb(mx, my));
    EXPECT_NE(apres_autre.rvb(mx, my), avant_autre.rvb(mx, my));
    EXPECT_EQ(apres_attendu.rvb(2, my), VERT);
    EXPECT_EQ(apres_attendu.rvb(mx, apres_attendu.hauteur - 3), VERT);
    EXPECT_NE(apres_autre.rvb(2, my), VERT);

    avance_maintenant(fenetre);
    for (Slot slot : SLOTS) {
      GtkWidget* b = GTK_WIDGET(bouton(fenetre, slot));
      EXPECT_FALSE(a_classe(b, "reponse-attendue"));
      EXPECT_NE(dessine(fenetre, b).rvb(2, my), VERT);
    }
    ASSERT_TRUE(repond(fenetre, true));
    for (Slot slot : SLOTS)
      EXPECT_FALSE(a_classe(GTK_WIDGET(bouton(fenetre, slot)), "reponse-attendue"));
    ferme_fenetre(fenetre);
    fenetre = nullptr;
  }
}
