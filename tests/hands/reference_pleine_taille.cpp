/*
 * Prepares a picture from all its pixels at once, as a yardstick for other decoders, and writes
 * PNG files to feed them. Decoding gives straight RGBA; fitting and tilting work on a
 * premultiplied pixman image, which is turned back to straight RGBA at the end. The order is fit
 * to the working size, tilt, then fit to the button size. Undecodable input comes back as an empty
 * optional, whereas a failed write throws.
 */
#include "reference_pleine_taille.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <png.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "common/glib_ptr.hpp"
#include "hands/geometrie.hpp"
#include "hands/pixels.hpp"
#include "hands/preparation.hpp"
#include "hands/reechantillonnage.hpp"

namespace pimola::essai {

namespace {

ImageRGBA depuis_pixbuf(GdkPixbuf* pixbuf) {
  const int largeur = gdk_pixbuf_get_width(pixbuf), hauteur = gdk_pixbuf_get_height(pixbuf);
  const int canaux = gdk_pixbuf_get_n_channels(pixbuf), pas = gdk_pixbuf_get_rowstride(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  const guchar* octets = gdk_pixbuf_read_pixels(pixbuf);
  ImageRGBA image(largeur, hauteur);
  for (int y = 0; y < hauteur; ++y)
    for (int x = 0; x < largeur; ++x) {
      const guchar* p = octets + static_cast<std::size_t>(y) * pas + static_cast<std::size_t>(x) * canaux;
      // Without alpha a pixel has only three bytes, so p[3] would belong to the next pixel or lie
      // past the end; such pixels are made opaque.
      image.pose(x, y, {p[0], p[1], p[2], alpha ? p[3] : guchar{255}});
    }
  return image;
}

}  // namespace

std::optional<ImageRGBA> decode_pleine_taille(const std::filesystem::path& chemin) {
  // The null error pointer drops the reason for a failure; only the null pixbuf tells of it.
  auto pixbuf = take_ref(gdk_pixbuf_new_from_file(chemin.c_str(), nullptr));
  if (!pixbuf) return std::nullopt;
  return depuis_pixbuf(pixbuf.get());
}

std::optional<ImageRGBA> a_poser_pleine_taille(const std::filesystem::path& chemin, double angle) {
  const auto entiere = decode_pleine_taille(chemin);
  if (!entiere) return std::nullopt;
  const Taille vraie{entiere->largeur, entiere->hauteur};
  const Taille ajustee = taille_ajustee(vraie, TAILLE_TRAVAIL);
  // Nothing to resample: the decoded pixels are returned untouched, sparing them the rounding of
  // premultiplying and back.
  if (angle == 0.0 && ajustee == vraie) return entiere;
  ImagePixman image = premultiplie(*entiere);
  if (ajustee != vraie) image = ajuste(image.get(), vraie.largeur, vraie.hauteur, ajustee);
  if (angle != 0.0) image = incline(image.get(), angle);
  // Read back from the image, because the tilt may have changed the canvas size.
  const Taille inclinee{pixman_image_get_width(image.get()), pixman_image_get_height(image.get())};
  const Taille finale = taille_ajustee(inclinee, BTN_SIZE);
  if (finale != inclinee) image = ajuste(image.get(), inclinee.largeur, inclinee.hauteur, finale);
  return depremultiplie(image.get());
}

void ecrit_png(const ImageRGBA& image, const std::filesystem::path& chemin, bool entrelace) {
  FILE* f = std::fopen(chemin.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + chemin.string());
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here with a non-zero value; the write struct and the
  // file are released before the throw.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    throw std::runtime_error("cannot encode " + chemin.string());
  }
  png_init_io(png, f);
  // Level 1 favours speed over file size; the pixels stay lossless.
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.largeur), static_cast<png_uint_32>(image.hauteur), 8,
               PNG_COLOR_TYPE_RGBA, entrelace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // libpng keeps this array of row pointers without copying it, so it must live until
  // png_write_png returns. Having every row at hand lets libpng make the Adam7 passes itself.
  std::vector<png_bytep> rangees(static_cast<std::size_t>(image.hauteur));
  for (int y = 0; y < image.hauteur; ++y)
    rangees[static_cast<std::size_t>(y)] = const_cast<png_bytep>(image.pixels.data() + image.decalage(0, y));
  png_set_rows(png, info, rangees.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

}  // namespace pimola::essai
