#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawings/surface.hpp"
#include "mesures.hpp"

using namespace pimola;
using pimola::test::aire_couleur;

namespace {

constexpr Rgba ROUGE{255, 82, 82, 255};
constexpr Rgba VOILE{255, 255, 255, 100};
constexpr Rgba TRANSPARENT{0, 0, 0, 0};

}  // namespace

// Mixing by coverage happens in premultiplied space, back to straight alpha.
TEST(MelangeCouverture, MixesPremultipliedByCoverage) {
  struct Cas {
    Rgba dessous, couleur;
    std::uint8_t couverture;
    Rgba attendu;
  };
  const std::vector<Cas> cas{
      {ROUGE, VOILE, 255, VOILE},                                // replaces, no blending
      {ROUGE, VOILE, 0, ROUGE},                                  // untouched
      {TRANSPARENT, {10, 200, 30, 255}, 51, {10, 200, 30, 51}},  // the edge keeps its colour
      {TRANSPARENT, {10, 200, 30, 200}, 102, {10, 200, 30, 80}},
      {{0, 0, 255, 255}, {255, 0, 0, 255}, 51, {51, 0, 204, 255}},  // opaque over opaque
      // alpha 0.2*100 + 0.8*255 = 224; red (0.2*255*100 + 0.8*255*255)/224
      {ROUGE, VOILE, 51, {255, 97, 97, 224}},
      {{7, 8, 9, 0}, {1, 2, 3, 0}, 128, {0, 0, 0, 0}},  // nothing visible either way
  };
  for (const Cas& c : cas) {
    const Rgba r = melange_couverture(c.dessous, c.couleur, c.couverture);
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(r[k], c.attendu[k], 1) << "coverage " << int(c.couverture) << " channel " << k;
  }
}

// Every primitive writes its colour, alpha included, over what lies below.
TEST(SurfaceDessin, EveryPrimitiveReplacesInsteadOfBlending) {
  static const std::vector<Point> TRIANGLE{{20, 2}, {38, 38}, {2, 38}};
  static const std::vector<Point> COIN{{20, 20}, {20, -60}, {100, 20}};
  struct Cas {
    const char* nom;
    void (*dessine)(SurfaceDessin&);
  };
  // clang-format off
  const std::vector<Cas> primitives{
      {"ellipse", [](SurfaceDessin& d) { d.ellipse({4, 4, 36, 36}, VOILE); }},
      {"rectangle", [](SurfaceDessin& d) { d.rectangle({4, 4, 36, 36}, VOILE); }},
      {"rectangle arrondi", [](SurfaceDessin& d) { d.rectangle_arrondi({4, 4, 36, 36}, 6, VOILE); }},
      {"polygone", [](SurfaceDessin& d) { d.polygone(TRIANGLE, VOILE); }},
      {"contour", [](SurfaceDessin& d) { d.polygone(COIN, std::nullopt, VOILE, 8); }},
      {"secteur", [](SurfaceDessin& d) { d.secteur({0, 0, 40, 40}, 0, 360, VOILE); }},
      {"ligne", [](SurfaceDessin& d) { d.ligne({20, 0}, {20, 40}, VOILE, 6); }},
  };
  // clang-format on
  for (const Cas& c : primitives) {
    ImageRGBA toile(40, 40, ROUGE);
    SurfaceDessin surface(toile);
    c.dessine(surface);
    EXPECT_EQ(toile.pixel(20, 20), VOILE) << c.nom;
    EXPECT_EQ(toile.pixel(0, 39), ROUGE) << c.nom;
  }
}

// A primitive's partly covered pixels keep its colour and fade in alpha over
// a transparent canvas, and mix with what lies below over an opaque one.
TEST(SurfaceDessin, EdgesFadeInAlphaAndKeepTheirColour) {
  constexpr Rgba VERT{20, 160, 60, 255};
  ImageRGBA vide(10, 10);
  SurfaceDessin(vide).rectangle({0, 0, 4.5, 10}, VERT);
  EXPECT_EQ(vide.pixel(3, 5), VERT);
  const Rgba bord = vide.pixel(4, 5);
  EXPECT_EQ((Rgba{bord[0], bord[1], bord[2], 255}), VERT);
  EXPECT_NEAR(bord[3], 128, 2);
  EXPECT_EQ(vide.pixel(5, 5), TRANSPARENT);

  ImageRGBA pleine(10, 10, {0, 0, 255, 255});
  SurfaceDessin(pleine).rectangle({0, 0, 4.5, 10}, VERT);
  const Rgba mix = pleine.pixel(4, 5);
  EXPECT_EQ(mix[3], 255);
  EXPECT_NEAR(mix[1], 80, 2);
  EXPECT_NEAR(mix[2], 157, 2);
}

// Angles are degrees from the positive x axis, growing clockwise on screen.
TEST(SurfaceDessin, PieSliceAnglesRunClockwiseOnScreen) {
  struct Cas {
    double debut, fin;
    int x, y;
    bool couvert;
  };
  // The ellipse is centred on (20, 20); y grows downwards.
  const std::vector<Cas> cas{
      {180, 360, 20, 6, true}, {180, 360, 20, 33, false}, {0, 90, 30, 30, true},
      {0, 90, 30, 9, false},   {0, 90, 9, 30, false},     {270, 360, 30, 9, true},
      {270, 360, 9, 9, false}, {90, 180, 9, 30, true},    {300, 60, 33, 20, true},
      {300, 60, 6, 20, false},
  };
  for (const Cas& c : cas) {
    ImageRGBA toile(40, 40);
    SurfaceDessin(toile).secteur({0, 0, 40, 40}, c.debut, c.fin, ROUGE);
    EXPECT_EQ(toile.pixel(c.x, c.y), c.couvert ? ROUGE : TRANSPARENT)
        << c.debut << "-" << c.fin << " at " << c.x << "," << c.y;
  }
}

// A line of width w covers w pixels across, wherever it lies between rows.
TEST(SurfaceDessin, LinesAreAsWideAsAsked) {
  constexpr Rgba NOIR{0, 0, 0, 255};
  constexpr Rgba BLANC{255, 255, 255, 255};
  for (const int largeur : {1, 2, 3, 6, 15}) {
    for (const double y : {20.0, 20.5, 20.3}) {
      ImageRGBA toile(40, 40, BLANC);
      SurfaceDessin(toile).ligne({5, y}, {35, y}, NOIR, largeur);
      EXPECT_NEAR(aire_couleur(toile, 20, 0, 21, 40, NOIR, BLANC), largeur, 0.05)
          << "width " << largeur << " at y " << y;
      EXPECT_NEAR(aire_couleur(toile, 0, 0, 40, 40, NOIR, BLANC), 30.0 * largeur, 0.5);
    }
  }
}

// An outline alone leaves the inside as it was; with a fill, the outline is
// drawn over the fill.
TEST(SurfaceDessin, OutlineAloneLeavesTheInsideUntouched) {
  constexpr Rgba BORD{2, 119, 189, 255};
  const std::vector<Point> carre{{5, 5}, {35, 5}, {35, 35}, {5, 35}};
  ImageRGBA seul(40, 40);
  SurfaceDessin(seul).polygone(carre, std::nullopt, BORD, 4);
  ImageRGBA rempli(40, 40);
  SurfaceDessin(rempli).polygone(carre, ROUGE, BORD, 4);
  for (const int x : {3, 4, 5, 6}) {
    EXPECT_EQ(seul.pixel(x, 20), BORD) << x;
    EXPECT_EQ(rempli.pixel(x, 20), BORD) << x;
  }
  EXPECT_EQ(seul.pixel(2, 20), TRANSPARENT);
  EXPECT_EQ(seul.pixel(20, 20), TRANSPARENT);
  EXPECT_EQ(seul.pixel(7, 20), TRANSPARENT);
  EXPECT_EQ(rempli.pixel(7, 20), ROUGE);
  EXPECT_EQ(rempli.pixel(20, 20), ROUGE);
}

// Primitives reaching past the canvas draw their visible part; those wholly
// outside it, or without area, draw nothing.
TEST(SurfaceDessin, ClipsToTheCanvas) {
  ImageRGBA toile(8, 8);
  SurfaceDessin surface(toile);
  surface.ellipse({-8, -8, 8, 8}, ROUGE);
  EXPECT_EQ(toile.pixel(0, 0), ROUGE);
  EXPECT_EQ(toile.pixel(7, 7), TRANSPARENT);

  ImageRGBA intacte(8, 8);
  SurfaceDessin autre(intacte);
  autre.rectangle({20, 20, 30, 30}, ROUGE);
  autre.ellipse({2, 2, 2, 6}, ROUGE);
  autre.ligne({-5, -5}, {-1, -9}, ROUGE, 3);
  autre.rectangle_arrondi({-30, 0, -20, 8}, 2, ROUGE);
  EXPECT_EQ(intacte.pixels, ImageRGBA(8, 8).pixels);
}
