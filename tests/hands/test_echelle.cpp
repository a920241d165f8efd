#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "hands/preparation.hpp"
#include "tests/outils/image_a_poser.hpp"
#include "outils.hpp"

using namespace pimola;
using essai::Boite;
using essai::DossierTemporaire;
namespace fs = std::filesystem;

namespace {

// A smooth picture with a soft transparent border, saved as PNG.
fs::path degrade(const DossierTemporaire& dossier, int largeur, int hauteur) {
  const fs::path chemin = dossier / ("degrade_" + std::to_string(largeur) + "x" +
                                     std::to_string(hauteur) + ".png");
  if (fs::exists(chemin)) return chemin;
  essai::enregistre(essai::pixbuf_dessine(largeur, hauteur, [=](int x, int y) {
                      return Rgba{std::uint8_t(x * 255 / largeur), std::uint8_t(y * 255 / hauteur),
                                  std::uint8_t(128 + (x - y) * 100 / (largeur + hauteur)), 255};
                    }).get(),
                    chemin, "png");
  return chemin;
}

// The canvas of a dense screen brought back to the plain screen's pixels:
// each 2 x 2 block averaged.
ImageRGBA reduit_de_moitie(const ImageRGBA& image) {
  ImageRGBA r(image.largeur / 2, image.hauteur / 2);
  for (int y = 0; y < r.hauteur; ++y)
    for (int x = 0; x < r.largeur; ++x) {
      Rgba p{};
      for (int c = 0; c < 4; ++c) {
        int somme = 0;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) somme += image.pixel(2 * x + dx, 2 * y + dy)[c];
        p[c] = static_cast<std::uint8_t>((somme + 2) / 4);
      }
      r.pose(x, y, p);
    }
  return r;
}

}  // namespace

// On a screen of scale 2 the canvas is 736 x 736 and the picture takes the
// same room as on a plain screen: every placed size doubled (a picture
// smaller than the working square is enlarged, not shown at half its size),
// a tilted one within a pixel of it, and centred.
TEST(Echelle, DoublesEveryPlacedSizeOnAScale2Screen) {
  struct Cas {
    int largeur, hauteur;
    double angle;
    int placee_l, placee_h;  // on a plain screen
  };
  const Cas cas[] = {{1600, 1200, 0, 294, 221}, {600, 900, 0, 196, 294}, {200, 150, 0, 200, 150},
                     {900, 1, 0, 294, 1},      {1000, 1000, 10, 342, 342}, {1000, 1000, 35, 368, 368},
                     {1600, 1200, 35, 368, 351}, {200, 150, 35, 250, 238}};
  DossierTemporaire dossier;
  for (const auto& c : cas) {
    SCOPED_TRACE(std::to_string(c.largeur) + " x " + std::to_string(c.hauteur) + " at " +
                 std::to_string(c.angle));
    const fs::path chemin = degrade(dossier, c.largeur, c.hauteur);
    const auto image = image_a_poser(chemin, c.angle, 2);
    ASSERT_TRUE(image);
    const int tolerance = c.angle == 0 ? 0 : 2;
    EXPECT_NEAR(image->largeur, 2 * c.placee_l, tolerance);
    EXPECT_NEAR(image->hauteur, 2 * c.placee_h, tolerance);
    const ImageRGBA canevas = prepare_image(chemin, c.angle, 2);
    ASSERT_EQ(canevas.largeur, 2 * BTN_SIZE);
    ASSERT_EQ(canevas.hauteur, 2 * BTN_SIZE);
    if (c.angle == 0) {
      EXPECT_EQ(essai::boite_visible(canevas),
                (Boite{(736 - image->largeur) / 2, (736 - image->hauteur) / 2, image->largeur,
                       image->hauteur}));
    }
  }
}

// The dense canvas shows the same picture as the plain one, only sharper:
// averaged back 2 x 2 it lies within a level of the plain canvas on average,
// tilted or not (each canvas centres the picture rounding down, so an edge
// may sit half a plain pixel apart). A picture scaled wrong lands far off.
TEST(Echelle, ShowsTheSamePictureAsAPlainScreenWithTwiceThePixels) {
  DossierTemporaire dossier;
  for (const auto& [largeur, hauteur, angle] :
       {std::tuple{1600, 1200, 0.0}, {1600, 1200, 30.0}, {200, 150, 0.0}, {600, 900, -20.0}}) {
    SCOPED_TRACE(std::to_string(largeur) + " x " + std::to_string(hauteur) + " at " +
                 std::to_string(angle));
    const fs::path chemin = degrade(dossier, largeur, hauteur);
    const ImageRGBA simple = prepare_image(chemin, angle, 1);
    const ImageRGBA dense = reduit_de_moitie(prepare_image(chemin, angle, 2));
    ASSERT_EQ(dense.largeur, simple.largeur);
    double total = 0;
    for (std::size_t i = 0; i < simple.pixels.size(); ++i) total += std::abs(simple.pixels[i] - dense.pixels[i]);
    EXPECT_LT(total / static_cast<double>(simple.pixels.size()), 1.0);
  }
}

// Scale factors are whole numbers from the toolkit; nonsense gives the plain
// canvas, and very dense screens get the ECHELLE_MAX canvas that GTK
// stretches, so that memory stays bounded. The placeholder follows the scale.
TEST(Echelle, BoundsTheScaleAndMakesThePlaceholderAtIt) {
  for (const auto& [echelle, cote] : {std::pair{0, BTN_SIZE}, {-3, BTN_SIZE}, {1, BTN_SIZE},
                                      {2, 2 * BTN_SIZE}, {ECHELLE_MAX, ECHELLE_MAX * BTN_SIZE},
                                      {1000, ECHELLE_MAX * BTN_SIZE}}) {
    SCOPED_TRACE(echelle);
    const ImageRGBA gris = prepare_image(std::nullopt, 0.0, echelle);
    EXPECT_EQ(gris.largeur, cote);
    EXPECT_EQ(gris.hauteur, cote);
    EXPECT_TRUE(essai::tout_de_couleur(gris, COULEUR_PLACEHOLDER));
  }
}
