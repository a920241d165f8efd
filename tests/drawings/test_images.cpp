#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "drawings/objets.hpp"
#include "mesures.hpp"

using namespace pimola;
using namespace pimola::test;

namespace {

constexpr Rgba TRANSPARENT{0, 0, 0, 0};

Point en_px(Point grille, int size) { return {grille.x * size / 100, grille.y * size / 100}; }

std::vector<Point> en_px(std::vector<Point> grille, int size) {
  for (Point& p : grille) p = en_px(p, size);
  return grille;
}

// Where an axis-parallel ellipse (centre, half-axes in pixels) lies against a pixel.
bool pixel_dans_ellipse(int x, int y, Point c, double a, double b) {
  for (const double cx : {double(x), x + 1.0})
    for (const double cy : {double(y), y + 1.0})
      if (std::pow((cx - c.x) / a, 2) + std::pow((cy - c.y) / b, 2) > 1) return false;
  return true;
}
bool pixel_hors_ellipse(int x, int y, Point c, double a, double b) {
  const Point p = centre_pixel(x, y);
  return std::pow((p.x - c.x) / (a + 1), 2) + std::pow((p.y - c.y) / (b + 1), 2) > 1;
}

}  // namespace

// The highlight and the rays are half transparent and replace the balloon's
// red where they lie; the ray at 240 degrees replaces the highlight.
TEST(Ballon, SeeThroughPartsReplaceTheRedBelow) {
  constexpr Rgba ROUGE{255, 82, 82, 255}, REFLET{255, 255, 255, 100}, RAYON{255, 23, 68, 80};
  const int size = 200;
  const ImageRGBA ballon = dessine_objet("images", "ballon", size);
  std::vector<std::vector<Point>> rayons;
  for (int a = 0; a < 360; a += 60) {
    const double r = a * std::numbers::pi / 180;
    rayons.push_back(bande(en_px({50 + 2 * std::cos(r), 42 + 2 * std::sin(r)}, size),
                           en_px({50 + 33 * std::cos(r), 42 + 33 * std::sin(r)}, size), 2));
  }
  const Point reflet{72, 58}, centre{100, 84};
  int sur_rayon = 0, sur_rayon_et_reflet = 0, sur_reflet = 0, rouge = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      bool dans_rayon = false, loin_des_rayons = true;
      for (const auto& r : rayons) {
        dans_rayon = dans_rayon || pixel_dans_convexe(x, y, r);
        loin_des_rayons =
            loin_des_rayons && distance_signee(centre_pixel(x, y), r) > DEMI_DIAGONALE;
      }
      const Rgba p = ballon.pixel(x, y);
      if (dans_rayon) {
        ++sur_rayon;
        sur_rayon_et_reflet += pixel_dans_ellipse(x, y, reflet, 16, 10);
        ASSERT_EQ(p, RAYON) << x << "," << y;
      } else if (loin_des_rayons && pixel_dans_ellipse(x, y, reflet, 16, 10)) {
        ++sur_reflet;
        ASSERT_EQ(p, REFLET) << x << "," << y;
      } else if (loin_des_rayons && pixel_hors_ellipse(x, y, reflet, 16, 10) &&
                 distance_signee_cercle(centre_pixel(x, y), centre, 70) < -DEMI_DIAGONALE) {
        ++rouge;
        ASSERT_EQ(p, ROUGE) << x << "," << y;
      }
    }
  }
  EXPECT_GT(sur_rayon, 6 * 40);
  EXPECT_GT(sur_rayon_et_reflet, 5);
  EXPECT_GT(sur_reflet, 200);
  EXPECT_GT(rouge, 10000);
  EXPECT_EQ(ballon.pixel(100, 84), ROUGE);
}

// The inner star is see-through over the star's fill, the centre disc opaque,
// and the opaque fill shows between the inner star and the outline.
TEST(EtoileImage, InnerStarIsSeeThroughOverTheFill) {
  constexpr Rgba FOND{253, 216, 53, 255}, BORD{249, 168, 37, 255};
  constexpr Rgba INTERIEURE{255, 238, 88, 120}, DISQUE{255, 241, 118, 255};
  const std::vector<Point> exterieure{
      {50.00, 6.00},  {60.58, 35.44}, {91.85, 36.40}, {67.12, 55.56}, {75.86, 85.60},
      {50.00, 68.00}, {24.14, 85.60}, {32.88, 55.56}, {8.15, 36.40},  {39.42, 35.44}};
  const std::vector<Point> interieure{
      {50.00, 20.00}, {58.23, 38.67}, {78.53, 40.73}, {63.31, 54.33}, {67.63, 74.27},
      {50.00, 64.00}, {32.37, 74.27}, {36.69, 54.33}, {21.47, 40.73}, {41.77, 38.67}};
  for (const int size : {200, 150}) {
    const ImageRGBA etoile = dessine_objet("images", "etoile", size);
    const auto ext = en_px(exterieure, size), in = en_px(interieure, size);
    const double demi_trait = std::max(1, size / 50) / 2.0, marge = DEMI_DIAGONALE + 0.02;
    const Point centre{size / 2.0, size / 2.0};
    int comptes[4] = {};
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const Point p = centre_pixel(x, y);
        const double de = distance_signee(p, ext), di = distance_signee(p, in);
        const double dd = distance_signee_cercle(p, centre, 0.08 * size);
        const Rgba couleur = etoile.pixel(x, y);
        if (dd < -marge) {
          ++comptes[0];
          ASSERT_EQ(couleur, DISQUE) << size << " at " << x << "," << y;
        } else if (dd > marge && di < -marge) {
          ++comptes[1];
          ASSERT_EQ(couleur, INTERIEURE) << size << " at " << x << "," << y;
        } else if (di > marge && de < -(demi_trait + marge)) {
          ++comptes[2];
          ASSERT_EQ(couleur, FOND) << size << " at " << x << "," << y;
        } else if (std::abs(de) < demi_trait - marge) {
          ++comptes[3];
          ASSERT_EQ(couleur, BORD) << size << " at " << x << "," << y;
        }
      }
    }
    for (const int n : comptes) EXPECT_GT(n, size) << size;
  }
}

// Stroke widths and dot radii are whole pixels that follow the size, with
// floors; measured here from the pixels.
TEST(Images, WholePixelWidthsFollowTheSize) {
  struct Cas {
    int size;
    double bande, graine, eclat, bouton;
  };
  const std::vector<Cas> cas{{200, 15, 4, 6, 5}, {100, 7, 2, 3, 2}, {50, 6, 1, 2, 2}};
  const auto px = [](double v, int size) { return static_cast<int>(std::floor(v * size / 100)); };
  const auto rayon = [](double aire, double part) {
    return std::sqrt(aire / (part * std::numbers::pi));
  };
  for (const Cas& c : cas) {
    const int s = c.size;
    // The pizza's pale band, across the column at x = 30, over the cheese.
    const ImageRGBA pizza = dessine_objet("images", "pizza", s);
    const int colonne = px(30, s);
    EXPECT_NEAR(aire_couleur(pizza, colonne, px(53, s), colonne + 1, px(85, s),
                             {255, 241, 118, 255}, {255, 193, 7, 255}),
                c.bande, 0.15)
        << "pizza band at " << s;
    // The five seeds of the flower, over its inner heart.
    const ImageRGBA fleur = dessine_objet("images", "fleur", s);
    EXPECT_NEAR(rayon(aire_couleur(fleur, px(42, s), px(34, s), px(58, s) + 1, px(50, s) + 1,
                                   {230, 81, 0, 255}, {249, 168, 37, 255}),
                      5),
                c.graine, 0.2)
        << "flower seeds at " << s;
    // The left half of the diamond's sparkle, over the upper left facet.
    const ImageRGBA diamant = dessine_objet("images", "diamant", s);
    EXPECT_NEAR(rayon(aire_couleur(diamant, px(40, s), px(14, s), s / 2, px(30, s),
                                   {255, 255, 255, 255}, {179, 229, 252, 255}),
                      0.5),
                c.eclat, 0.2)
        << "diamond sparkle at " << s;
    // The dress's button, over the bodice, on the blue channel so that the
    // neckline it touches at small sizes counts for nothing.
    const ImageRGBA robe = dessine_objet("images", "robe", s);
    EXPECT_NEAR(rayon(aire_couleur(robe, px(42, s), px(17, s), px(58, s), px(33, s),
                                   {240, 98, 146, 255}, {171, 71, 188, 255}, 2),
                      1),
                c.bouton, 0.25)
        << "dress button at " << s;
  }
}

// Points of the pictures whose colour is fixed by their geometry: both of
// the dog's ears bulge towards larger x, the diamond's contour encloses two
// empty triangles, the car's wheels stand apart.
TEST(Images, PartsSitWhereTheirGeometrySays) {
  constexpr Rgba OREILLE{160, 120, 90, 255}, TETE{200, 169, 126, 255};
  struct Cas {
    const char* nom;
    Point grille;
    Rgba attendu;
  };
  const std::vector<Cas> cas{
      {"chien", {34, 32}, OREILLE},      // left ear, over the head
      {"chien", {25, 21}, OREILLE},      // left ear's upper end, left of its centre line
      {"chien", {20, 32}, TRANSPARENT},  // left of the left ear's chord
      {"chien", {82, 32}, OREILLE},      // right ear, outside the head
      {"chien", {77.5, 21}, OREILLE},    // right ear's upper end
      {"chien", {68, 32}, TETE},         // left of the right ear's chord
      {"diamant", {65, 26}, TRANSPARENT},
      {"diamant", {70, 31}, TRANSPARENT},
      {"diamant", {35, 26}, TRANSPARENT},
      {"diamant", {30, 31}, TRANSPARENT},
      {"diamant", {50, 50}, {64, 196, 255, 255}},
      {"voiture", {50, 85}, TRANSPARENT},
      {"voiture", {25, 80}, {33, 33, 33, 255}},
  };
  for (const int size : {200, 100}) {
    for (const Cas& c : cas) {
      const Point p = en_px(c.grille, size);
      EXPECT_EQ(dessine_objet("images", c.nom, size).pixel(int(p.x), int(p.y)), c.attendu)
          << c.nom << " at " << c.grille.x << "," << c.grille.y << " size " << size;
    }
  }
}
