#include <gtest/gtest.h>

#include <cmath>

#include "hands/pixels.hpp"
#include "hands/preparation.hpp"
#include "tests/outils/image_a_poser.hpp"
#include "outils.hpp"

using namespace pimola;
using essai::Boite;
using essai::DossierTemporaire;
namespace fs = std::filesystem;

namespace {

constexpr Rgba BLEU{30, 120, 200, 255};

fs::path image_unie(const DossierTemporaire& dossier, int largeur, int hauteur) {
  const fs::path chemin =
      dossier / ("uni_" + std::to_string(largeur) + "x" + std::to_string(hauteur) + ".png");
  if (!fs::exists(chemin))
    essai::enregistre(essai::pixbuf_uni(largeur, hauteur, BLEU).get(), chemin, "png");
  return chemin;
}

}  // namespace

// The placed box is the picture's size after fit and tilt, at its position.
// Straight, the opaque picture fills it exactly. Tilted, the box also holds
// the transparent corners of the grown canvas, and the turned picture's tips
// may leave its outermost rows and columns empty: what shows lies within it
// and reaches to one pixel of each of its sides.
TEST(PrepareImage, FitsTiltsAndCentresEveryPictureAtItsSizeAndPlace) {
  struct Cas {
    int largeur, hauteur;
    double angle;
    Boite placee;
  };
  const Cas cas[] = {
      {1600, 1200, 0, {37, 73, 294, 221}},  {1920, 1080, 0, {37, 101, 294, 165}},
      {600, 900, 0, {86, 37, 196, 294}},    {200, 150, 0, {84, 109, 200, 150}},
      {900, 1, 0, {37, 183, 294, 1}},       {1000, 1000, 10, {13, 13, 342, 342}},
      {1000, 1000, -10, {13, 13, 342, 342}}, {1000, 1000, 17, {0, 0, 368, 368}},
      {1000, 1000, 18, {0, 0, 368, 368}},   {1000, 1000, 35, {0, 0, 368, 368}},
      {1000, 1000, -35, {0, 0, 368, 368}},  {1600, 1200, 35, {0, 8, 368, 351}},
      {200, 150, 35, {59, 65, 250, 238}},
  };
  DossierTemporaire dossier;
  for (const auto& c : cas) {
    SCOPED_TRACE(std::to_string(c.largeur) + " x " + std::to_string(c.hauteur) + " at " +
                 std::to_string(c.angle));
    const fs::path chemin = image_unie(dossier, c.largeur, c.hauteur);
    const auto image = image_a_poser(chemin, c.angle);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->largeur, c.placee.largeur);
    EXPECT_EQ(image->hauteur, c.placee.hauteur);

    const ImageRGBA canevas = prepare_image(chemin, c.angle);
    ASSERT_EQ(canevas.largeur, BTN_SIZE);
    ASSERT_EQ(canevas.hauteur, BTN_SIZE);
    const Boite vue = essai::boite_visible(canevas), &b = c.placee;
    if (c.angle == 0) {
      EXPECT_EQ(vue, b);
      for (int y = b.y; y < b.y + b.hauteur; ++y)
        for (int x = b.x; x < b.x + b.largeur; ++x) ASSERT_EQ(canevas.pixel(x, y), BLEU) << x << "," << y;
      continue;
    }
    for (const auto [debut, fin, debut_vu, fin_vu] :
         {std::array{b.x, b.x + b.largeur, vue.x, vue.x + vue.largeur},
          std::array{b.y, b.y + b.hauteur, vue.y, vue.y + vue.hauteur}}) {
      EXPECT_GE(debut_vu, debut);
      EXPECT_LE(debut_vu, debut + 1);
      EXPECT_LE(fin_vu, fin);
      EXPECT_GE(fin_vu, fin - 1);
    }
  }
}

// Resampling works on premultiplied pixels; the way there and back rounds to
// nearest, and clamps a colour that the cubic filter's overshoot left above
// its alpha.
TEST(Premultiplie, RoundsBothWaysAndClampsOvershoot) {
  const Rgba pixels[4] = {{200, 100, 50, 128}, {10, 20, 30, 255}, {90, 80, 70, 0}, {255, 1, 0, 1}};
  ImageRGBA droite(4, 1);
  for (int x = 0; x < 4; ++x) droite.pose(x, 0, pixels[x]);
  ImagePixman image = premultiplie(droite);
  ASSERT_TRUE(image);
  auto* argb = reinterpret_cast<std::uint32_t*>(pixman_image_get_data(image.get()));
  EXPECT_EQ(argb[0], 0x80643219u);
  EXPECT_EQ(argb[1], 0xff0a141eu);
  EXPECT_EQ(argb[2], 0x00000000u);
  EXPECT_EQ(argb[3], 0x01010000u);
  argb[2] = 0x64780000u;  // red 120 above alpha 100
  const ImageRGBA retour = depremultiplie(image.get());
  EXPECT_EQ(retour.pixel(0, 0), (Rgba{199, 100, 50, 128}));
  EXPECT_EQ(retour.pixel(1, 0), (Rgba{10, 20, 30, 255}));
  EXPECT_EQ(retour.pixel(2, 0), (Rgba{255, 0, 0, 100}));
  EXPECT_EQ(retour.pixel(3, 0), (Rgba{255, 0, 0, 1}));
}

TEST(PoseAvecMasque, MixesAllFourChannelsByThePicturesAlphaRoundedToNearest) {
  struct Cas {
    Rgba fond, image, attendu;
  };
  const Cas cas[] = {
      {{0, 0, 0, 0}, {200, 100, 50, 128}, {100, 50, 25, 64}},
      {{0, 0, 0, 0}, {10, 20, 30, 255}, {10, 20, 30, 255}},
      {{0, 0, 0, 0}, {90, 80, 70, 0}, {0, 0, 0, 0}},
      {{0, 0, 0, 0}, {1, 1, 1, 128}, {1, 1, 1, 64}},  // 0.502 rounds up
      {{0, 0, 0, 0}, {1, 1, 1, 127}, {0, 0, 0, 63}},  // 0.498 rounds down
      {{100, 100, 100, 100}, {200, 0, 50, 51}, {120, 80, 90, 90}},
      {{10, 20, 30, 40}, {255, 255, 255, 0}, {10, 20, 30, 40}},
  };
  for (const auto& c : cas) {
    ImageRGBA canevas(2, 2, c.fond);
    pose_avec_masque(canevas, ImageRGBA(1, 1, c.image), 1, 0);
    EXPECT_EQ(canevas.pixel(1, 0), c.attendu);
    EXPECT_EQ(canevas.pixel(0, 0), c.fond);
  }
  // Only the part inside the canvas is laid.
  ImageRGBA canevas(BTN_SIZE, BTN_SIZE);
  pose_avec_masque(canevas, ImageRGBA(4, 4, {1, 2, 3, 255}), -2, BTN_SIZE - 2);
  EXPECT_EQ(essai::boite_visible(canevas), (Boite{0, BTN_SIZE - 2, 2, 2}));
}

TEST(PrepareImage, LaysAPictureThatFitsWithItsOwnAlphaAsTheMask) {
  DossierTemporaire dossier;
  const Rgba pixels[3] = {{200, 100, 50, 128}, {10, 20, 30, 255}, {90, 80, 70, 0}};
  essai::enregistre(essai::pixbuf_dessine(3, 1, [&](int x, int) { return pixels[x]; }).get(),
                    dossier / "trois_gauche.png", "png");
  const ImageRGBA canevas = prepare_image(dossier / "trois_gauche.png");
  EXPECT_EQ(canevas.pixel(182, 183), (Rgba{100, 50, 25, 64}));
  EXPECT_EQ(canevas.pixel(183, 183), (Rgba{10, 20, 30, 255}));
  EXPECT_EQ(canevas.pixel(184, 183), (Rgba{0, 0, 0, 0}));
  EXPECT_EQ(essai::boite_visible(canevas), (Boite{182, 183, 2, 1}));
}

TEST(PrepareImage, PlacesAWorkingSizePictureUntouchedWhenStraight) {
  DossierTemporaire dossier;
  const auto motif = [](int x, int y) {
    return Rgba{std::uint8_t(x * 7 + y), std::uint8_t(x ^ y), std::uint8_t(y * 3), 255};
  };
  essai::enregistre(essai::pixbuf_dessine(TAILLE_TRAVAIL, TAILLE_TRAVAIL, motif).get(),
                    dossier / "juste_droite.png", "png");
  const ImageRGBA canevas = prepare_image(dossier / "juste_droite.png", 0.0);
  ASSERT_EQ(essai::boite_visible(canevas), (Boite{37, 37, 294, 294}));
  for (int y = 0; y < TAILLE_TRAVAIL; ++y)
    for (int x = 0; x < TAILLE_TRAVAIL; ++x)
      ASSERT_EQ(canevas.pixel(37 + x, 37 + y), motif(x, y)) << x << "," << y;
}

// A white 200 x 150 picture turned about its centre. Each canvas pixel is
// turned back into the picture's frame: well inside the picture it is opaque
// white, well outside exactly (0, 0, 0, 0), and on the edge it is a white of
// partial alpha mixed by the mask rule (r = alpha, alpha = alpha^2 / 255),
// without the dark fringe that resampling straight colours would leave.
TEST(PrepareImage, TurnsCounterClockwiseAboutTheCentreWithCleanEdges) {
  DossierTemporaire dossier;
  essai::enregistre(essai::pixbuf_uni(200, 150, {255, 255, 255, 255}).get(), dossier / "blanc.png",
                    "png");
  for (double angle : {30.0, -30.0, 12.5}) {
    SCOPED_TRACE(angle);
    const ImageRGBA canevas = prepare_image(dossier / "blanc.png", angle);
    const double radians = angle * M_PI / 180.0, c = std::cos(radians), s = std::sin(radians);
    constexpr double MARGE = 2.5;
    int bords = 0;
    for (int y = 0; y < BTN_SIZE; ++y)
      for (int x = 0; x < BTN_SIZE; ++x) {
        // Counter-clockwise on screen, where y points down.
        const double dx = x + 0.5 - BTN_SIZE / 2.0, dy = y + 0.5 - BTN_SIZE / 2.0;
        const double sx = std::abs(c * dx - s * dy), sy = std::abs(s * dx + c * dy);
        const Rgba p = canevas.pixel(x, y);
        if (sx > 100 + MARGE || sy > 75 + MARGE) {
          ASSERT_EQ(p, (Rgba{0, 0, 0, 0})) << x << "," << y;
        } else if (sx < 100 - MARGE && sy < 75 - MARGE) {
          ASSERT_EQ(p, (Rgba{255, 255, 255, 255})) << x << "," << y;
        } else if (p[3] != 0) {
          ++bords;
          ASSERT_EQ(p[0], p[1]);
          ASSERT_EQ(p[0], p[2]);
          ASSERT_EQ(p[3], (p[0] * p[0] * 2 + 255) / 510) << x << "," << y;
        }
      }
    EXPECT_GT(bords, 500);
  }
}
