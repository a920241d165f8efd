#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "drawings/objets.hpp"
#include "mesures.hpp"

using namespace pimola;
using namespace pimola::test;

namespace {

constexpr Rgba TRANSPARENT{0, 0, 0, 0};

std::vector<Point> en_pixels(std::vector<Point> grille, int size) {
  for (Point& p : grille) p = {p.x * size / 100, p.y * size / 100};
  return grille;
}

// The outer star's points, to two decimals.
const std::vector<Point> ETOILE{{50.00, 6.00},  {60.58, 35.44}, {91.85, 36.40}, {67.12, 55.56},
                                {75.86, 85.60}, {50.00, 68.00}, {24.14, 85.60}, {32.88, 55.56},
                                {8.15, 36.40},  {39.42, 35.44}};

// The heart: two upper half discs of radius 22 over a triangle from y = 36.
double distance_coeur(Point p, int size) {
  const double s = size / 100.0;
  const auto demi_disque = [&](double cx) {
    return std::max(distance_signee_cercle(p, {cx * s, 36 * s}, 22 * s), p.y - 36 * s);
  };
  const double triangle = distance_signee(p, en_pixels({{10, 36}, {90, 36}, {50, 94}}, size));
  return std::min({demi_disque(30), demi_disque(70), triangle});
}

struct CasForme {
  const char* nom;
  Rgba couleur;
  // Signed distance in pixels from a point to the shape's edge at a size,
  // negative inside (for unions and intersections, a bound on it).
  std::function<double(Point, int)> distance;
};

const std::vector<CasForme> FORMES{
    {"cercle",
     {66, 133, 244, 255},
     [](Point p, int s) {
       return distance_signee_cercle(p, {s * 0.5, s * 0.5}, s * 0.4);
     }},
    {"carre",
     {234, 67, 53, 255},
     [](Point p, int s) {
       return distance_signee(p, en_pixels({{12, 12}, {88, 12}, {88, 88}, {12, 88}}, s));
     }},
    {"triangle",
     {52, 168, 83, 255},
     [](Point p, int s) {
       return distance_signee(p, en_pixels({{50, 8}, {92, 88}, {8, 88}}, s));
     }},
    {"losange",
     {251, 188, 5, 255},
     [](Point p, int s) {
       return distance_signee(p, en_pixels({{50, 6}, {94, 50}, {50, 94}, {6, 50}}, s));
     }},
    {"etoile",
     {253, 216, 53, 255},
     [](Point p, int s) { return distance_signee(p, en_pixels(ETOILE, s)); }},
    {"coeur", {233, 30, 99, 255}, distance_coeur},
};

}  // namespace

// Every pixel wholly inside a shape holds its colour exactly, every pixel
// wholly outside stays transparent, and edge pixels keep the colour and fade.
TEST(Formes, FillExactlyTheirGeometry) {
  const double marge = DEMI_DIAGONALE + 0.02;  // the star's points are rounded
  for (const int size : {200, 150}) {
    for (const CasForme& forme : FORMES) {
      const ImageRGBA image = dessine_objet("formes", forme.nom, size);
      int dedans = 0, dehors = 0;
      for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
          const double d = forme.distance(centre_pixel(x, y), size);
          const Rgba p = image.pixel(x, y);
          if (d < -marge) {
            ++dedans;
            ASSERT_EQ(p, forme.couleur) << forme.nom << " " << size << " at " << x << "," << y;
          } else if (d > marge) {
            ++dehors;
            ASSERT_EQ(p, TRANSPARENT) << forme.nom << " " << size << " at " << x << "," << y;
          } else if (p[3] > 0) {
            ASSERT_EQ((Rgba{p[0], p[1], p[2], 255}), forme.couleur)
                << forme.nom << " " << x << "," << y;
          }
        }
      }
      EXPECT_GT(dedans, size * size / 5) << forme.nom;
      EXPECT_GT(dehors, size * size / 10) << forme.nom;
    }
  }
}

// At size 200 the circle is the disc of radius 80 px around (100, 100); at
// size 150 the square spans 18 to 132 px both ways.
TEST(Formes, CircleAndSquareSitWhereTheGridPutsThem) {
  struct Cas {
    const char* nom;
    int size, x, y;
    bool plein;
  };
  const std::vector<Cas> cas{
      {"cercle", 200, 100, 21, true},   {"cercle", 200, 100, 18, false},
      {"cercle", 200, 178, 100, true},  {"cercle", 200, 181, 100, false},
      {"cercle", 200, 100, 100, true},  {"cercle", 200, 155, 155, true},
      {"cercle", 200, 158, 158, false}, {"carre", 150, 18, 75, true},
      {"carre", 150, 17, 75, false},    {"carre", 150, 131, 131, true},
      {"carre", 150, 132, 131, false},  {"carre", 150, 75, 18, true},
      {"carre", 150, 75, 17, false},    {"carre", 150, 18, 132, false},
      {"carre", 200, 24, 24, true},     {"carre", 200, 23, 24, false},
      {"carre", 200, 175, 175, true},   {"carre", 200, 176, 175, false},
  };
  for (const Cas& c : cas) {
    const Rgba p = dessine_objet("formes", c.nom, c.size).pixel(c.x, c.y);
    EXPECT_EQ(p[3], c.plein ? 255 : 0) << c.nom << " " << c.size << " at " << c.x << "," << c.y;
  }
}

// No see-through band crosses the heart where its half discs meet its
// triangle (grid y = 36): down its centre line and right across it.
TEST(Formes, HeartIsWhole) {
  constexpr Rgba ROSE{233, 30, 99, 255};
  for (const int size : {200, 150}) {
    const ImageRGBA coeur = dessine_objet("formes", "coeur", size);
    const int milieu = size / 2;
    for (int y = size * 30 / 100; y < size * 44 / 100; ++y) {
      EXPECT_EQ(coeur.pixel(milieu - 1, y), ROSE) << size << " at y " << y;
      EXPECT_EQ(coeur.pixel(milieu, y), ROSE) << size << " at y " << y;
    }
    for (const int grille_y : {36, 37, 38}) {
      const int y = size * grille_y / 100;
      for (int x = size * 13 / 100; x < size * 87 / 100; ++x)
        EXPECT_EQ(coeur.pixel(x, y), ROSE) << size << " at " << x << "," << y;
    }
  }
}
