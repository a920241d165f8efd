// PNG, read row by row through libpng's row API: the rows of an interlaced
// picture come pass by pass and land at their own columns. libpng reads the
// file through FluxPng: chunks the picture does not need (text, colour
// profiles, private ones...) never reach it and are passed over unread, so
// a huge chunk costs neither memory nor time.
#include <png.h>

#include <csetjmp>
#include <vector>

#include "hands/decodeurs.hpp"
#include "hands/flux_png.hpp"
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

// A file cut short, over its budget or whose decode is cancelled is no picture.
void lit_png(png_structp png, png_bytep octets, png_size_t n) noexcept {
  if (!static_cast<FluxPng*>(png_get_io_ptr(png))->lit(octets, n)) png_error(png, "refused");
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
bool lit_entete(Png& p, FluxPng& flux, Taille& taille) {
  if (setjmp(png_jmpbuf(p.png))) return false;
  png_set_read_fn(p.png, &flux, lit_png);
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
bool lit_lignes(Png& p, Taille taille, Reducteur& reducteur, png_bytep ligne, GCancellable* annulation) {
  if (setjmp(png_jmpbuf(p.png))) return false;
  if (png_get_interlace_type(p.png, p.info) == PNG_INTERLACE_ADAM7) {
    for (int passe = 0; passe < 7; ++passe) {
      const int colonnes = static_cast<int>(PNG_PASS_COLS(taille.largeur, passe));
      const int rangees = static_cast<int>(PNG_PASS_ROWS(taille.hauteur, passe));
      if (colonnes == 0) continue;
      for (int r = 0; r < rangees; ++r) {
        if (g_cancellable_is_cancelled(annulation)) return false;
        png_read_row(p.png, ligne, nullptr);
        reducteur.ajoute(PNG_PASS_START_ROW(passe) + (r << PNG_PASS_ROW_SHIFT(passe)), ligne, colonnes,
                         PNG_PASS_START_COL(passe), 1 << PNG_PASS_COL_SHIFT(passe));
      }
    }
  } else {
    for (int y = 0; y < taille.hauteur; ++y) {
      if (g_cancellable_is_cancelled(annulation)) return false;
      png_read_row(p.png, ligne, nullptr);
      reducteur.ajoute(y, ligne, taille.largeur);
    }
  }
  png_read_end(p.png, nullptr);
  return true;
}

}  // namespace

std::optional<ImageDecodee> decode_png(int fd, int cote, GCancellable* annulation) {
  // Declared before libpng's structures, which refer to it until destroyed.
  FluxPng flux(fd, annulation);
  Png p;
  p.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, erreur_png, avertissement_png);
  if (!p.png || !(p.info = png_create_info_struct(p.png))) return std::nullopt;
  Taille taille{};
  if (!lit_entete(p, flux, taille)) return std::nullopt;
  // The orientation is known once the header is read: an eXIf chunk comes
  // before the pixels.
  const int orientation = flux.orientation();
  const Boite boite = boite_pour(taille.largeur, taille.hauteur, ajustee_stockee(taille, cote, orientation));
  Reducteur reducteur(taille, boite);
  std::vector<png_byte> ligne(static_cast<std::size_t>(taille.largeur) * 4);
  if (!lit_lignes(p, taille, reducteur, ligne.data(), annulation)) return std::nullopt;
  return termine(taille, 1, reducteur, orientation);
}

}  // namespace pimola::decodeurs
