// Photos stand as an image viewer shows them: the eight Exif orientations of
// JPEG (APP1) and PNG (eXIf) files, in both byte orders, on pictures whose
// four quarters have four colours, so that a turn and a mirror are told apart.
#include <gtest/gtest.h>

#include <string>

#include "hands/decodage.hpp"
#include "hands/exif.hpp"
#include "hands/preparation.hpp"
#include "outils.hpp"

using namespace pimola;
using essai::DossierTemporaire;
namespace fs = std::filesystem;

namespace {

constexpr Rgba ROUGE{230, 20, 20, 255}, VERT{20, 200, 20, 255}, BLEU{20, 20, 230, 255}, BLANC{245, 245, 245, 255};

// Quarters: red top left, green top right, blue bottom left, white bottom right.
Rgba quart(int x, int y, int largeur, int hauteur) {
  const bool droite = x >= largeur / 2, bas = y >= hauteur / 2;
  return bas ? (droite ? BLANC : BLEU) : (droite ? VERT : ROUGE);
}

std::string octets(std::uint32_t valeur, int n, bool gros) {
  std::string s(static_cast<std::size_t>(n), '\0');
  for (int i = 0; i < n; ++i) s[static_cast<std::size_t>(gros ? n - 1 - i : i)] = char(valeur >> (8 * i) & 0xff);
  return s;
}

// A TIFF block whose first directory holds a Make entry, then the orientation.
std::string tiff_orientation(int orientation, bool gros) {
  std::string t = gros ? "MM" : "II";
  t += octets(42, 2, gros) + octets(8, 4, gros) + octets(2, 2, gros);
  t += octets(0x010f, 2, gros) + octets(2, 2, gros) + octets(4, 4, gros) + "abc" + std::string(1, '\0');
  t += octets(0x0112, 2, gros) + octets(3, 2, gros) + octets(1, 4, gros) + octets(static_cast<std::uint32_t>(orientation), 2, gros) + std::string(2, '\0');
  return t + std::string(4, '\0');
}

std::uint32_t crc32(const std::string& s) {
  std::uint32_t crc = 0xffffffff;
  for (unsigned char o : s) {
    crc ^= o;
    for (int k = 0; k < 8; ++k) crc = crc >> 1 ^ (0xedb88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

std::string avec_exif_jpeg(const std::string& jpeg, const std::string& tiff) {
  const std::string charge = std::string("Exif\0\0", 6) + tiff;
  return jpeg.substr(0, 2) + "\xff\xe1" + octets(static_cast<std::uint32_t>(charge.size() + 2), 2, true) + charge +
         jpeg.substr(2);
}

// The eXIf chunk right after IHDR (8 bytes of signature, 25 of IHDR).
std::string avec_exif_png(const std::string& png, const std::string& tiff) {
  const std::string morceau = octets(static_cast<std::uint32_t>(tiff.size()), 4, true) + "eXIf" + tiff +
                              octets(crc32("eXIf" + tiff), 4, true);
  return png.substr(0, 33) + morceau + png.substr(33);
}

struct Cas {
  int orientation;
  Rgba haut_gauche, haut_droite, bas_gauche, bas_droite;  // as a viewer shows them
};

void PrintTo(const Cas& cas, std::ostream* flux) { *flux << "orientation " << cas.orientation; }

// Written out, not computed: 6 turns a quarter clockwise, 8 a quarter the
// other way; 2, 4, 5 and 7 are mirrors, where a left hand would become a right one.
const Cas CAS[] = {
    {1, ROUGE, VERT, BLEU, BLANC}, {2, VERT, ROUGE, BLANC, BLEU}, {3, BLANC, BLEU, VERT, ROUGE},
    {4, BLEU, BLANC, ROUGE, VERT}, {5, ROUGE, BLEU, VERT, BLANC}, {6, BLEU, ROUGE, BLANC, VERT},
    {7, BLANC, VERT, BLEU, ROUGE}, {8, VERT, BLANC, ROUGE, BLEU},
};

void attend_proche(Rgba vu, Rgba attendu, const std::string& ou) {
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(vu[c], attendu[c], 24) << ou << " channel " << c;
}

// The colour at the middle of each quarter of a straight picture.
void verifie_quarts(const ImageRGBA& image, const Cas& cas) {
  const int x1 = image.largeur / 4, x2 = image.largeur * 3 / 4, y1 = image.hauteur / 4, y2 = image.hauteur * 3 / 4;
  attend_proche(image.pixel(x1, y1), cas.haut_gauche, "top left");
  attend_proche(image.pixel(x2, y1), cas.haut_droite, "top right");
  attend_proche(image.pixel(x1, y2), cas.bas_gauche, "bottom left");
  attend_proche(image.pixel(x2, y2), cas.bas_droite, "bottom right");
}

class Orientation : public testing::TestWithParam<std::tuple<Cas, const char*, bool>> {};

// A 64 x 32 picture, kept exact by the decoder: its stored pixels moved.
TEST_P(Orientation, SmallPictureStandsAsAViewerShowsIt) {
  const auto [cas, format, gros] = GetParam();
  DossierTemporaire dossier;
  essai::enregistre(essai::pixbuf_dessine(64, 32, [](int x, int y) { return quart(x, y, 64, 32); }).get(),
                    dossier / "plat", format);
  const std::string plat = essai::lit_fichier(dossier / "plat");
  const std::string tiff = tiff_orientation(cas.orientation, gros);
  const fs::path chemin = dossier / "main_gauche";
  essai::ecrit_fichier(chemin, std::string(format) == "png" ? avec_exif_png(plat, tiff) : avec_exif_jpeg(plat, tiff));

  const auto decodee = decode_image(chemin, TAILLE_TRAVAIL);
  ASSERT_TRUE(decodee);
  const bool quart_de_tour = cas.orientation >= 5;
  EXPECT_EQ(decodee->vraie, quart_de_tour ? (Taille{32, 64}) : (Taille{64, 32}));
  EXPECT_EQ(decodee->orientation, 1);
  ASSERT_EQ(decodee->droite.largeur, decodee->vraie.largeur);
  ASSERT_EQ(decodee->droite.hauteur, decodee->vraie.hauteur);
  verifie_quarts(decodee->droite, cas);
}

// A 1200 x 600 picture, shrunk by a box as it is read: the premultiplied
// picture is turned, and the canvas shows it upright at its fitted size.
TEST_P(Orientation, ReducedPictureIsFittedAsItStands) {
  const auto [cas, format, gros] = GetParam();
  DossierTemporaire dossier;
  essai::enregistre(essai::pixbuf_dessine(1200, 600, [](int x, int y) { return quart(x, y, 1200, 600); }).get(),
                    dossier / "plat", format);
  const std::string plat = essai::lit_fichier(dossier / "plat");
  const std::string tiff = tiff_orientation(cas.orientation, gros);
  const fs::path chemin = dossier / "main_gauche";
  essai::ecrit_fichier(chemin, std::string(format) == "png" ? avec_exif_png(plat, tiff) : avec_exif_jpeg(plat, tiff));

  const ImageRGBA canevas = prepare_image(chemin);
  const essai::Boite boite = essai::boite_visible(canevas);
  const bool quart_de_tour = cas.orientation >= 5;
  EXPECT_EQ(boite, quart_de_tour ? (essai::Boite{110, 37, 147, 294}) : (essai::Boite{37, 110, 294, 147}));
  ImageRGBA posee(boite.largeur, boite.hauteur);
  for (int y = 0; y < boite.hauteur; ++y)
    for (int x = 0; x < boite.largeur; ++x) posee.pose(x, y, canevas.pixel(boite.x + x, boite.y + y));
  verifie_quarts(posee, cas);
}

std::string nom_cas(const testing::TestParamInfo<Orientation::ParamType>& info) {
  const auto& [cas, format, gros] = info.param;
  return std::string(format) + "_" + std::to_string(cas.orientation) + (gros ? "_mm" : "_ii");
}

INSTANTIATE_TEST_SUITE_P(Huit, Orientation,
                         testing::Combine(testing::ValuesIn(CAS), testing::Values("jpeg", "png"), testing::Bool()),
                         nom_cas);

// The same JPEG files as read by gdk-pixbuf with its orientation applied, as
// an image viewer shows them: the decoded quarters match them.
TEST(OrientationJpeg, MatchesAViewersReading) {
  DossierTemporaire dossier;
  essai::enregistre(essai::pixbuf_dessine(64, 32, [](int x, int y) { return quart(x, y, 64, 32); }).get(),
                    dossier / "plat", "jpeg");
  const std::string plat = essai::lit_fichier(dossier / "plat");
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(orientation);
    const fs::path chemin = dossier / ("o" + std::to_string(orientation) + ".jpg");
    essai::ecrit_fichier(chemin, avec_exif_jpeg(plat, tiff_orientation(orientation, orientation % 2 == 0)));
    auto lu = take_ref(gdk_pixbuf_new_from_file(chemin.c_str(), nullptr));
    ASSERT_TRUE(lu);
    auto vue = take_ref(gdk_pixbuf_apply_embedded_orientation(lu.get()));
    const auto decodee = decode_image(chemin, TAILLE_TRAVAIL);
    ASSERT_TRUE(decodee);
    ASSERT_EQ(decodee->vraie, (Taille{gdk_pixbuf_get_width(vue.get()), gdk_pixbuf_get_height(vue.get())}));
    const int canaux = gdk_pixbuf_get_n_channels(vue.get()), pas = gdk_pixbuf_get_rowstride(vue.get());
    const guchar* p = gdk_pixbuf_read_pixels(vue.get());
    for (const auto& [x, y] : {std::pair{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}}) {
      const int px = static_cast<int>(x * decodee->vraie.largeur), py = static_cast<int>(y * decodee->vraie.hauteur);
      const guchar* v = p + py * pas + px * canaux;
      attend_proche(decodee->droite.pixel(px, py), Rgba{v[0], v[1], v[2], 255}, "quarter");
    }
  }
}

struct CasBloc {
  const char* nom;
  std::string bloc;
  int attendue;
};

// Anything malformed gives the picture as stored; the reader never leaves the block.
TEST(OrientationExif, ReadsTheOneTagWithinBounds) {
  const std::string ii = tiff_orientation(6, false), mm = tiff_orientation(8, true);
  std::string hors_plage = tiff_orientation(9, false), zero = tiff_orientation(0, true);
  std::string type_long = ii;
  type_long[10 + 12 + 2] = 4;  // the orientation entry typed LONG
  std::string loin = ii;
  loin[4] = '\xf0';  // the directory beyond the block
  std::string trop_d_entrees = ii;
  trop_d_entrees[8] = '\xff', trop_d_entrees[9] = '\xff';
  const CasBloc cas[] = {
      {"intel", ii, 6},
      {"motorola", mm, 8},
      {"prefixe_exif", std::string("Exif\0\0", 6) + mm, 8},
      {"vide", "", 1},
      {"coupe_dans_l_entree", ii.substr(0, 30), 1},
      {"magie_fausse", "IIx" + ii.substr(3), 1},
      {"ordre_inconnu", "XX" + ii.substr(2), 1},
      {"hors_plage", hors_plage, 1},
      {"zero", zero, 1},
      {"type_long", type_long, 1},
      {"repertoire_hors_du_bloc", loin, 1},
      {"65535_entrees_annoncees", trop_d_entrees, 6},
  };
  for (const auto& [nom, bloc, attendue] : cas) {
    // A copy of exactly the block's size, so that a read past it is caught
    // by the sanitizers.
    std::vector<std::uint8_t> octets_du_bloc(bloc.begin(), bloc.end());
    EXPECT_EQ(orientation_exif(octets_du_bloc), attendue) << nom;
  }
}

// The mirrored orientations on the real canvas: the red quarter of a picture
// stored red on the left shows on the right once mirrored left to right.
TEST(PrepareImage, MirroredPhotoShowsMirrored) {
  DossierTemporaire dossier;
  const auto moitie = essai::pixbuf_dessine(40, 20, [](int x, int) { return x < 20 ? ROUGE : BLEU; });
  essai::enregistre(moitie.get(), dossier / "plat.jpg", "jpeg");
  const std::string plat = essai::lit_fichier(dossier / "plat.jpg");
  essai::ecrit_fichier(dossier / "miroir_gauche.jpg", avec_exif_jpeg(plat, tiff_orientation(2, false)));
  const ImageRGBA canevas = prepare_image(dossier / "miroir_gauche.jpg");
  EXPECT_EQ(essai::boite_visible(canevas), (essai::Boite{164, 174, 40, 20}));
  attend_proche(canevas.pixel(168, 184), BLEU, "left");
  attend_proche(canevas.pixel(200, 184), ROUGE, "right");
}

}  // namespace
