// Pictures made at the window's scale factor. The suite runs twice: on the
// plain virtual display, and with GDK_SCALE=2 (test_app_fenetre_echelle_2).
#include <cstring>
#include <vector>

#include "app/texture.hpp"
#include "hands/preparation.hpp"
#include "tests/app/fixture_fenetre.hpp"

using namespace pimola;
using namespace pimola::essai;

using EchelleFenetre = FixtureFenetre;

namespace {

std::vector<guchar> octets(GdkPaintable* paintable) {
  GdkTexture* texture = GDK_TEXTURE(paintable);
  const int largeur = gdk_texture_get_width(texture), hauteur = gdk_texture_get_height(texture);
  std::vector<guchar> donnees(static_cast<std::size_t>(largeur) * hauteur * 4);
  gdk_texture_download(texture, donnees.data(), static_cast<gsize>(largeur) * 4);
  return donnees;
}

}  // namespace

// Each picture keeps its logical size (368, or 200 for objects) whatever the
// scale. On a plain screen it is the very texture of the prepared picture, pixel
// for pixel; on a dense one a texture of scale times the pixels is shown at
// that size. A change of scale draws the exercise on show again, same plan.
TEST_F(EchelleFenetre, MakesPicturesAtTheWindowsScaleAtTheirLogicalSize) {
  for (const char* mode : {"mains", "objets"}) {
    SCOPED_TRACE(mode);
    config["mode"] = mode;
    config["niveau"] = 4;  // tilts
    ouvre();
    const bool objets = std::strcmp(mode, "objets") == 0;
    const int echelle = gtk_widget_get_scale_factor(GTK_WIDGET(fenetre));
    const int taille = objets ? BTN_SIZE_OBJETS : BTN_SIZE;
    GtkPicture* images[2] = {objets ? fenetre->_picture_left_obj : fenetre->_picture_left,
                             objets ? fenetre->_picture_right_obj : fenetre->_picture_right};
    GdkPaintable* avant[2] = {};
    for (int i = 0; i < 2; ++i) {
      GdkPaintable* p = avant[i] = gtk_picture_get_paintable(images[i]);
      ASSERT_TRUE(p);
      EXPECT_EQ(gdk_paintable_get_intrinsic_width(p), taille);
      EXPECT_EQ(gdk_paintable_get_intrinsic_height(p), taille);
      EXPECT_EQ(GDK_IS_TEXTURE(p), echelle == 1);
    }
    if (echelle == 1 && !objets) {
      // The first pictures, prepared while the window was built, and the
      // next ones, prepared during the pause after an answer.
      for (int exercice = 1; exercice <= 2; ++exercice) {
        const PlanMains& plan = *etat().serie.plan_mains();
        const auto texture = [](const MainTiree& tiree) {
          return texture_depuis_image(prepare_image(tiree.image, tiree.angle));
        };
        EXPECT_EQ(octets(gtk_picture_get_paintable(images[0])),
                  octets(GDK_PAINTABLE(texture(plan.left).get())));
        EXPECT_EQ(octets(gtk_picture_get_paintable(images[1])),
                  octets(GDK_PAINTABLE(texture(plan.right).get())));
        repond_vite(fenetre, true);
        avance_maintenant(fenetre);
      }
      for (int i = 0; i < 2; ++i) avant[i] = gtk_picture_get_paintable(images[i]);
    }
    const auto entete_avant = entete();
    g_object_notify(G_OBJECT(fenetre), "scale-factor");
    // Hand pictures are prepared again on workers, and shown once back.
    ASSERT_TRUE(itere_jusqu_a([&] { return !etat().prechargement.en_cours(); }));
    for (int i = 0; i < 2; ++i) {
      GdkPaintable* p = gtk_picture_get_paintable(images[i]);
      EXPECT_NE(p, avant[i]);
      EXPECT_EQ(gdk_paintable_get_intrinsic_width(p), taille);
    }
    EXPECT_EQ(entete(), entete_avant);
    ferme_fenetre(fenetre);
    fenetre = nullptr;
  }
}
