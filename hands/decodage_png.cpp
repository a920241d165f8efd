// PNG, read row by row through libpng's row API: the rows of an interlaced
// picture come pass by pass and land at their own columns. Chunks the picture
// does not need (text, colour profiles, ...) are skipped unread, so a huge
// compressed text or profile costs no memory.
#include <png.h>

#include <csetjmp>
#include <vector>

#include "hands/decodeurs.hpp"
#include "hands/reduction.hpp"

namespace pimola::decodeurs {

namespace {

// No side of a PNG beyond this: libpng holds whole rows, several times over
// for a 16-bit picture, and a picture a million pixels long cannot be a hand.
constexpr png_uint_32 COTE_MAX_PNG = 1'000'000;

struct Png {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~Png() { png_destroy_read_struct(&png, &info, nullptr); }
};

void lit_png(png_structp png, png_bytep octets, png_size_t n) noexcept {
  const int fd = *static_cast<int*>(png_get_io_ptr(png));
  while (n > 0) {
    const long lus = lit(fd, octets, n);
    if (lus <= 0) png_error(png, "cut short");  // a file cut short is no picture
    octets += lus, n -= static_cast<png_size_t>(lus);
  }
}

// libpng's errors end the decoding through its own long jump, in silence.
void erreur_png(png_structp png, png_const_charp) noexcept { png_longjmp(png, 1); }
void avertissement_png(png_structp, png_const_charp) noexcept {}

// Whatever the picture stores comes out as 8-bit RGBA, the first frame only
// (an animation's other frames are chunks libpng skips).
void demande_rgba(png_structp png, png_infop info) {
  png_set_expand(png);  // palette, grey under 8 bits, transparent colour
  png_set_strip_16(png);
  const png_byte type = png_get_color_type(png, info);
  if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
}

// The header and the set-up; the size is checked before any row is made.
bool lit_entete(Png& p, int* fd, Taille& taille) {
  if (setjmp(png_jmpbuf(p.png))) return false;
  png_set_read_fn(p.png, fd, lit_png);
  png_set_user_limits(p.png, COTE_MAX_PNG, COTE_MAX_PNG);
  png_set_keep_unknown_chunks(p.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
#ifdef PNG_IGNORE_ADLER32
  // Every chunk's CRC already checks the compressed bytes: the stream's own
  // checksum over the inflated bytes would only cost time.
  png_set_option(p.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
  png_read_info(p.png, p.info);
  taille = {static_cast<int>(png_get_image_width(p.png, p.info)),
            static_cast<int>(png_get_image_height(p.png, p.info))};
  if (!taille_permise(taille.largeur, taille.hauteur)) return false;
  demande_rgba(p.png, p.info);
  png_read_update_info(p.png, p.info);
  return png_get_rowbytes(p.png, p.info) == static_cast<png_size_t>(taille.largeur) * 4;
}

// Every row into the reducer, then the rest of the file up to its end chunk.
bool lit_lignes(Png& p, Taille taille, Reducteur& reducteur, png_bytep ligne) {
  if (setjmp(png_jmpbuf(p.png))) return false;
  if (png_get_interlace_type(p.png, p.info) == PNG_INTERLACE_ADAM7) {
    for (int passe = 0; passe < 7; ++passe) {
      const int colonnes = static_cast<int>(PNG_PASS_COLS(taille.largeur, passe));
      const int rangees = static_cast<int>(PNG_PASS_ROWS(taille.hauteur, passe));
      if (colonnes == 0) continue;
      for (int r = 0; r < rangees; ++r) {
        png_read_row(p.png, ligne, nullptr);
        reducteur.ajoute(PNG_PASS_START_ROW(passe) + (r << PNG_PASS_ROW_SHIFT(passe)), ligne, colonnes,
                         PNG_PASS_START_COL(passe), 1 << PNG_PASS_COL_SHIFT(passe));
      }
    }
  } else {
    for (int y = 0; y < taille.hauteur; ++y) {
      png_read_row(p.png, ligne, nullptr);
      reducteur.ajoute(y, ligne, taille.largeur);
    }
  }
  png_read_end(p.png, nullptr);
  return true;
}

}  // namespace

std::optional<ImageDecodee> decode_png(int fd, int cote) {
  Png p;
  p.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, erreur_png, avertissement_png);
  if (!p.png || !(p.info = png_create_info_struct(p.png))) return std::nullopt;
  Taille taille{};
  if (!lit_entete(p, &fd, taille)) return std::nullopt;
  const BoiteMoyenne boite = boite_moyenne(taille.largeur, taille.hauteur, taille_ajustee(taille, cote));
  Reducteur reducteur(taille, boite);
  std::vector<png_byte> ligne(static_cast<std::size_t>(taille.largeur) * 4);
  if (!lit_lignes(p, taille, reducteur, ligne.data())) return std::nullopt;
  return termine(taille, 1, reducteur);
}

}  // namespace pimola::decodeurs
