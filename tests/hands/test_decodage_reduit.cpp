// The streamed decoders against the full-size path they replace: the stored
// pixels of a picture that needs no reduction, exactly; the fitted picture of
// one shrunk on the fly, within a few levels.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "hands/decodage.hpp"
#include "hands/preparation.hpp"
#include "tests/outils/image_a_poser.hpp"
#include "outils.hpp"
#include "reference_pleine_taille.hpp"

using namespace pimola;
using essai::DossierTemporaire;
namespace fs = std::filesystem;

namespace {

struct Ecart {
  int max = 0;
  double moyen = 0.0;
};

// Channels compared premultiplied: the colour of a nearly transparent pixel
// is not seen, and a resampler rightly leaves it loose.
Ecart ecart(const ImageRGBA& a, const ImageRGBA& b) {
  Ecart e;
  long somme = 0;
  for (int y = 0; y < a.hauteur; ++y)
    for (int x = 0; x < a.largeur; ++x) {
      const Rgba p = a.pixel(x, y), q = b.pixel(x, y);
      for (int c = 0; c < 4; ++c) {
        const int u = c < 3 ? p[c] * p[3] / 255 : p[3], v = c < 3 ? q[c] * q[3] / 255 : q[3];
        e.max = std::max(e.max, std::abs(u - v)), somme += std::abs(u - v);
      }
    }
  e.moyen = static_cast<double>(somme) / (4.0 * a.largeur * a.hauteur);
  return e;
}

// A smooth picture with a soft-edged transparent disc and a sharp bar: what a
// photo of a hand cut out of its background holds.
Rgba motif(int x, int y, int largeur, int hauteur) {
  const double u = double(x) / largeur, v = double(y) / hauteur;
  const double d = std::hypot(u - 0.5, v - 0.5);
  const auto alpha = static_cast<std::uint8_t>(std::clamp((0.45 - d) * 2000.0, 0.0, 255.0));
  const bool barre = std::abs(u - 0.3) < 0.02;
  return {std::uint8_t(barre ? 20 : 40 + 180 * u), std::uint8_t(200 - 150 * v), std::uint8_t(100 + 100 * u * v),
          alpha};
}

ImageRGBA image_motif(int largeur, int hauteur, bool opaque) {
  ImageRGBA image(largeur, hauteur);
  for (int y = 0; y < hauteur; ++y)
    for (int x = 0; x < largeur; ++x) {
      Rgba p = motif(x, y, largeur, hauteur);
      if (opaque) p[3] = 255;
      image.pose(x, y, p);
    }
  return image;
}

// A GIF with a 6 x 6 x 6 colour cube and index 216 transparent. Its LZW
// stream sends a clear code every 250 codes, so codes stay 9 bits wide.
std::string gif_cube(const ImageRGBA& image) {
  const auto court = [](int v) { return std::string{char(v & 0xff), char(v >> 8)}; };
  std::string f = "GIF89a" + court(image.largeur) + court(image.hauteur) + "\xf7" + std::string(2, '\0');
  for (int i = 0; i < 256; ++i) {
    const int r = i < 216 ? i / 36 * 51 : 0, g = i < 216 ? i / 6 % 6 * 51 : 0, b = i < 216 ? i % 6 * 51 : 0;
    f += {char(r), char(g), char(b)};
  }
  f += std::string("\x21\xf9\x04\x01\0\0\xd8\0", 8);
  f += "\x2c" + court(0) + court(0) + court(image.largeur) + court(image.hauteur) + '\0' + '\x08';
  std::string lzw;
  std::uint32_t bits = 0, nb = 0;
  const auto code = [&](std::uint32_t c) {
    bits |= c << nb, nb += 9;
    for (; nb >= 8; nb -= 8, bits >>= 8) lzw += char(bits & 0xff);
  };
  int depuis_effacement = 250;
  for (int y = 0; y < image.hauteur; ++y)
    for (int x = 0; x < image.largeur; ++x) {
      if (depuis_effacement++ == 250) code(256), depuis_effacement = 1;
      const Rgba p = image.pixel(x, y);
      const auto n = [](int v) { return static_cast<std::uint32_t>((v * 5 + 127) / 255); };
      code(p[3] < 128 ? 216 : n(p[0]) * 36 + n(p[1]) * 6 + n(p[2]));
    }
  code(257);
  if (nb > 0) lzw += char(bits & 0xff);
  for (std::size_t i = 0; i < lzw.size(); i += 255) {
    const std::string bloc = lzw.substr(i, 255);
    f += char(bloc.size()) + bloc;
  }
  return f + '\0' + ';';
}

}  // namespace

TEST(DecodeImage, GivesTheStoredPixelsOfEverySmallPictureAsTheLibraryDoes) {
  const fs::path corpus = fs::path(PIMOLA_SOURCE_DIR) / "fuzz/corpus/image";
  for (const char* nom : {"anime.gif", "entrelace.png", "gris.jpg", "gris16.png", "large.png", "palette.png",
                          "progressif.jpg", "rgba.png", "simple.jpg", "transparent.gif"}) {
    SCOPED_TRACE(nom);
    const auto decodee = decode_image(corpus / nom, TAILLE_TRAVAIL);
    const auto reference = essai::decode_pleine_taille(corpus / nom);
    ASSERT_TRUE(decodee);
    ASSERT_TRUE(reference);
    ASSERT_FALSE(decodee->premultipliee);
    ASSERT_EQ(decodee->droite.largeur, reference->largeur);
    ASSERT_EQ(decodee->droite.hauteur, reference->hauteur);
    EXPECT_EQ(ecart(decodee->droite, *reference).max, 0);
  }
}

TEST(PrepareImage, ShrinkingOnTheFlyMatchesTheFullSizePath) {
  DossierTemporaire dossier;
  // Continuous tones stay within a few levels; the GIF's colour cube has
  // hard steps everywhere, where the wide cubic kernel of the full-size path
  // rings and the box does not.
  struct Cas {
    const char* nom;
    std::function<void(const fs::path&)> ecrit;
    int ecart_max = 10;
  };
  const Cas cas[] = {
      {"png_1000_x_750.png", [](auto& c) { essai::ecrit_png(image_motif(1000, 750, false), c, false); }},
      {"png_entrelace_1203_x_901.png", [](auto& c) { essai::ecrit_png(image_motif(1203, 901, false), c, true); }},
      {"png_2400_x_1800.png", [](auto& c) { essai::ecrit_png(image_motif(2400, 1800, true), c, false); }},
      {"png_600_x_5000.png", [](auto& c) { essai::ecrit_png(image_motif(600, 5000, false), c, true); }},
      {"png_10000_x_8.png", [](auto& c) { essai::ecrit_png(image_motif(10000, 8, true), c, false); }},
      {"gif_900_x_700.gif", [](auto& c) { essai::ecrit_fichier(c, gif_cube(image_motif(900, 700, false))); }, 48},
      {"jpeg_1600_x_1200.jpg",
       [](auto& c) { essai::enregistre(essai::pixbuf_dessine(1600, 1200, [](int x, int y) { return motif(x, y, 1600, 1200); }).get(), c, "jpeg"); }},
      {"jpeg_4800_x_1200.jpg",
       [](auto& c) { essai::enregistre(essai::pixbuf_dessine(4800, 1200, [](int x, int y) { return motif(x, y, 4800, 1200); }).get(), c, "jpeg"); }},
  };
  for (const auto& c : cas) {
    const fs::path chemin = dossier / c.nom;
    c.ecrit(chemin);
    for (double angle : {0.0, 25.0}) {
      SCOPED_TRACE(std::string(c.nom) + " at " + std::to_string(angle));
      const auto diffusee = image_a_poser(chemin, angle);
      const auto reference = essai::a_poser_pleine_taille(chemin, angle);
      ASSERT_TRUE(diffusee);
      ASSERT_TRUE(reference);
      ASSERT_EQ(diffusee->largeur, reference->largeur);
      ASSERT_EQ(diffusee->hauteur, reference->hauteur);
      const Ecart e = ecart(*diffusee, *reference);
      EXPECT_LE(e.max, c.ecart_max);
      EXPECT_LE(e.moyen, 0.4);
    }
  }
}
