/*
 * Checks how a picture is shrunk by boxes of whole pixels: first the choice of box for a wanted
 * fit, then the averaging itself. Straight RGBA rows go into a Reducteur through ajoute, and the
 * result is read once they are all in: prend_droite when the reducer is exact, premultipliee when
 * it averages. Blocks worked out by hand and a computed noise picture give the expected values.
 */
#include <gtest/gtest.h>

#include "hands/reduction.hpp"

using namespace pimola;

namespace {

// The stride counts bytes, so the row offset is added to a byte pointer before the cast back to
// 32-bit pixels.
std::uint32_t argb(pixman_image_t* image, int x, int y) {
  const auto* octets = reinterpret_cast<const std::uint8_t*>(pixman_image_get_data(image));
  return reinterpret_cast<const std::uint32_t*>(octets + y * pixman_image_get_stride(image))[x];
}

ImageRGBA bruit(int largeur, int hauteur) {
  ImageRGBA image(largeur, hauteur);
  for (int y = 0; y < hauteur; ++y)
    for (int x = 0; x < largeur; ++x)
      image.pose(x, y, {std::uint8_t(x * 37 ^ y * 91), std::uint8_t(x * y * 7), std::uint8_t(x + 29 * y),
                        std::uint8_t((x * 53 + y * 17) % 256)});
  return image;
}

// Rows in Adam7 order, each pass's pixels at their own columns.
void ajoute_entrelace(Reducteur& r, const ImageRGBA& image) {
  // Pass p starts at (x0[p], y0[p]) and steps by dx[p] and dy[p]: in a 29 x 21 picture, p = 1
  // sends columns 4, 12, 20 and 28 of rows 0, 8 and 16.
  const int x0[7] = {0, 4, 0, 2, 0, 1, 0}, y0[7] = {0, 0, 4, 0, 2, 0, 1};
  const int dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
  for (int p = 0; p < 7; ++p)
    for (int y = y0[p]; y < image.hauteur; y += dy[p]) {
      std::vector<std::uint8_t> rangee;
      for (int x = x0[p]; x < image.largeur; x += dx[p]) {
        const Rgba c = image.pixel(x, y);
        rangee.insert(rangee.end(), c.begin(), c.end());
      }
      // A picture of at most 4 columns has no pixel in pass p = 1, which then sends no row.
      if (!rangee.empty()) r.ajoute(y, rangee.data(), static_cast<int>(rangee.size() / 4), x0[p], dx[p]);
    }
}

}  // namespace

TEST(BoitePour, TakesTheLargestWholeFactorThatStaysAtLeastTheFit) {
  struct Cas {
    double x, y;
    Taille ajustee;
    BoiteMoyenne boite;
  };
  // 1000 / 294 = 3.4 gives 3; 587 is one short of 2 x 294 and stays at 1, where 588 gives 2. Each
  // axis has its own factor: 10000 / 294 gives 34 while 8 / 1 gives 8.
  for (const Cas& c : {Cas{1000, 750, {294, 221}, {3, 3}}, Cas{294, 294, {294, 294}, {1, 1}},
                       Cas{587, 587, {294, 294}, {1, 1}}, Cas{588, 588, {294, 294}, {2, 2}},
                       Cas{10000, 8, {294, 1}, {34, 8}}, Cas{624.875, 468.75, {294, 221}, {2, 2}}}) {
    SCOPED_TRACE(std::to_string(c.x) + " x " + std::to_string(c.y));
    EXPECT_EQ(boite_moyenne(c.x, c.y, c.ajustee), c.boite);
  }
}

// Each block is the mean of its premultiplied pixels rounded to nearest; a
// block cut by the right or bottom edge is the mean of the pixels it holds.
TEST(Reducteur, AveragesPremultipliedBlocksIncludingCutOnes) {
  const std::uint8_t rangees[3][12] = {
      {200, 100, 50, 128, 10, 20, 30, 255, 10, 20, 30, 255},
      {90, 80, 70, 0, 255, 1, 0, 1, 200, 100, 50, 128},
      {255, 1, 0, 1, 200, 100, 50, 128, 90, 80, 70, 0},
  };
  Reducteur r({3, 3}, {2, 2});
  ASSERT_FALSE(r.exact());
  for (int y = 0; y < 3; ++y) r.ajoute(y, rangees[y], 3);
  ImagePixman image = r.premultipliee();
  ASSERT_TRUE(image);
  ASSERT_EQ(pixman_image_get_width(image.get()), 2);
  ASSERT_EQ(pixman_image_get_height(image.get()), 2);
  // (100, 50, 25, 128) + (10, 20, 30, 255) + 0 + (1, 0, 0, 1), over 4.
  EXPECT_EQ(argb(image.get(), 0, 0), 0x601c120eu);
  // (10, 20, 30, 255) + (100, 50, 25, 128), over 2.
  EXPECT_EQ(argb(image.get(), 1, 0), 0xc037231cu);
  // (1, 0, 0, 1) + (100, 50, 25, 128), over 2.
  EXPECT_EQ(argb(image.get(), 0, 1), 0x4133190du);
  // The corner block holds only (90, 80, 70, 0), whose colour vanishes once premultiplied.
  EXPECT_EQ(argb(image.get(), 1, 1), 0x00000000u);
}

// Pixels may come pass by pass at their own columns: the result is the same
// as row by row, exact or reduced.
TEST(Reducteur, GivesTheSamePictureWhateverTheOrderOfThePixels) {
  // Neither side is a multiple of the 8 x 5 box, so cut blocks are compared too: 29 = 3 x 8 + 5
  // and 21 = 4 x 5 + 1.
  const ImageRGBA image = bruit(29, 21);
  for (const BoiteMoyenne boite : {BoiteMoyenne{1, 1}, BoiteMoyenne{3, 2}, BoiteMoyenne{8, 5}}) {
    SCOPED_TRACE(std::to_string(boite.kx) + " x " + std::to_string(boite.ky));
    Reducteur direct({29, 21}, boite), entrelace({29, 21}, boite);
    for (int y = 0; y < 21; ++y) direct.ajoute(y, image.pixels.data() + image.decalage(0, y), 29);
    ajoute_entrelace(entrelace, image);
    // An exact reducer gives back straight pixels, so both orders are held to the source bytes and
    // not merely to each other.
    if (direct.exact()) {
      const ImageRGBA a = direct.prend_droite(), b = entrelace.prend_droite();
      EXPECT_EQ(a.pixels, image.pixels);
      EXPECT_EQ(b.pixels, image.pixels);
      continue;
    }
    ImagePixman a = direct.premultipliee(), b = entrelace.premultipliee();
    const int l = pixman_image_get_width(a.get()), h = pixman_image_get_height(a.get());
    ASSERT_EQ(l, (29 + boite.kx - 1) / boite.kx);
    ASSERT_EQ(h, (21 + boite.ky - 1) / boite.ky);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < l; ++x) ASSERT_EQ(argb(a.get(), x, y), argb(b.get(), x, y)) << x << "," << y;
  }
}
