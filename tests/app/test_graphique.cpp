// The chart widget drawn for real in the light and the dark style: its bars
// take the theme's blue, lighter on a dark background, and leave an empty
// place for a value that is missing.
#include <gtest/gtest.h>

#include <cmath>

#include "app/pimola-chart.hpp"
#include "tests/app/outils_fenetre.hpp"

namespace pimola::essai {
namespace {

struct Pixel {
  int r, g, b;
};

class GraphiqueDessine : public ::testing::Test {
protected:
  void SetUp() override { application(); }

  void TearDown() override {
    if (fenetre) gtk_window_destroy(fenetre);
    adw_style_manager_set_color_scheme(adw_style_manager_get_default(), ADW_COLOR_SCHEME_DEFAULT);
    itere_en_attente();
  }

  // Shows the chart alone in a window of the given style and draws it into
  // pixels, as the renderer of that window does.
  std::vector<guchar> dessine(AdwColorScheme style, DonneesGraphique donnees) {
    adw_style_manager_set_color_scheme(adw_style_manager_get_default(), style);
    fenetre = GTK_WINDOW(gtk_window_new());
    graphique = PIMOLA_CHART(pimola_chart_new());
    pimola_chart_set_donnees(graphique, std::move(donnees));
    gtk_window_set_child(fenetre, GTK_WIDGET(graphique));
    gtk_window_set_default_size(fenetre, LARGEUR, HAUTEUR);
    gtk_window_present(fenetre);
    EXPECT_TRUE(itere_jusqu_a([&] { return gtk_widget_get_width(GTK_WIDGET(graphique)) == LARGEUR; }));
    g_autoptr(GdkPaintable) image = gtk_widget_paintable_new(GTK_WIDGET(graphique));
    GtkSnapshot* snapshot = gtk_snapshot_new();
    gdk_paintable_snapshot(image, snapshot, LARGEUR, HAUTEUR);
    GskRenderNode* noeud = gtk_snapshot_free_to_node(snapshot);
    std::vector<guchar> pixels(static_cast<std::size_t>(LARGEUR * HAUTEUR * 4));
    if (!noeud) return pixels;
    const graphene_rect_t zone = GRAPHENE_RECT_INIT(0, 0, LARGEUR, HAUTEUR);
    g_autoptr(GdkTexture) texture =
        gsk_renderer_render_texture(gtk_native_get_renderer(GTK_NATIVE(fenetre)), noeud, &zone);
    gsk_render_node_unref(noeud);
    gdk_texture_download(texture, pixels.data(), LARGEUR * 4);
    return pixels;
  }

  // Cairo's order in memory: blue, green, red, alpha.
  static Pixel pixel(const std::vector<guchar>& p, int x, int y) {
    const std::size_t i = static_cast<std::size_t>((y * LARGEUR + x) * 4);
    return {p[i + 2], p[i + 1], p[i]};
  }

  static DonneesGraphique barres(std::vector<double> valeurs) {
    DonneesGraphique d;
    d.titre = "Score";
    d.valeurs = std::move(valeurs);
    d.maximum = 10;
    return d;
  }

  static constexpr int LARGEUR = 300, HAUTEUR = 200;
  GtkWindow* fenetre = nullptr;
  PimolaChart* graphique = nullptr;
};

TEST_F(GraphiqueDessine, BarsTakeTheBlueOfEachStyle) {
  struct Cas {
    AdwColorScheme style;
    Pixel bleu;
  };
  for (const Cas& c : {Cas{ADW_COLOR_SCHEME_FORCE_LIGHT, {0x35, 0x84, 0xe4}},
                       Cas{ADW_COLOR_SCHEME_FORCE_DARK, {0x78, 0xae, 0xed}}}) {
    const auto pixels = dessine(c.style, barres({10}));
    const Pixel p = pixel(pixels, LARGEUR / 2 + 10, HAUTEUR / 2);
    EXPECT_NEAR(p.r, c.bleu.r, 2);
    EXPECT_NEAR(p.g, c.bleu.g, 2);
    EXPECT_NEAR(p.b, c.bleu.b, 2);
    gtk_window_destroy(fenetre);
    fenetre = nullptr;
  }
}

TEST_F(GraphiqueDessine, MissingValueLeavesItsPlaceEmpty) {
  // Three places: the middle one without a value, the others full height.
  const auto pixels = dessine(ADW_COLOR_SCHEME_FORCE_LIGHT, barres({10, std::nan(""), 10}));
  const auto est_bleu = [&](int x) {
    const Pixel p = pixel(pixels, x, HAUTEUR / 2);
    return std::abs(p.r - 0x35) <= 2 && std::abs(p.b - 0xe4) <= 2;
  };
  int bleus_au_milieu = 0, bleus_ailleurs = 0;
  for (int x = 0; x < LARGEUR; ++x) {
    const bool milieu = x > LARGEUR * 0.45 && x < LARGEUR * 0.6;
    (milieu ? bleus_au_milieu : bleus_ailleurs) += est_bleu(x) ? 1 : 0;
  }
  EXPECT_EQ(bleus_au_milieu, 0);
  EXPECT_GT(bleus_ailleurs, 60);
}

}  // namespace
}  // namespace pimola::essai
