#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "hands/decodage.hpp"
#include "hands/preparation.hpp"
#include "tests/outils/image_a_poser.hpp"
#include "outils.hpp"

using namespace pimola;
using essai::Boite;
using essai::DossierTemporaire;
namespace fs = std::filesystem;

namespace {

constexpr Rgba TRANSPARENT{0, 0, 0, 0};

std::string octets_be(std::uint32_t valeur) {
  return {char(valeur >> 24), char(valeur >> 16 & 0xff), char(valeur >> 8 & 0xff), char(valeur & 0xff)};
}

std::uint32_t crc32(const std::string& octets) {
  std::uint32_t crc = 0xffffffff;
  for (unsigned char o : octets) {
    crc ^= o;
    for (int k = 0; k < 8; ++k) crc = crc >> 1 ^ (0xedb88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

std::string morceau_png(const std::string& type, const std::string& donnees) {
  return octets_be(static_cast<std::uint32_t>(donnees.size())) + type + donnees +
         octets_be(crc32(type + donnees));
}

// A valid PNG signature and header announcing largeur x hauteur RGBA pixels,
// followed by the start of a data chunk that never comes: a file of a few
// dozen bytes that would make a careless decoder allocate the whole picture.
std::string entete_png(std::uint32_t largeur, std::uint32_t hauteur) {
  const std::string entete = octets_be(largeur) + octets_be(hauteur) + std::string("\x08\x06\0\0\0", 5);
  return "\x89PNG\r\n\x1a\n" + morceau_png("IHDR", entete) + octets_be(65536) + "IDAT\x78\x9c";
}

// A GIF89a with a four-colour palette; each frame is a list of palette
// indices, with index 0 transparent. The LZW stream sends a clear code before
// every pixel, which keeps the code size at 3 bits without a code table.
std::string gif(int largeur, int hauteur, const std::vector<std::vector<int>>& images) {
  const auto court = [](int v) { return std::string{char(v & 0xff), char(v >> 8)}; };
  std::string f = "GIF89a" + court(largeur) + court(hauteur) + "\x91" + std::string(2, '\0');
  f += std::string("\0\0\0\xff\0\0\0\xff\0\0\0\xff", 12);  // black, red, green, blue
  for (const auto& indices : images) {
    f += std::string("\x21\xf9\x04\x05\x0a\0\0\0", 8);  // keep, 0.1 s, transparent index 0
    f += "\x2c" + court(0) + court(0) + court(largeur) + court(hauteur) + '\0' + '\x02';
    std::string lzw;
    std::uint32_t bits = 0, nb = 0;
    const auto code = [&](std::uint32_t c) {
      bits |= c << nb, nb += 3;
      for (; nb >= 8; nb -= 8, bits >>= 8) lzw += char(bits & 0xff);
    };
    for (int i : indices) code(4), code(static_cast<std::uint32_t>(i));
    code(5);
    if (nb > 0) lzw += char(bits & 0xff);
    for (std::size_t i = 0; i < lzw.size(); i += 255) {
      const std::string bloc = lzw.substr(i, 255);
      f += char(bloc.size()) + bloc;
    }
    f += '\0';
  }
  return f + ';';
}

// An 8 x 8 picture: a transparent border around a red 4 x 4 square (frame 1),
// then all green (frame 2).
std::string gif_anime() {
  std::vector<int> carre(64, 0), vert(64, 2);
  for (int y = 2; y < 6; ++y)
    for (int x = 2; x < 6; ++x) carre[y * 8 + x] = 1;
  return gif(8, 8, {carre, vert});
}

// An EXIF block saying "turn a quarter clockwise to display", put right
// after the JPEG's start marker.
std::string avec_orientation_6(const std::string& jpeg) {
  const std::string tiff = std::string("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0", 26);
  const std::string charge = std::string("Exif\0\0", 6) + tiff;
  const auto longueur = static_cast<int>(charge.size() + 2);
  return jpeg.substr(0, 2) + "\xff\xe1" + char(longueur >> 8) + char(longueur & 0xff) + charge +
         jpeg.substr(2);
}

bool est_placeholder(const ImageRGBA& image) {
  return image.largeur == BTN_SIZE && image.hauteur == BTN_SIZE &&
         essai::tout_de_couleur(image, COULEUR_PLACEHOLDER);
}

}  // namespace

TEST(PrepareImage, GivesThePlaceholderForAnythingThatIsNoPicture) {
  DossierTemporaire dossier;
  essai::ecrit_fichier(dossier / "vide_gauche.png", "");
  essai::ecrit_fichier(dossier / "texte_gauche.png", "this is no picture at all");
  // Noise, so that the cut falls inside the compressed pixels.
  const auto bruit = essai::pixbuf_dessine(50, 40, [](int x, int y) {
    return Rgba{std::uint8_t(x * 37 ^ y * 91), std::uint8_t(x * y), std::uint8_t(x + 7 * y), 255};
  });
  for (const char* format : {"png", "jpeg"}) {
    essai::enregistre(bruit.get(), dossier / "entier", format);
    const std::string entier = essai::lit_fichier(dossier / "entier");
    essai::ecrit_fichier(dossier / ("tronque_gauche." + std::string(format)),
                         entier.substr(0, entier.size() / 2));
  }
  essai::ecrit_fichier(dossier / "sans_fin.gif", gif_anime().substr(0, 40));
  fs::create_directory(dossier / "dossier_gauche.png");
  fs::create_symlink(dossier / "absent.png", dossier / "casse_gauche.png");
  ASSERT_EQ(mkfifo((dossier / "tube_gauche.png").c_str(), 0600), 0);
  essai::ecrit_fichier(dossier / "geant_gauche.png", entete_png(60000, 60000));

  const std::vector<std::optional<fs::path>> chemins{
      std::nullopt,
      dossier / "absent.png",
      dossier / "vide_gauche.png",
      dossier / "texte_gauche.png",
      dossier / "tronque_gauche.png",
      dossier / "tronque_gauche.jpeg",
      dossier / "sans_fin.gif",
      dossier / "dossier_gauche.png",
      dossier / "casse_gauche.png",
      dossier / "tube_gauche.png",  // a FIFO without writer: must not block
      dossier / "geant_gauche.png",
  };
  for (const auto& chemin : chemins)
    for (double angle : {0.0, 30.0})
      EXPECT_TRUE(est_placeholder(prepare_image(chemin, angle)))
          << (chemin ? chemin->native() : "no path") << " at " << angle;
}

TEST(PrepareImage, DecodesByContentWhateverTheName) {
  DossierTemporaire dossier;
  essai::enregistre(essai::pixbuf_uni(200, 150, {30, 120, 200, 255}).get(), dossier / "jpeg_gauche.png",
                    "jpeg");
  essai::enregistre(essai::pixbuf_uni(20, 10, {30, 120, 200, 255}).get(), dossier / "png_droite.gif",
                    "png");
  const std::pair<const char*, Boite> cas[] = {{"jpeg_gauche.png", {84, 109, 200, 150}},
                                               {"png_droite.gif", {174, 179, 20, 10}}};
  for (const auto& [nom, boite] : cas) {
    const ImageRGBA canevas = prepare_image(dossier / nom);
    EXPECT_EQ(essai::boite_visible(canevas), boite) << nom;
    const Rgba centre = canevas.pixel(184, 184);
    EXPECT_NEAR(centre[0], 30, 4) << nom;
    EXPECT_NEAR(centre[2], 200, 4) << nom;
    EXPECT_EQ(centre[3], 255) << nom;
  }
}

TEST(PrepareImage, KeepsAGifsTransparencyAndShowsItsFirstFrameOnly) {
  DossierTemporaire dossier;
  essai::ecrit_fichier(dossier / "anime_gauche.gif", gif_anime());
  for (double angle : {0.0, 20.0}) {
    const ImageRGBA canevas = prepare_image(dossier / "anime_gauche.gif", angle);
    int rouges = 0;
    for (int y = 0; y < BTN_SIZE; ++y)
      for (int x = 0; x < BTN_SIZE; ++x) {
        const Rgba p = canevas.pixel(x, y);
        ASSERT_EQ(p[1], 0) << "green of the second frame at " << x << "," << y;
        ASSERT_EQ(p[2], 0) << x << "," << y;
        rouges += p == Rgba{255, 0, 0, 255};
      }
    if (angle == 0.0) {
      // 8 x 8 placed at (180, 180): the red square, and nothing around it.
      EXPECT_EQ(essai::boite_visible(canevas), (Boite{182, 182, 4, 4}));
      EXPECT_EQ(rouges, 16);
    } else {
      EXPECT_GT(rouges, 0);
    }
  }
}

TEST(PrepareImage, TurnsAPhotoAsItsOrientationAsks) {
  DossierTemporaire dossier;
  const auto moitie = essai::pixbuf_dessine(
      40, 20, [](int x, int) { return x < 20 ? Rgba{220, 20, 20, 255} : Rgba{20, 20, 220, 255}; });
  essai::enregistre(moitie.get(), dossier / "plat.jpg", "jpeg");
  essai::ecrit_fichier(dossier / "tourne_gauche.jpg",
                       avec_orientation_6(essai::lit_fichier(dossier / "plat.jpg")));
  // The file does carry the orientation, as the decoder reads it.
  auto lu = take_ref(gdk_pixbuf_new_from_file((dossier / "tourne_gauche.jpg").c_str(), nullptr));
  ASSERT_TRUE(lu);
  ASSERT_STREQ(gdk_pixbuf_get_option(lu.get(), "orientation"), "6");

  // Turned a quarter clockwise: the red left half on top, the blue below.
  const ImageRGBA canevas = prepare_image(dossier / "tourne_gauche.jpg");
  EXPECT_EQ(essai::boite_visible(canevas), (Boite{174, 164, 20, 40}));
  EXPECT_GT(canevas.pixel(184, 168)[0], 180);
  EXPECT_GT(canevas.pixel(184, 200)[2], 180);
}

class GrandJpeg : public testing::Test {
protected:
  // 3990 x 3001 grey 8 x 8 squares in a checkerboard, lined up with the
  // codec's own blocks: at a 1/8 reduction each square becomes one pixel.
  static void SetUpTestSuite() {
    dossier_ = new DossierTemporaire;
    auto damier = essai::pixbuf_dessine(3990, 3001, [](int x, int y) {
      const std::uint8_t v = valeur_case(x / 8, y / 8);
      return Rgba{v, v, v, 255};
    });
    essai::enregistre(damier.get(), chemin(), "jpeg");
  }
  static void TearDownTestSuite() { delete dossier_; }
  static std::uint8_t valeur_case(int i, int j) { return (i + j) % 2 ? 215 : 40; }
  static fs::path chemin() { return *dossier_ / "photo_gauche.jpg"; }
  static DossierTemporaire* dossier_;
};
DossierTemporaire* GrandJpeg::dossier_ = nullptr;

TEST_F(GrandJpeg, IsDecodedReducedToExactlyTheCodecsSizeWithoutRescaling) {
  const auto decodee = decode_image(chemin(), TAILLE_TRAVAIL);
  ASSERT_TRUE(decodee);
  EXPECT_EQ(decodee->vraie, (Taille{3990, 3001}));
  EXPECT_EQ(decodee->reduction, 8);
  EXPECT_FALSE(decodee->premultipliee);  // already near its fit: no box on top
  const ImageRGBA& image = decodee->droite;
  ASSERT_EQ(image.largeur, 499);
  ASSERT_EQ(image.hauteur, 376);
  // Every pixel is its own square's grey: a bilinear step, even from one
  // pixel more or less, would mix neighbouring squares into middle greys.
  for (int j = 0; j < image.hauteur; ++j)
    for (int i = 0; i < image.largeur; ++i)
      ASSERT_NEAR(image.pixel(i, j)[0], valeur_case(i, j), 6) << i << "," << j;
}

TEST_F(GrandJpeg, IsFittedFromItsTrueSize) {
  // 499 x 376 would fit as 294 x 222; the picture itself fits as 294 x 221.
  EXPECT_EQ(essai::boite_visible(prepare_image(chemin())), (Boite{37, 73, 294, 221}));
  const auto inclinee = image_a_poser(chemin(), 35.0);
  ASSERT_TRUE(inclinee);
  EXPECT_EQ(Taille(inclinee->largeur, inclinee->hauteur), (Taille{368, 351}));
}

// A JPEG is reduced by its codec as far as the fit allows, then any picture
// by the largest whole box that keeps it no smaller than its fit, on each axis.
TEST(DecodeImage, ReducesEveryFormatOnlyAsFarAsTheFitAllows) {
  struct Cas {
    int largeur, hauteur;
    const char* format;
    int reduction, boite_x, boite_y;
    Taille decodee;
  };
  const Cas cas[] = {
      {1200, 900, "jpeg", 4, 1, 1, {300, 225}},  {600, 450, "jpeg", 2, 1, 1, {300, 225}},
      {580, 435, "jpeg", 1, 1, 1, {580, 435}},   {294, 294, "jpeg", 1, 1, 1, {294, 294}},
      {2400, 17, "jpeg", 8, 1, 1, {300, 3}},     {5000, 3750, "jpeg", 8, 2, 2, {313, 235}},
      {1200, 900, "png", 1, 4, 4, {300, 225}},   {580, 435, "png", 1, 1, 1, {580, 435}},
      {600, 450, "png", 1, 2, 2, {300, 225}},    {10000, 8, "png", 1, 34, 8, {295, 1}},
      {7, 900, "png", 1, 3, 3, {3, 300}},
  };
  DossierTemporaire dossier;
  for (const auto& c : cas) {
    SCOPED_TRACE(std::to_string(c.largeur) + " x " + std::to_string(c.hauteur) + " " + c.format);
    const fs::path chemin = dossier / ("image_gauche." + std::string(c.format));
    essai::enregistre(essai::pixbuf_uni(c.largeur, c.hauteur, {90, 90, 90, 255}).get(), chemin, c.format);
    const auto decodee = decode_image(chemin, TAILLE_TRAVAIL);
    ASSERT_TRUE(decodee);
    EXPECT_EQ(decodee->vraie, (Taille{c.largeur, c.hauteur}));
    EXPECT_EQ(decodee->reduction, c.reduction);
    EXPECT_EQ(decodee->boite_x, c.boite_x);
    EXPECT_EQ(decodee->boite_y, c.boite_y);
    const bool boite = c.boite_x * c.boite_y > 1;
    ASSERT_EQ(bool(decodee->premultipliee), boite);
    const Taille taille = boite ? Taille{pixman_image_get_width(decodee->premultipliee.get()),
                                         pixman_image_get_height(decodee->premultipliee.get())}
                                : Taille{decodee->droite.largeur, decodee->droite.hauteur};
    EXPECT_EQ(taille, c.decodee);
  }
}

namespace {

// The process's peak of virtual memory, in KiB: it records even a block that
// was allocated and never touched.
long pic_memoire_kio(const char* cle = "VmPeak:") {
  std::ifstream etat("/proc/self/status");
  std::string mot;
  while (etat >> mot)
    if (mot == cle) {
      long kio = 0;
      etat >> kio;
      return kio;
    }
  return -1;
}

}  // namespace

TEST(DecodeImage, RefusesAHugePictureBeforeAllocatingIt) {
  // A fresh process, so that no earlier test has raised the peak already;
  // everything it makes is made and removed inside it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        bool refusee_sans_allouer;
        {
          DossierTemporaire dossier;
          // 12000 x 9000 = 108 megapixels, 432 MB of RGBA: small enough for
          // the allocation to succeed, and so to show in the peak, were it made.
          const fs::path chemin = dossier / "bombe_gauche.png";
          essai::ecrit_fichier(chemin, entete_png(12000, 9000));
          const long avant = pic_memoire_kio("VmSize:");
          const bool decodee = decode_image(chemin, TAILLE_TRAVAIL).has_value();
          const long croissance = pic_memoire_kio() - avant;
          refusee_sans_allouer = !decodee && avant > 0 && croissance < 100 * 1024;
        }
        std::exit(refusee_sans_allouer ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}
