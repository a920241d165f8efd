#include <gtest/gtest.h>

#include <vector>

#include "common/texture.hpp"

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
