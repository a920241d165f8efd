#include "tests/reliability/images_fabriquees.hpp"

// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "tests/reliability/outils.hpp"

namespace pimola::fiabilite {

namespace {

std::string u32(std::uint32_t v) { return {char(v >> 24), char(v >> 16 & 0xff), char(v >> 8 & 0xff), char(v & 0xff)}; }
std::string u16le(unsigned v) { return {char(v & 0xff), char(v >> 8 & 0xff)}; }

std::string morceau(const std::string& type, const std::string& donnees) {
  const std::string corps = type + donnees;
  const auto crc = crc32(0, reinterpret_cast<const Bytef*>(corps.data()), static_cast<uInt>(corps.size()));
  return u32(static_cast<std::uint32_t>(donnees.size())) + corps + u32(static_cast<std::uint32_t>(crc));
}

std::string deflate_zeros(std::size_t n) {
  const std::string zeros(n, '\0');
  uLongf taille = compressBound(static_cast<uLong>(n));
  std::string sortie(taille, '\0');
  if (compress2(reinterpret_cast<Bytef*>(sortie.data()), &taille, reinterpret_cast<const Bytef*>(zeros.data()),
                static_cast<uLong>(n), 9) != Z_OK)
    throw std::runtime_error("zlib");
  sortie.resize(taille);
  return sortie;
}

// A valid 40 x 30 PNG with a chunk slipped in right after its header.
std::string png_avec(const std::string& morceau_insere) {
  const std::string png = png_uni(40, 30);
  return png.substr(0, 33) + morceau_insere + png.substr(33);
}

// A PNG declaring largeur x hauteur RGBA pixels whose data is a few bytes of
// valid zlib that end long before the picture does.
std::string png_sans_donnees(std::uint32_t largeur, std::uint32_t hauteur) {
  const std::string entete = u32(largeur) + u32(hauteur) + std::string("\x08\x06\0\0\0", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + morceau("IHDR", entete) + morceau("IDAT", deflate_zeros(64)) +
         morceau("IEND", "");
}

// A progressive JPEG made by libjpeg itself, of `composantes` (1 grey, 3
// colour) whose sample (x, y, c) is valeur(x, y, c).
template <typename Valeur>
std::string jpeg_progressif(int largeur, int hauteur, int composantes, int qualite, Valeur valeur,
                            bool pleine_couleur = false) {
  jpeg_compress_struct c{};
  jpeg_error_mgr erreurs{};
  c.err = jpeg_std_error(&erreurs);
  jpeg_create_compress(&c);
  unsigned char* sortie = nullptr;
  unsigned long taille = 0;
  jpeg_mem_dest(&c, &sortie, &taille);
  c.image_width = static_cast<JDIMENSION>(largeur), c.image_height = static_cast<JDIMENSION>(hauteur);
  c.input_components = composantes, c.in_color_space = composantes == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, qualite, TRUE);
  if (pleine_couleur) c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = 1;
  jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> ligne(static_cast<std::size_t>(largeur) * composantes);
  for (int y = 0; y < hauteur; ++y) {
    for (int x = 0; x < largeur; ++x)
      for (int k = 0; k < composantes; ++k) ligne[static_cast<std::size_t>(x * composantes + k)] = valeur(x, y, k);
    JSAMPROW rangee = ligne.data();
    jpeg_write_scanlines(&c, &rangee, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::string jpeg(reinterpret_cast<char*>(sortie), taille);
  std::free(sortie);
  return jpeg;
}

// A 16 x 16 grey progressive JPEG.
std::string jpeg_progressif_16() {
  return jpeg_progressif(16, 16, 1, 75, [](int x, int y, int) { return static_cast<JSAMPLE>((x * 16) ^ (y * 8)); });
}

// Where the segment or coded data starting at i ends: the next marker that is
// neither a stuffed 0 nor a restart.
std::size_t fin_donnees(const std::string& j, std::size_t i) {
  for (; i + 1 < j.size(); ++i) {
    const auto m = static_cast<unsigned char>(j[i + 1]);
    if (static_cast<unsigned char>(j[i]) == 0xff && m != 0 && !(m >= 0xd0 && m <= 0xd7)) return i;
  }
  return j.size();
}

// The progressive JPEG declaring largeur x hauteur, its last scan repeated
// until it has `scans` scans: each repetition is one more pass over every
// block of the declared size.
std::string jpeg_scans(int largeur, int hauteur, int scans) {
  std::string j = jpeg_progressif_16();
  const std::size_t sof = j.find("\xff\xc2");
  j.replace(sof + 5, 4, u32(static_cast<std::uint32_t>(hauteur << 16 | largeur)));
  std::vector<std::string> parties;  // every scan: its header and its data
  std::size_t sos = j.find("\xff\xda");
  const std::string tete = j.substr(0, sos);
  while (sos < j.size() && static_cast<unsigned char>(j[sos + 1]) == 0xda) {
    const std::size_t longueur = static_cast<unsigned char>(j[sos + 2]) << 8 | static_cast<unsigned char>(j[sos + 3]);
    const std::size_t fin = fin_donnees(j, sos + 2 + longueur);
    parties.push_back(j.substr(sos, fin - sos));
    sos = fin;
  }
  while (static_cast<int>(parties.size()) < scans) parties.push_back(parties.back());
  parties.resize(static_cast<std::size_t>(scans));
  std::string f = tete;
  for (const auto& p : parties) f += p;
  return f + "\xff\xd9";
}

// A baseline JPEG declaring largeur x hauteur over the data of 16 x 16
// pixels: the codec pads the missing blocks and goes on to the last row.
std::string jpeg_base(int largeur, int hauteur) {
  std::string j = jpeg_uni(16, 16);
  const std::size_t sof = j.find("\xff\xc0");
  if (sof == std::string::npos) throw std::runtime_error("no baseline frame");
  j.replace(sof + 5, 4, u32(static_cast<std::uint32_t>(hauteur << 16 | largeur)));
  return j;
}

// A GIF screen with a first frame of cadre_l x cadre_h whose coded data stop
// after a clear code: the decoder meets the end long before the last pixel.
std::string gif_sans_donnees(unsigned ecran_l, unsigned ecran_h, unsigned cadre_l, unsigned cadre_h) {
  std::string g = "GIF89a" + u16le(ecran_l) + u16le(ecran_h) + std::string("\x80\0\0\xff\0\0\0\0\xff", 9);
  g += "\x2c" + u16le(0) + u16le(0) + u16le(cadre_l) + u16le(cadre_h) + '\0';
  return g + std::string("\x02\x01\x04\x00;", 5);
}

// The red 1 x 1 GIF with a comment of `blocs` full sub-blocks before its frame.
std::string gif_commentaire(int blocs) {
  const std::string g = gif_images(1, 1, 1);
  std::string commentaire = "\x21\xfe";
  for (int i = 0; i < blocs; ++i) commentaire += '\xff' + std::string(255, 'x');
  commentaire += '\0';
  return g.substr(0, 19) + commentaire + g.substr(19);
}

// The red 1 x 1 GIF with a comment of `blocs` sub-blocks of one byte, or with
// `vides` empty comments, before its frame.
std::string gif_petits_blocs(int blocs) {
  const std::string g = gif_images(1, 1, 1);
  std::string commentaire = "\x21\xfe";
  for (int i = 0; i < blocs; ++i) commentaire += std::string("\x01x", 2);
  return g.substr(0, 19) + commentaire + '\0' + g.substr(19);
}
std::string gif_commentaires_vides(int vides) {
  const std::string g = gif_images(1, 1, 1);
  std::string commentaires;
  for (int i = 0; i < vides; ++i) commentaires += std::string("\x21\xfe\0", 3);
  return g.substr(0, 19) + commentaires + g.substr(19);
}

// A valid 40 x 30 PNG with n copies of a chunk right after its header.
std::string png_avec_n(const std::string& morceau_insere, int n) {
  std::string morceaux;
  for (int i = 0; i < n; ++i) morceaux += morceau_insere;
  return png_avec(morceaux);
}

// A TIFF block, little-endian, whose one entry is the orientation, with its
// directory at `repertoire` (8 when it is well placed).
std::string tiff_orientation(int orientation, std::uint32_t repertoire = 8) {
  const auto le32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  return "II" + u16le(42) + le32(repertoire) + u16le(1) + u16le(0x0112) + u16le(3) + le32(1) +
         u16le(static_cast<unsigned>(orientation)) + u16le(0) + le32(0);
}

// A 40 x 30 JPEG with an Exif APP1 segment right after its start marker.
std::string jpeg_exif(const std::string& tiff) {
  const std::string j = jpeg_uni(40, 30);
  const std::string charge = std::string("Exif\0\0", 6) + tiff;
  const auto longueur = static_cast<unsigned>(charge.size() + 2);
  return j.substr(0, 2) + "\xff\xe1" + char(longueur >> 8) + char(longueur & 0xff) + charge + j.substr(2);
}

// A 16 x 16 baseline CMYK JPEG declaring largeur x hauteur: four components,
// so 100 megapixels are 6.25 million blocks.
std::string jpeg_cmjn_base(int largeur, int hauteur) {
  jpeg_compress_struct c{};
  jpeg_error_mgr erreurs{};
  c.err = jpeg_std_error(&erreurs);
  jpeg_create_compress(&c);
  unsigned char* sortie = nullptr;
  unsigned long taille = 0;
  jpeg_mem_dest(&c, &sortie, &taille);
  c.image_width = 16, c.image_height = 16, c.input_components = 4, c.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> ligne(16 * 4, 200);
  for (int y = 0; y < 16; ++y) {
    JSAMPROW rangee = ligne.data();
    jpeg_write_scanlines(&c, &rangee, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::string j(reinterpret_cast<char*>(sortie), taille);
  std::free(sortie);
  const std::size_t sof = j.find("\xff\xc0");
  if (sof == std::string::npos) throw std::runtime_error("no baseline frame");
  j.replace(sof + 5, 4, u32(static_cast<std::uint32_t>(hauteur << 16 | largeur)));
  return j;
}

const char SVG[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4000\" height=\"4000\"><filter id=\"f\">"
    "<feGaussianBlur stdDeviation=\"900\"/></filter><rect width=\"4000\" height=\"4000\" fill=\"red\" "
    "filter=\"url(#f)\"/></svg>";

}  // namespace

std::string jpeg_progressif_photo(int largeur, int hauteur, bool pleine_couleur) {
  std::uint32_t graine = 12345;
  return jpeg_progressif(
      largeur, hauteur, 3, 90,
      [&](int x, int y, int k) {
        graine = graine * 1664525u + 1013904223u;  // grain, as a sensor's
        const int fond = (k == 0 ? x : k == 1 ? y : x + y) * 200 / (largeur + hauteur) + 30;
        return static_cast<JSAMPLE>(fond + static_cast<int>(graine >> 28));
      },
      pleine_couleur);
}

std::vector<ImageFabriquee> images_fabriquees() {
  using A = Attendu;
  return {
      {"svg_4000_x_gauche.png", SVG, A::placeholder},
      {"jpeg_progressif_65500.jpg", jpeg_scans(65500, 65500, 6), A::placeholder},
      {"jpeg_progressif_10000.jpg", jpeg_scans(10000, 10000, 6), A::placeholder},
      {"jpeg_100_scans_1500.jpg", jpeg_scans(1500, 1500, 100), A::image},
      {"jpeg_100_scans_3500.jpg", jpeg_scans(3500, 3500, 100), A::placeholder},
      {"jpeg_1000_scans.jpg", jpeg_scans(2000, 2000, 1000), A::placeholder},
      {"jpeg_base_sans_donnees_10000.jpg", jpeg_base(10000, 10000), A::image},
      {"jpeg_base_sans_donnees_65500.jpg", jpeg_base(65500, 65500), A::placeholder},
      {"png_sans_donnees_10000.png", png_sans_donnees(10000, 10000), A::placeholder},
      {"png_sans_donnees_1000000_x_1.png", png_sans_donnees(1000000, 1), A::placeholder},
      {"png_iccp_16_mo.png", png_avec(morceau("iCCP", std::string("profil\0\0", 8) + deflate_zeros(16 << 20))),
       A::image},
      {"png_ztxt_16_mo.png", png_avec(morceau("zTXt", std::string("Comment\0\0", 9) + deflate_zeros(16 << 20))),
       A::image},
      {"gif_ecran_65535.gif", gif_images(65535, 65535, 1), A::placeholder},
      {"gif_cadre_65535.gif", gif_sans_donnees(10, 10, 65535, 65535), A::placeholder},
      {"gif_sans_donnees_10000.gif", gif_sans_donnees(10000, 10000, 10000, 10000), A::placeholder},
      {"gif_1000_images.gif", gif_images(1, 1, 1000), A::premiere_image_rouge},
      {"gif_100000_images.gif", gif_images(1, 1, 100000), A::premiere_image_rouge},
      {"gif_commentaire_25_ko.gif", gif_commentaire(100), A::premiere_image_rouge},
      {"gif_commentaire_1_mo.gif", gif_commentaire(4096), A::premiere_image_rouge},
      // Records and chunks that show no pixel, within and over the budget.
      {"gif_1000_commentaires_vides.gif", gif_commentaires_vides(1000), A::premiere_image_rouge},
      {"gif_20000_commentaires_vides.gif", gif_commentaires_vides(20000), A::placeholder},
      {"gif_200000_blocs_d_un_octet.gif", gif_petits_blocs(200000), A::placeholder},
      {"png_1000_morceaux_vides.png", png_avec_n(morceau("prIv", ""), 1000), A::image},
      {"png_200000_morceaux_vides.png", png_avec_n(morceau("prIv", ""), 200000), A::placeholder},
      {"png_morceau_de_2_gio_coupe.png", png_uni(40, 30).substr(0, 33) + u32(0x7fffffff) + "prIv", A::placeholder},
      {"png_longueur_hors_norme.png", png_uni(40, 30).substr(0, 33) + u32(0x80000000) + "prIv", A::placeholder},
      {"png_critique_inconnu.png", png_avec(morceau("ABCD", "")), A::placeholder},
      {"png_trns_de_100_ko.png", png_avec(morceau("tRNS", std::string(100000, 'x'))), A::placeholder},
      // Exif blocks, good and broken: the picture shows either way.
      {"png_exif_orientation_6.png", png_avec(morceau("eXIf", tiff_orientation(6))), A::image},
      {"png_exif_hors_du_bloc.png", png_avec(morceau("eXIf", tiff_orientation(6, 0xfffffff0))), A::image},
      {"png_exif_de_1_mo.png", png_avec(morceau("eXIf", tiff_orientation(6) + std::string(1 << 20, '\0'))),
       A::image},
      {"jpeg_exif_orientation_7.jpg", jpeg_exif(tiff_orientation(7)), A::image},
      {"jpeg_exif_hors_du_bloc.jpg", jpeg_exif(tiff_orientation(5, 0xfffffff0)), A::image},
      {"jpeg_exif_vide.jpg", jpeg_exif(""), A::image},
      // A progressive JPEG over the coefficient cap, in a file large enough
      // to be allowed the most: refused from its header, taking no memory.
      {"jpeg_progressif_10000_gros_fichier.jpg", jpeg_scans(10000, 10000, 6) + std::string(3 << 20, '\0'),
       A::placeholder},
      // 100 megapixels of CMYK: 6.25 million blocks, within the limits.
      {"jpeg_cmjn_base_sans_donnees_10000.jpg", jpeg_cmjn_base(10000, 10000), A::image},
  };
}

}  // namespace pimola::fiabilite
