/*
 * Builds test pictures in memory, saves them to disk and measures what a picture shows. An
 * ImageRGBA is saved by redrawing it pixel by pixel into a pixbuf and handing that to the common
 * save routine. A failed save is a fatal gtest assertion, which ends only the helper that raised
 * it: the calling test runs on unless it checks.
 */
#include "outils.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace pimola::essai {

RefPtr<GdkPixbuf> pixbuf_dessine(int largeur, int hauteur,
                                 const std::function<Rgba(int, int)>& couleur) {
  auto pixbuf = take_ref(gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, largeur, hauteur));
  const int pas = gdk_pixbuf_get_rowstride(pixbuf.get());
  guchar* octets = gdk_pixbuf_get_pixels(pixbuf.get());
  for (int y = 0; y < hauteur; ++y)
    for (int x = 0; x < largeur; ++x) {
      const Rgba c = couleur(x, y);
      // Rows may be padded, so each one starts at a multiple of the rowstride, not of 4 * largeur.
      std::copy(c.begin(), c.end(), octets + static_cast<std::size_t>(y) * pas + x * 4);
    }
  return pixbuf;
}

RefPtr<GdkPixbuf> pixbuf_uni(int largeur, int hauteur, Rgba couleur) {
  auto pixbuf = take_ref(gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, largeur, hauteur));
  // The fill colour is packed as 0xRRGGBBAA: {200, 40, 40, 255} gives 0xC82828FF. Red is widened
  // first because 200 << 24 does not fit a signed int.
  gdk_pixbuf_fill(pixbuf.get(), static_cast<guint32>(couleur[0]) << 24 | couleur[1] << 16 |
                                    couleur[2] << 8 | couleur[3]);
  return pixbuf;
}

void enregistre(GdkPixbuf* pixbuf, const std::filesystem::path& chemin, const char* format) {
  GError* erreur = nullptr;
  bool ok;
  if (std::string_view(format) == "jpeg") {
    // JPEG has no alpha: save the colour channels only.
    auto rgb = take_ref(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, gdk_pixbuf_get_width(pixbuf),
                                       gdk_pixbuf_get_height(pixbuf)));
    // Blends over a black checkerboard at scale 1: opaque pixels keep their colour, fully
    // transparent ones turn black.
    gdk_pixbuf_composite_color(pixbuf, rgb.get(), 0, 0, gdk_pixbuf_get_width(pixbuf),
                               gdk_pixbuf_get_height(pixbuf), 0, 0, 1, 1, GDK_INTERP_NEAREST, 255,
                               0, 0, 1, 0, 0);
    ok = gdk_pixbuf_save(rgb.get(), chemin.c_str(), "jpeg", &erreur, "quality", "95", nullptr);
  } else {
    ok = gdk_pixbuf_save(pixbuf, chemin.c_str(), format, &erreur, nullptr);
  }
  // Owns the error from here on, so it is freed even when the assertion returns early.
  GErrorPtr garde(erreur);
  ASSERT_TRUE(ok) << (erreur ? erreur->message : "");
}

Boite boite_visible(const ImageRGBA& image) {
  // The bounds start inverted so that the first visible pixel sets all four; x1 still at -1 means
  // there was none. Visible pixels at (2, 3) and (5, 3) give {2, 3, 4, 1}.
  int x0 = image.largeur, y0 = image.hauteur, x1 = -1, y1 = -1;
  for (int y = 0; y < image.hauteur; ++y)
    for (int x = 0; x < image.largeur; ++x)
      if (image.pixel(x, y)[3] != 0) {
        x0 = std::min(x0, x), y0 = std::min(y0, y);
        x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  if (x1 < 0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

bool tout_de_couleur(const ImageRGBA& image, Rgba couleur) {
  for (int y = 0; y < image.hauteur; ++y)
    for (int x = 0; x < image.largeur; ++x)
      if (image.pixel(x, y) != couleur) return false;
  return true;
}

void enregistre_image(const ImageRGBA& image, const std::filesystem::path& chemin) {
  auto pixbuf = pixbuf_dessine(image.largeur, image.hauteur,
                               [&](int x, int y) { return image.pixel(x, y); });
  enregistre(pixbuf.get(), chemin, "png");
}

}  // namespace pimola::essai
