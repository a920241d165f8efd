#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/texture.hpp"
#include "drawings/objets.hpp"
#include "hands/preparation.hpp"

using namespace pimola;

// GTK must read the bytes as straight alpha: downloaded in its premultiplied
// form, a half-transparent red (200, 0, 0, 128) comes back with red about 100,
// and an opaque pixel comes back exactly.
TEST(Texture, GtkReadsTheBytesAsStraightRgba) {
  ImageRGBA image(3, 2, {10, 20, 30, 255});
  image.pose(1, 1, {200, 0, 0, 128});
  auto texture = texture_depuis_image(image);
  ASSERT_TRUE(texture);
  ASSERT_EQ(gdk_texture_get_width(texture.get()), 3);
  ASSERT_EQ(gdk_texture_get_height(texture.get()), 2);

  std::vector<guchar> argb(3 * 2 * 4);  // cairo ARGB32: B, G, R, A on little endian
  gdk_texture_download(texture.get(), argb.data(), 3 * 4);
  const guchar* opaque = &argb[0];
  EXPECT_EQ(opaque[0], 30);
  EXPECT_EQ(opaque[1], 20);
  EXPECT_EQ(opaque[2], 10);
  EXPECT_EQ(opaque[3], 255);
  const guchar* demi = &argb[(1 * 3 + 1) * 4];
  EXPECT_EQ(demi[3], 128);
  EXPECT_NEAR(demi[2], 100, 1);
}

// The placeholder the window shows is a button's square, whatever tilt was asked.
TEST(Texture, ThePlaceholderIsAButtonsSquare) {
  auto texture = texture_depuis_image(prepare_image(std::nullopt, 12.0));
  ASSERT_TRUE(texture);
  EXPECT_EQ(gdk_texture_get_width(texture.get()), BTN_SIZE);
  EXPECT_EQ(gdk_texture_get_height(texture.get()), BTN_SIZE);
}

// An object's texture shows its canvas: its size and its pixels, as GTK reads them.
TEST(Texture, AnObjectsTextureShowsItsCanvas) {
  for (const int size : {200, 1}) {
    auto texture = texture_depuis_image(dessine_objet("formes", "cercle", size));
    ASSERT_TRUE(texture);
    EXPECT_EQ(gdk_texture_get_width(texture.get()), size);
    EXPECT_EQ(gdk_texture_get_height(texture.get()), size);
  }
  auto cercle = texture_depuis_image(dessine_objet("formes", "cercle", 200));
  std::vector<guchar> argb(200 * 200 * 4);  // B, G, R, A on little endian
  gdk_texture_download(cercle.get(), argb.data(), 200 * 4);
  const guchar* centre = &argb[(100 * 200 + 100) * 4];
  EXPECT_EQ((std::vector<int>{centre[0], centre[1], centre[2], centre[3]}),
            (std::vector<int>{244, 133, 66, 255}));
  EXPECT_EQ(argb[3], 0);  // top-left corner transparent

  auto vide = texture_depuis_image(dessine_objet("images", "cercle", 30));
  std::vector<guchar> zeros(30 * 30 * 4, 1);
  gdk_texture_download(vide.get(), zeros.data(), 30 * 4);
  EXPECT_EQ(zeros, std::vector<guchar>(30 * 30 * 4, 0));
}
