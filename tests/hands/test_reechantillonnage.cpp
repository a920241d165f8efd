#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "hands/reechantillonnage.hpp"
#include "reference_bicubique.hpp"

using namespace pimola;

namespace {

enum class Motif { Degrade, Damier, Bruit, Rayures };

const char* nom(Motif m) {
  switch (m) {
    case Motif::Degrade: return "gradient";
    case Motif::Damier: return "checkerboard";
    case Motif::Bruit: return "noise";
    case Motif::Rayures: return "transparent stripes";
  }
  return "";
}

// Premultiplied pictures that tell kernels apart: smooth ramps of colour and
// alpha, one-pixel checks, noise, and noise cut by transparent stripes.
ImagePixman dessine(int largeur, int hauteur, Motif motif, std::uint32_t graine) {
  std::mt19937 hasard(graine);
  ImagePixman image = image_pixman_vide(largeur, hauteur);
  auto* argb = reinterpret_cast<std::uint32_t*>(pixman_image_get_data(image.get()));
  const int pas = pixman_image_get_stride(image.get()) / 4;
  for (int y = 0; y < hauteur; ++y)
    for (int x = 0; x < largeur; ++x) {
      std::uint32_t a = 255, r = 0, g = 0, b = 0;
      if (motif == Motif::Degrade) {
        a = 55 + 200u * static_cast<std::uint32_t>(y) / std::max(1, hauteur - 1);
        r = a * static_cast<std::uint32_t>(x) / std::max(1, largeur - 1), g = a / 2, b = a - r;
      } else if (motif == Motif::Damier) {
        const bool blanc = (x + y) % 2 == 0, vide = (x / 5 + y / 5) % 3 == 0;
        a = vide ? 0 : 255, r = g = b = vide || !blanc ? 0 : 255;
      } else {
        a = hasard() % 256;
        if (motif == Motif::Rayures && (x + y) % 7 < 3) a = 0;
        r = hasard() % (a + 1), g = hasard() % (a + 1), b = hasard() % (a + 1);
      }
      argb[y * pas + x] = a << 24 | r << 16 | g << 8 | b;
    }
  return image;
}

}  // namespace

// The fit against a plain double-precision Catmull-Rom. The tables place
// taps to 1/64 pixel and weigh in 16.16, which one-pixel checks and noise
// show as a few levels at worst and under 1.5 on average; pixman's
// Mitchell-Netravali kernel lands 7.8 levels away on average on the checks,
// up to 37. The widest reductions go through the exact box first, which
// keeps within a few levels of the full kernel.
TEST(Ajustement, FollowsADoublePrecisionCatmullRom) {
  const Taille sources[] = {{500, 300}, {1000, 700}, {300, 1000}, {331, 90}, {4000, 150}, {120, 2900}};
  for (const Taille source : sources)
    for (const Motif motif : {Motif::Degrade, Motif::Damier, Motif::Bruit, Motif::Rayures}) {
      SCOPED_TRACE(std::to_string(source.largeur) + "x" + std::to_string(source.hauteur) + " " + nom(motif));
      const Taille taille = taille_ajustee(source, 294);
      ImagePixman image = dessine(source.largeur, source.hauteur, motif, 5);
      ImagePixman ajustee = ajuste(image.get(), source.largeur, source.hauteur, taille);
      ASSERT_TRUE(ajustee);
      ASSERT_EQ(pixman_image_get_width(ajustee.get()), taille.largeur);
      ASSERT_EQ(pixman_image_get_height(ajustee.get()), taille.hauteur);
      const auto reference =
          essai::ajuste_reference(essai::reelle(image.get()), source.largeur, source.hauteur, taille);
      const essai::Ecart e = essai::ecart(ajustee.get(), reference);
      EXPECT_LE(e.moyen, 1.5);
      EXPECT_LE(e.maximum, 20.0);
    }
}

// Straight pixels are premultiplied row by row as the fit reads them: the
// result must be the bytes of fitting the premultiplied copy, for opaque and
// translucent pixels alike, and when only one axis changes.
TEST(Ajustement, OfStraightPixelsGivesTheBytesOfThePremultipliedCopy) {
  struct Cas {
    Taille source;
    double etendue_x, etendue_y;
    Taille taille;
  };
  const Cas cas[] = {{{504, 378}, 504, 378, {294, 220}}, {{499, 376}, 498.75, 375.125, {294, 221}},
                     {{300, 40}, 300, 40, {300, 20}},    {{40, 300}, 40, 300, {20, 300}},
                     {{5000, 3}, 5000, 3, {294, 1}}};
  std::mt19937 hasard(11);
  for (const Cas& c : cas)
    for (const bool opaque : {true, false}) {
      SCOPED_TRACE(std::to_string(c.source.largeur) + "x" + std::to_string(c.source.hauteur) +
                   (opaque ? " opaque" : " translucent"));
      ImageRGBA droite(c.source.largeur, c.source.hauteur);
      for (std::uint8_t& octet : droite.pixels) octet = static_cast<std::uint8_t>(hasard());
      if (opaque)
        for (std::size_t i = 3; i < droite.pixels.size(); i += 4) droite.pixels[i] = 255;
      const ImagePixman copie = premultiplie(droite);
      const ImagePixman attendue = ajuste(copie.get(), c.etendue_x, c.etendue_y, c.taille);
      const ImagePixman obtenue = ajuste(droite, c.etendue_x, c.etendue_y, c.taille);
      ASSERT_TRUE(attendue && obtenue);
      ASSERT_EQ(pixman_image_get_width(obtenue.get()), c.taille.largeur);
      ASSERT_EQ(pixman_image_get_height(obtenue.get()), c.taille.hauteur);
      const auto octets = [](pixman_image_t* image) {
        const auto* debut = reinterpret_cast<const std::uint8_t*>(pixman_image_get_data(image));
        return std::vector<std::uint8_t>(debut, debut + pixman_image_get_stride(image) *
                                                            pixman_image_get_height(image));
      };
      EXPECT_EQ(octets(obtenue.get()), octets(attendue.get()));
    }
}

// The tilt is drawn by pixman with the Catmull-Rom weights: against the
// double-precision reference, for any size and angle, on hard edges,
// transparent parts and noise, it stays within 6 levels (Mitchell-Netravali:
// up to 50).
TEST(Inclinaison, FollowsADoublePrecisionCatmullRom) {
  const Taille tailles[] = {{1, 1}, {2, 3}, {17, 9}, {64, 48}, {221, 294}, {294, 221}};
  const double angles[] = {30.0, -30.0, 12.5, -7.0, 45.0, 90.0, -90.0, 0.1, 180.0};
  for (const Taille taille : tailles)
    for (const Motif motif : {Motif::Degrade, Motif::Damier, Motif::Bruit, Motif::Rayures})
      for (double angle : angles) {
        SCOPED_TRACE(std::to_string(taille.largeur) + "x" + std::to_string(taille.hauteur) + " " +
                     nom(motif) + " at " + std::to_string(angle));
        ImagePixman source = dessine(taille.largeur, taille.hauteur, motif, 7);
        const auto reference = essai::incline_reference(essai::reelle(source.get()), angle);
        ImagePixman inclinee = incline(source.get(), angle);
        ASSERT_TRUE(inclinee);
        ASSERT_EQ(pixman_image_get_width(inclinee.get()), reference.largeur);
        ASSERT_EQ(pixman_image_get_height(inclinee.get()), reference.hauteur);
        const essai::Ecart e = essai::ecart(inclinee.get(), reference);
        EXPECT_LE(e.moyen, 1.6);
        EXPECT_LE(e.maximum, 6.0);
      }
}

// Only the canvas pixels that the picture reaches are drawn: a flat opaque
// picture must still come out whole. Each canvas pixel is mapped back into
// the source as the tilt does (about the centres, turned back clockwise):
// one whose taps all lie inside is the exact colour, one within a quarter
// pixel of the edge has some alpha, one 2.5 pixels out is transparent.
TEST(Inclinaison, DrawsEveryPixelThePictureReaches) {
  const Taille tailles[] = {{9, 9}, {17, 9}, {64, 48}, {294, 221}, {221, 294}};
  const double angles[] = {30.0, -30.0, 12.5, 45.0, 90.0, 0.1, 137.0, 180.0};
  constexpr std::uint32_t COULEUR = 0xffc8641eu;
  for (const Taille taille : tailles)
    for (double angle : angles) {
      SCOPED_TRACE(std::to_string(taille.largeur) + "x" + std::to_string(taille.hauteur) + " at " +
                   std::to_string(angle));
      ImagePixman source = image_pixman_vide(taille.largeur, taille.hauteur);
      pixman_color_t couleur{0xc8c8, 0x6464, 0x1e1e, 0xffff};
      pixman_box32_t tout{0, 0, taille.largeur, taille.hauteur};
      pixman_image_fill_boxes(PIXMAN_OP_SRC, source.get(), &couleur, 1, &tout);
      ImagePixman inclinee = incline(source.get(), angle);
      ASSERT_TRUE(inclinee);
      const int l = pixman_image_get_width(inclinee.get()), h = pixman_image_get_height(inclinee.get());
      const auto* argb = reinterpret_cast<const std::uint32_t*>(pixman_image_get_data(inclinee.get()));
      const double c = std::cos(angle * std::numbers::pi / 180), s = std::sin(angle * std::numbers::pi / 180);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < l; ++x) {
          const double dx = x + 0.5 - l / 2.0, dy = y + 0.5 - h / 2.0;
          const double sx = c * dx - s * dy + taille.largeur / 2.0, sy = s * dx + c * dy + taille.hauteur / 2.0;
          // How far inside the picture the point lies (negative: outside).
          const double dedans = std::min({sx, taille.largeur - sx, sy, taille.hauteur - sy});
          const std::uint32_t pixel = argb[static_cast<std::size_t>(y) * l + x];
          if (dedans >= 2.0) {
            ASSERT_EQ(pixel, COULEUR) << x << "," << y;
          } else if (dedans >= -0.25) {
            ASSERT_GT(pixel >> 24, 0u) << x << "," << y;
          } else if (dedans <= -2.5) {
            ASSERT_EQ(pixel, 0u) << x << "," << y;
          }
        }
    }
}

// A picture of 16,000,000 x 1 fitted into 294: the kernel stretched by the
// whole reduction would need 217,688 taps per output pixel (hundreds of
// megabytes of tables). Boxes of whole pixels come first, so the tables
// hold at most PRISES_MAX taps per output pixel, and the picture, a ramp of
// red along its length, comes out as the same ramp.
TEST(Ajustement, KeepsItsTapTablesBoundedOnA16MegapixelLine) {
  constexpr int LONGUEUR = 16'000'000;
  const PrisesAxe prises = prises_ajustement(LONGUEUR, LONGUEUR, 294);
  EXPECT_GT(prises.boite, 1);
  EXPECT_LE(prises.largeur, PRISES_MAX);
  EXPECT_EQ(prises.indices.size(), 294u * prises.largeur);
  EXPECT_EQ(prises.poids.size(), prises.indices.size());
  EXPECT_EQ(prises.taille_boitee, (LONGUEUR + prises.boite - 1) / prises.boite);
  for (int indice : prises.indices) ASSERT_LT(indice, prises.taille_boitee);
  // A fit that reduces less keeps its full kernel and no box.
  const PrisesAxe douce = prises_ajustement(4032, 4032, 588);
  EXPECT_EQ(douce.boite, 1);
  EXPECT_EQ(douce.largeur, 28);

  for (const bool en_largeur : {true, false}) {
    SCOPED_TRACE(en_largeur ? "16,000,000 x 1" : "1 x 16,000,000");
    const int largeur = en_largeur ? LONGUEUR : 1, hauteur = en_largeur ? 1 : LONGUEUR;
    ImagePixman image = image_pixman_vide(largeur, hauteur);
    ASSERT_TRUE(image);
    auto* argb = reinterpret_cast<std::uint32_t*>(pixman_image_get_data(image.get()));
    for (int i = 0; i < LONGUEUR; ++i)
      argb[i] = 0xff000000u | static_cast<std::uint32_t>(std::int64_t{i} * 256 / LONGUEUR) << 16;
    const Taille taille = taille_ajustee({largeur, hauteur}, 294);
    ImagePixman ajustee = ajuste(image.get(), largeur, hauteur, taille);
    ASSERT_TRUE(ajustee);
    ASSERT_EQ(pixman_image_get_width(ajustee.get()) * pixman_image_get_height(ajustee.get()), 294);
    const int pas = pixman_image_get_stride(ajustee.get()) / 4;
    const auto* sortie = reinterpret_cast<const std::uint32_t*>(pixman_image_get_data(ajustee.get()));
    for (int k = 0; k < 294; ++k) {
      const std::uint32_t pixel = sortie[en_largeur ? k : k * pas];
      EXPECT_EQ(pixel >> 24, 255u) << k;
      // The red of the source pixels under output k: floor of a ramp, so
      // half a level below the exact ramp on average.
      const double attendu = (k + 0.5) * 256.0 / 294 - 0.5;
      EXPECT_NEAR(static_cast<double>(pixel >> 16 & 0xff), attendu, 1.0) << k;
    }
  }
}
