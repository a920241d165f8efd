// Pictures turned beyond a tilt: quarter turns move the fitted picture's
// pixels exactly, any other angle keeps the whole turned picture inside the
// square, centred, and turning the same way as a quarter turn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "hands/geometrie.hpp"
#include "hands/preparation.hpp"
#include "hands/quart_de_tour.hpp"
#include "outils.hpp"

using namespace pimola;
using essai::Boite;
using essai::DossierTemporaire;
namespace fs = std::filesystem;

namespace {

// Every pixel a colour of its own, a few of them partly transparent, so
// that any mirror or misplaced pixel shows.
fs::path asymetrique(const DossierTemporaire& dossier, int largeur, int hauteur) {
  const fs::path chemin = dossier / ("asym_" + std::to_string(largeur) + "x" + std::to_string(hauteur) + ".png");
  if (fs::exists(chemin)) return chemin;
  essai::enregistre(essai::pixbuf_dessine(largeur, hauteur, [=](int x, int y) {
                      return Rgba{std::uint8_t(x * 251 / largeur), std::uint8_t(y * 239 / hauteur),
                                  std::uint8_t((x * 7 + y * 13) % 256), std::uint8_t(x == y ? 128 : 255)};
                    }).get(),
                    chemin, "png");
  return chemin;
}

// The whole canvas turned by quarter turns counter-clockwise, written the
// forward way: pixel (x, y) goes to (y, n - 1 - x) for each quarter.
ImageRGBA canevas_tourne(const ImageRGBA& canevas, int quarts) {
  ImageRGBA r = canevas;
  for (int q = 0; q < quarts; ++q) {
    ImageRGBA suivant(r.hauteur, r.largeur);
    for (int y = 0; y < r.hauteur; ++y)
      for (int x = 0; x < r.largeur; ++x) suivant.pose(y, r.largeur - 1 - x, r.pixel(x, y));
    r = std::move(suivant);
  }
  return r;
}

// The centre of the red pixels, from the canvas centre.
std::pair<double, double> centre_des_rouges(const ImageRGBA& canevas) {
  double sx = 0, sy = 0;
  int n = 0;
  for (int y = 0; y < canevas.hauteur; ++y)
    for (int x = 0; x < canevas.largeur; ++x) {
      const Rgba p = canevas.pixel(x, y);
      if (p[3] == 255 && p[0] > 200 && p[2] < 50) sx += x + 0.5, sy += y + 0.5, ++n;
    }
  if (n == 0) return {1e9, 1e9};
  return {sx / n - canevas.largeur / 2.0, sy / n - canevas.hauteur / 2.0};
}

}  // namespace

TEST(QuartsDeTour, WholeMultiplesOf90AndNothingElse) {
  struct Cas {
    double angle;
    std::optional<int> quarts;
  };
  for (const Cas& c : {Cas{0, 0}, Cas{-0.0, 0}, Cas{90, 1}, Cas{180, 2}, Cas{270, 3}, Cas{360, 0},
                       Cas{-90, 3}, Cas{-180, 2}, Cas{450, 1}, Cas{-630, 1}, Cas{90.0 * 1e9, 0},
                       Cas{89.999, std::nullopt}, Cas{90.000001, std::nullopt}, Cas{137, std::nullopt},
                       Cas{45, std::nullopt}, Cas{-35, std::nullopt}, Cas{NAN, std::nullopt},
                       Cas{INFINITY, std::nullopt}, Cas{-INFINITY, std::nullopt}}) {
    EXPECT_EQ(quarts_de_tour(c.angle), c.quarts) << c.angle;
  }
  EXPECT_EQ(taille_tournee({5, 3}, 1), (Taille{3, 5}));
  EXPECT_EQ(taille_tournee({5, 3}, 2), (Taille{5, 3}));
  EXPECT_EQ(taille_tournee({5, 3}, 3), (Taille{3, 5}));
}

// A 3 x 2 picture turned a quarter counter-clockwise: its right column
// becomes the top row, read top to bottom as right to left.
TEST(QuartsDeTour, MovesEveryPixelToItsPlace) {
  ImageRGBA image(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) image.pose(x, y, {std::uint8_t(x), std::uint8_t(y), 9, 255});
  const auto p = [](int x, int y) { return Rgba{std::uint8_t(x), std::uint8_t(y), 9, 255}; };
  const ImageRGBA un = tourne_quarts(image, 1);
  ASSERT_EQ(un.largeur, 2);
  ASSERT_EQ(un.hauteur, 3);
  EXPECT_EQ(un.pixel(0, 0), p(2, 0));
  EXPECT_EQ(un.pixel(1, 0), p(2, 1));
  EXPECT_EQ(un.pixel(0, 2), p(0, 0));
  EXPECT_EQ(un.pixel(1, 2), p(0, 1));
  const ImageRGBA deux = tourne_quarts(image, 2);
  EXPECT_EQ(deux.pixel(0, 0), p(2, 1));
  EXPECT_EQ(deux.pixel(2, 1), p(0, 0));
  const ImageRGBA trois = tourne_quarts(image, -1);
  ASSERT_EQ(trois.largeur, 2);
  EXPECT_EQ(trois.pixel(0, 0), p(0, 1));
  EXPECT_EQ(trois.pixel(1, 2), p(2, 0));
  // The premultiplied form moves the same way.
  ImagePixman pm = premultiplie(image);
  EXPECT_EQ(depremultiplie(tourne_quarts(pm.get(), 3).get()).pixels, trois.pixels);
  EXPECT_EQ(depremultiplie(tourne_quarts(pm.get(), 1).get()).pixels, un.pixels);
}

// A quarter turn is the upright canvas turned as a whole, pixel for pixel:
// no resampling, no blur, on a picture that fits as it is and on one the fit
// reduces, at every scale. The sides are even, so both centrings agree.
TEST(PrepareImage, QuarterTurnsAreTheUprightCanvasTurnedExactly) {
  DossierTemporaire dossier;
  for (const auto& [largeur, hauteur] : {std::pair{6, 4}, std::pair{600, 400}, std::pair{100, 300}}) {
    const fs::path chemin = asymetrique(dossier, largeur, hauteur);
    for (int echelle = 1; echelle <= ECHELLE_MAX; ++echelle) {
      const ImageRGBA droit = prepare_image(chemin, 0.0, echelle);
      ASSERT_NE(essai::boite_visible(droit).largeur, 0);
      for (const auto& [angle, quarts] : {std::pair{90.0, 1}, std::pair{180.0, 2}, std::pair{270.0, 3},
                                         std::pair{-90.0, 3}, std::pair{450.0, 1}}) {
        SCOPED_TRACE(std::to_string(largeur) + "x" + std::to_string(hauteur) + " scale " +
                     std::to_string(echelle) + " at " + std::to_string(angle));
        const ImageRGBA tourne = prepare_image(chemin, angle, echelle);
        ASSERT_EQ(tourne.largeur, BTN_SIZE * echelle);
        EXPECT_TRUE(tourne.pixels == canevas_tourne(droit, quarts).pixels);
      }
    }
  }
}

// Half red on the right, half blue on the left: a quarter turn takes the red
// to the top, counter-clockwise as the resampler turns 89 and 91 degrees, and
// the neighbours of the half and three-quarter turns agree the same way.
TEST(PrepareImage, QuarterTurnsTurnTheSameWayAsTheResampler) {
  DossierTemporaire dossier;
  const fs::path chemin = dossier / "moities.png";
  essai::enregistre(essai::pixbuf_dessine(200, 100, [](int x, int) {
                      return x < 100 ? Rgba{0, 0, 255, 255} : Rgba{255, 0, 0, 255};
                    }).get(),
                    chemin, "png");
  struct Cas {
    double angle;
    double dx, dy;  // where the red half's centre stands from the canvas centre
  };
  for (const Cas& c : {Cas{0, 50, 0}, Cas{90, 0, -50}, Cas{180, -50, 0}, Cas{270, 0, 50}}) {
    for (double voisin : {c.angle - 1, c.angle, c.angle + 1}) {
      SCOPED_TRACE(voisin);
      const auto [dx, dy] = centre_des_rouges(prepare_image(chemin, voisin));
      EXPECT_NEAR(dx, c.dx, 2.5);
      EXPECT_NEAR(dy, c.dy, 2.5);
    }
  }
}

// Every whole angle of a full turn, on a white 290 x 260 picture, whose
// diagonal is longer than the square's side: each canvas pixel turned back into the
// picture's frame is opaque white well inside the picture and (0, 0, 0, 0)
// well outside it. The picture keeps its fitted size unless the turned one
// outgrows the square, then it shrinks just enough for all of it to show;
// it is centred, and none of it is cut off.
TEST(PrepareImage, EveryWholeAngleShowsTheWholePictureCentred) {
  DossierTemporaire dossier;
  const fs::path chemin = dossier / "blanc.png";
  essai::enregistre(essai::pixbuf_uni(290, 260, {255, 255, 255, 255}).get(), chemin, "png");
  constexpr double L = 290, H = 260, MARGE = 3.0;
  for (int echelle : {1, 2}) {
    const int cote = BTN_SIZE * echelle;
    for (int angle = 0; angle < 360; angle += echelle == 1 ? 1 : 13) {
      SCOPED_TRACE(std::to_string(angle) + " scale " + std::to_string(echelle));
      const ImageRGBA canevas = prepare_image(chemin, angle, echelle);
      ASSERT_EQ(canevas.largeur, cote);
      const double radians = angle * M_PI / 180.0, c = std::cos(radians), s = std::sin(radians);
      const double etendue = std::max(L * std::abs(c) + H * std::abs(s), L * std::abs(s) + H * std::abs(c));
      const double k = echelle * std::min(1.0, BTN_SIZE / etendue);
      long interieurs = 0, bords = 0;
      for (int y = 0; y < cote; ++y)
        for (int x = 0; x < cote; ++x) {
          // Counter-clockwise on screen, where y points down; back in the
          // picture's own units.
          const double dx = x + 0.5 - cote / 2.0, dy = y + 0.5 - cote / 2.0;
          const double sx = std::abs(c * dx - s * dy) / k, sy = std::abs(s * dx + c * dy) / k;
          const Rgba p = canevas.pixel(x, y);
          const double marge = MARGE / k;
          if (sx > L / 2 + marge || sy > H / 2 + marge) {
            ASSERT_EQ(p, (Rgba{0, 0, 0, 0})) << x << "," << y;
          } else if (sx < L / 2 - marge && sy < H / 2 - marge) {
            ASSERT_EQ(p, (Rgba{255, 255, 255, 255})) << x << "," << y;
            ++interieurs;
          } else {
            bords += p[3] != 0;
          }
        }
      // The inner area is the picture's own less its border band: nothing
      // of it fell outside the canvas.
      EXPECT_NEAR(static_cast<double>(interieurs), (L * k - 2 * MARGE) * (H * k - 2 * MARGE),
                  (L + H) * k);
      EXPECT_GT(bords, 0);
    }
  }
}

// Quarter turns of opaque pictures: the fitted size with its sides swapped,
// centred, filled edge to edge; a half turn keeps the upright box.
TEST(PrepareImage, QuarterTurnsPlaceTheFittedPictureWithItsSidesSwapped) {
  struct Cas {
    int largeur, hauteur;
    double angle;
    Boite placee;
  };
  const Cas cas[] = {
      {1600, 1200, 90, {73, 37, 221, 294}},  {1600, 1200, -90, {73, 37, 221, 294}},
      {1600, 1200, 180, {37, 73, 294, 221}}, {600, 900, 270, {37, 86, 294, 196}},
      {200, 150, 90, {109, 84, 150, 200}},   {900, 1, 90, {183, 37, 1, 294}},
  };
  DossierTemporaire dossier;
  constexpr Rgba VERT{40, 160, 90, 255};
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.largeur) + " x " + std::to_string(c.hauteur) + " at " + std::to_string(c.angle));
    const fs::path chemin = dossier / ("uni_" + std::to_string(c.largeur) + "x" + std::to_string(c.hauteur) + ".png");
    if (!fs::exists(chemin)) essai::enregistre(essai::pixbuf_uni(c.largeur, c.hauteur, VERT).get(), chemin, "png");
    const ImageRGBA canevas = prepare_image(chemin, c.angle);
    EXPECT_EQ(essai::boite_visible(canevas), c.placee);
    for (int y = c.placee.y; y < c.placee.y + c.placee.hauteur; ++y)
      for (int x = c.placee.x; x < c.placee.x + c.placee.largeur; ++x)
        ASSERT_EQ(canevas.pixel(x, y), VERT) << x << "," << y;
  }
}
