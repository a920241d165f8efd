// GIF, through giflib's line API: only the first frame is decoded, line by
// line, laid on the canvas the file declares; the canvas around the frame is
// transparent. Whatever follows the first frame is never read. giflib asks
// for a byte or a block at a time: the file is read in 64 KiB blocks, and the
// records before the first frame (comments, application blocks), which show
// no pixel, are bounded per picture.
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "hands/decodeurs.hpp"
#include "hands/lecture_tamponnee.hpp"
#include "hands/reduction.hpp"

namespace pimola::decodeurs {

namespace {

struct FermeGif {
  void operator()(GifFileType* gif) const noexcept { DGifCloseFile(gif, nullptr); }
};
using Gif = std::unique_ptr<GifFileType, FermeGif>;
using Palette = std::array<Rgba, 256>;

// Extension records before the first frame, and their data blocks of at
// most 255 bytes each: real files have a handful of records and blocks
// (an ICC profile or XMP packet of 25 MB would be 100,000 blocks).
constexpr long EXTENSIONS_MAX = 10'000;
constexpr long BLOCS_EXTENSION_MAX = 100'000;

struct Lecture {
  LectureTamponnee fichier;
  GCancellable* annulation;
};

int lit_gif(GifFileType* gif, GifByteType* octets, int n) noexcept {
  auto* lecture = static_cast<Lecture*>(gif->UserData);
  return n > 0 ? static_cast<int>(lecture->fichier.lit(octets, static_cast<std::size_t>(n))) : 0;
}

// The transparent index a graphic control block gives, or -1.
int index_transparent(const GifByteType* bloc, int actuel) {
  if (bloc && bloc[0] >= 4) return (bloc[1] & 1) ? bloc[4] : -1;
  return actuel;
}

// Skips blocks up to the first frame's descriptor, keeping its transparent
// index. False when the file holds no frame, breaks first, passes the budget
// or the decode is cancelled.
bool va_a_la_premiere_image(GifFileType* gif, int& transparent, GCancellable* annulation) {
  long blocs = 0;
  for (long extensions = 0; extensions < EXTENSIONS_MAX && !g_cancellable_is_cancelled(annulation); ++extensions) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return false;
    if (type == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(gif) != GIF_ERROR;
    if (type != EXTENSION_RECORD_TYPE) return false;
    int code = 0;
    GifByteType* bloc = nullptr;
    if (DGifGetExtension(gif, &code, &bloc) == GIF_ERROR) return false;
    if (code == GRAPHICS_EXT_FUNC_CODE) transparent = index_transparent(bloc, transparent);
    while (bloc)
      if (++blocs > BLOCS_EXTENSION_MAX || DGifGetExtensionNext(gif, &bloc) == GIF_ERROR) return false;
  }
  return false;
}

// Indices the palette lacks are opaque black; the transparent one is (0, 0, 0, 0).
Palette palette_de(const ColorMapObject* carte, int transparent) {
  Palette palette;
  palette.fill({0, 0, 0, 255});
  for (int i = 0; i < std::min(carte->ColorCount, 256); ++i) {
    const GifColorType& c = carte->Colors[i];
    palette[static_cast<std::size_t>(i)] = {c.Red, c.Green, c.Blue, 255};
  }
  if (transparent >= 0) palette[static_cast<std::size_t>(transparent)] = {0, 0, 0, 0};
  return palette;
}

// The row each stored line of the frame lands on: an interlaced frame stores
// every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
std::vector<int> ordre_des_lignes(int hauteur, bool entrelace) {
  std::vector<int> ordre;
  ordre.reserve(static_cast<std::size_t>(hauteur));
  const int debuts[4] = {0, 4, 2, 1}, pas[4] = {8, 8, 4, 2};
  for (int passe = 0; passe < (entrelace ? 4 : 1); ++passe)
    for (int y = entrelace ? debuts[passe] : 0; y < hauteur; y += entrelace ? pas[passe] : 1)
      ordre.push_back(y);
  return ordre;
}

struct Cadre {
  int gauche, haut, largeur, hauteur;
};

// The frame's lines into the reducer; the part off the canvas is read and dropped.
bool lit_cadre(GifFileType* gif, const Cadre& cadre, Taille canevas, const Palette& palette,
               Reducteur& reducteur, GCancellable* annulation) {
  std::vector<GifPixelType> indices(static_cast<std::size_t>(cadre.largeur));
  const int visibles = std::max(0, std::min(cadre.largeur, canevas.largeur - cadre.gauche));
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(visibles) * 4);
  for (int y : ordre_des_lignes(cadre.hauteur, gif->Image.Interlace)) {
    if (g_cancellable_is_cancelled(annulation) || DGifGetLine(gif, indices.data(), cadre.largeur) == GIF_ERROR)
      return false;
    if (visibles == 0 || cadre.haut + y >= canevas.hauteur) continue;
    for (int x = 0; x < visibles; ++x) std::copy_n(palette[indices[x]].data(), 4, &rgba[x * 4u]);
    reducteur.ajoute(cadre.haut + y, rgba.data(), visibles, cadre.gauche);
  }
  return true;
}

}  // namespace

std::optional<ImageDecodee> decode_gif(int fd, int cote, GCancellable* annulation) {
  // Declared before the giflib handle, which reads through it until closed.
  Lecture lecture{LectureTamponnee(fd), annulation};
  Gif gif(DGifOpen(&lecture, lit_gif, nullptr));
  int transparent = -1;
  if (!gif || !va_a_la_premiere_image(gif.get(), transparent, annulation)) return std::nullopt;
  const GifImageDesc& image = gif->Image;
  const Cadre cadre{image.Left, image.Top, image.Width, image.Height};
  // A file that declares no canvas gets the one its frame needs.
  Taille canevas{gif->SWidth, gif->SHeight};
  if (canevas.largeur == 0 || canevas.hauteur == 0) canevas = {cadre.gauche + cadre.largeur, cadre.haut + cadre.hauteur};
  const ColorMapObject* carte = image.ColorMap ? image.ColorMap : gif->SColorMap;
  // The frame is decoded whole even where it leaves the canvas: it is bounded too.
  if (!carte || !taille_permise(canevas.largeur, canevas.hauteur) ||
      !taille_permise(cadre.largeur, cadre.hauteur))
    return std::nullopt;
  Reducteur reducteur(canevas, boite_pour(canevas.largeur, canevas.hauteur, taille_ajustee(canevas, cote)));
  if (!lit_cadre(gif.get(), cadre, canevas, palette_de(carte, transparent), reducteur, annulation))
    return std::nullopt;
  return termine(canevas, 1, reducteur);
}

}  // namespace pimola::decodeurs
