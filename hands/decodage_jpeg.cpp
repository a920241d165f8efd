// JPEG, decoded straight by libjpeg at the strongest 1/2, 1/4 or 1/8 scale
// that its fit allows, row by row. A progressive (or any multi-scan) picture
// is drawn once, after its last scan, from coefficients it keeps whole: their
// memory is known from the header and decided before the first scan, and one
// such picture at a time is decoded in the process. Its work is bounded: a
// limit on scans, and on blocks read in proportion to the picture's blocks.
// The orientation of the first Exif APP1 block is kept.
// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <sys/stat.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "hands/completude.hpp"
#include "hands/decodeurs.hpp"
#include "hands/exif.hpp"
#include "hands/reduction.hpp"
#include "hands/tour_de_decodage.hpp"

namespace pimola::decodeurs {

namespace {

// Real progressive pictures have about ten scans; a crafted one repeats its
// scans by the thousand, each one a pass over every block.
constexpr int SCANS_MAX = 100;
// A block's coefficients, kept between the scans of a multi-scan picture.
constexpr std::int64_t OCTETS_PAR_BLOC = DCTSIZE2 * sizeof(JCOEF);
// The coefficients a multi-scan picture may keep: 1.5 blocks of 128 bytes
// for 64 pixels of a colour photo at 4:2:0 (3 bytes a pixel), 3 at 4:4:4 (6
// bytes a pixel). Any file may have 24 MiB (an 8-megapixel photo at 4:2:0); a
// larger file may have 64 times its size, which a real photo never needs (a
// 12-megapixel one weighs at least 1 MB and needs 34 MiB), up to 160 MiB: a
// 24-megapixel photo at 4:4:4 (137 MiB) or a 55-megapixel one at 4:2:0. A few
// bytes declaring a huge picture so get no more than the floor.
constexpr std::int64_t MEMOIRE_JPEG_PLANCHER = 24LL << 20;
constexpr std::int64_t MEMOIRE_JPEG_PAR_OCTET = 64;
constexpr std::int64_t MEMOIRE_JPEG_PLAFOND = 160LL << 20;
// What libjpeg may take beside the coefficients (tables, rows of the output).
constexpr std::int64_t MEMOIRE_JPEG_MARGE = 16LL << 20;
// Blocks read, counted once per scan, as passes over the picture's blocks: a
// real progressive file reads its luminance blocks about six times (the usual
// scripts), a baseline one once. A crafted file reading more is refused; at
// the largest picture allowed this is the work of a real one. A small
// picture may read 5 million blocks whatever its passes (a fraction of a
// second).
constexpr std::int64_t PASSES_MAX = 12;
constexpr std::int64_t BLOCS_LUS_PLANCHER = 5'000'000;
constexpr std::array<int, 3> REDUCTIONS{8, 4, 2};

struct Erreur {
  jpeg_error_mgr mgr;
  std::jmp_buf saut;
};

// The file read in blocks; SuiviFin tells where the picture ends, and a file
// that ends before it is refused instead of being padded as the codec would.
struct Source {
  jpeg_source_mgr mgr;
  int fd;
  SuiviFin suivi;
  std::array<JOCTET, 64 * 1024> tampon;
};

struct Progres {
  jpeg_progress_mgr mgr;
  int scan;
  JDIMENSION rangee;
  std::int64_t blocs;
  std::int64_t blocs_max;
  GCancellable* annulation;
};

// The first Exif APP1 block; an APP1 segment holds at most 65,533 bytes.
struct Exif {
  std::array<std::uint8_t, 65'536> octets;
  bool vu;
  int orientation;
};

struct Contexte {
  jpeg_decompress_struct info{};
  Erreur erreur{};
  Source source{};
  Progres progres{};
  Exif exif{};
  bool cree = false;
  ~Contexte() {
    if (cree) jpeg_destroy_decompress(&info);
  }
};

[[noreturn]] void sort_en_erreur(j_common_ptr info) noexcept {
  std::longjmp(reinterpret_cast<Erreur*>(info->err)->saut, 1);
}
void tait(j_common_ptr) noexcept {}

void rien(j_decompress_ptr) noexcept {}

boolean remplit(j_decompress_ptr info) noexcept {
  auto* s = reinterpret_cast<Source*>(info->src);
  const long lus = s->suivi.fini() ? 0 : lit(s->fd, s->tampon.data(), s->tampon.size());
  const std::size_t utiles = lus > 0 ? s->suivi.nourrit(s->tampon.data(), static_cast<std::size_t>(lus)) : 0;
  if (utiles == 0) sort_en_erreur(reinterpret_cast<j_common_ptr>(info));  // cut short
  s->mgr.next_input_byte = s->tampon.data();
  s->mgr.bytes_in_buffer = utiles;
  return TRUE;
}

void saute(j_decompress_ptr info, long n) noexcept {
  if (n <= 0) return;
  auto& mgr = *info->src;
  while (static_cast<std::size_t>(n) > mgr.bytes_in_buffer) {
    n -= static_cast<long>(mgr.bytes_in_buffer);
    remplit(info);
  }
  mgr.next_input_byte += n;
  mgr.bytes_in_buffer -= static_cast<std::size_t>(n);
}

// The next byte of the file, for a marker read by hand.
int octet(j_decompress_ptr info) {
  auto& mgr = *info->src;
  if (mgr.bytes_in_buffer == 0) remplit(info);
  --mgr.bytes_in_buffer;
  return *mgr.next_input_byte++;
}

// n bytes of the file into cible.
void copie(j_decompress_ptr info, std::uint8_t* cible, std::size_t n) {
  auto& mgr = *info->src;
  while (n > 0) {
    if (mgr.bytes_in_buffer == 0) remplit(info);
    const std::size_t pris = std::min(n, mgr.bytes_in_buffer);
    std::memcpy(cible, mgr.next_input_byte, pris);
    mgr.next_input_byte += pris, mgr.bytes_in_buffer -= pris, cible += pris, n -= pris;
  }
}

// An APP1 segment: the first one holding an Exif block gives the
// orientation; any other (XMP...) is skipped unread.
boolean lit_app1(j_decompress_ptr info) noexcept {
  auto& exif = *static_cast<Exif*>(info->client_data);
  long reste = octet(info) << 8;
  reste = std::max(0L, reste + octet(info) - 2);
  constexpr std::size_t PREFIXE = 6;
  if (!exif.vu && reste >= static_cast<long>(PREFIXE)) {
    copie(info, exif.octets.data(), PREFIXE);
    reste -= static_cast<long>(PREFIXE);
    if (std::memcmp(exif.octets.data(), "Exif\0\0", PREFIXE) == 0) {
      copie(info, exif.octets.data() + PREFIXE, static_cast<std::size_t>(reste));
      exif.orientation = orientation_exif(std::span(exif.octets.data(), PREFIXE + static_cast<std::size_t>(reste)));
      exif.vu = true, reste = 0;
    }
  }
  saute(info, reste);
  return TRUE;
}

// The blocks a row of the scan being read covers.
std::int64_t blocs_par_rangee(j_decompress_ptr info) {
  std::int64_t blocs = 0;
  for (int i = 0; i < info->comps_in_scan; ++i)
    blocs += std::int64_t{info->cur_comp_info[i]->width_in_blocks} * info->cur_comp_info[i]->v_samp_factor;
  return blocs;
}

// Called as the codec reads each row of blocks of each scan, and as it
// writes rows: only a row it has not read yet counts. A cancelled decode
// ends here, at its next row.
void suit_progres(j_common_ptr commun) noexcept {
  auto* info = reinterpret_cast<j_decompress_ptr>(commun);
  auto* p = reinterpret_cast<Progres*>(info->progress);
  if (g_cancellable_is_cancelled(p->annulation) || info->input_scan_number > SCANS_MAX) sort_en_erreur(commun);
  if (info->input_scan_number == p->scan && info->input_iMCU_row == p->rangee) return;
  p->scan = info->input_scan_number, p->rangee = info->input_iMCU_row;
  if ((p->blocs += blocs_par_rangee(info)) > p->blocs_max) sort_en_erreur(commun);
}

std::int64_t memoire_permise(int fd) {
  struct stat etat{};
  if (fstat(fd, &etat) != 0 || etat.st_size <= 0) return MEMOIRE_JPEG_PLANCHER;
  const std::int64_t octets = std::min<std::int64_t>(etat.st_size, MEMOIRE_JPEG_PLAFOND);
  return std::clamp(octets * MEMOIRE_JPEG_PAR_OCTET, MEMOIRE_JPEG_PLANCHER, MEMOIRE_JPEG_PLAFOND);
}

// The blocks of every component as the codec stores them, whole rows and
// columns of its sampling factors.
std::int64_t blocs_du_plan(j_decompress_ptr info) {
  std::int64_t blocs = 0;
  for (int i = 0; i < info->num_components; ++i) {
    const jpeg_component_info& c = info->comp_info[i];
    const auto arrondi = [](std::int64_t n, std::int64_t m) { return (n + m - 1) / m * m; };
    blocs += arrondi(c.width_in_blocks, c.h_samp_factor) * arrondi(c.height_in_blocks, c.v_samp_factor);
  }
  return blocs;
}

void prepare(Contexte& c, int fd, GCancellable* annulation) {
  c.info.err = jpeg_std_error(&c.erreur.mgr);
  c.erreur.mgr.error_exit = sort_en_erreur;
  c.erreur.mgr.output_message = tait;
  jpeg_create_decompress(&c.info);
  c.cree = true;
  c.info.client_data = &c.exif;
  c.exif.orientation = 1;
  jpeg_set_marker_processor(&c.info, JPEG_APP0 + 1, lit_app1);
  c.source.fd = fd;
  c.source.mgr = {nullptr, 0, rien, remplit, saute, jpeg_resync_to_restart, rien};
  c.info.src = &c.source.mgr;
  c.progres.mgr.progress_monitor = suit_progres;
  c.progres.scan = -1;
  c.progres.annulation = annulation;
  c.info.progress = &c.progres.mgr;
}

// Decided from the header, before any scan: a multi-scan picture keeps every
// block's coefficients, and may only if they fit in the memory its file is
// allowed. The work of reading blocks is bounded in proportion.
bool memoire_decidee(Contexte& c, int fd) {
  const std::int64_t blocs = blocs_du_plan(&c.info);
  const std::int64_t permise = memoire_permise(fd);
  c.progres.blocs_max = std::max(blocs * PASSES_MAX, BLOCS_LUS_PLANCHER);
  c.info.mem->max_memory_to_use = static_cast<long>(permise + MEMOIRE_JPEG_MARGE);
  return !jpeg_has_multiple_scans(&c.info) || blocs * OCTETS_PAR_BLOC <= permise;
}


int ceil_div(int a, int b) { return (a + b - 1) / b; }

// The strongest reduction that leaves the picture at least as large as its fit.
int reduction_pour(Taille vraie, int cote, int orientation) {
  const Taille ajustee = ajustee_stockee(vraie, cote, orientation);
  for (int d : REDUCTIONS)
    if (ceil_div(vraie.largeur, d) >= ajustee.largeur && ceil_div(vraie.hauteur, d) >= ajustee.hauteur)
      return d;
  return 1;
}

// The header: size, colours, scale, orientation. Nothing is decoded yet.
bool lit_entete(Contexte& c, int cote, int& reduction) {
  if (setjmp(c.erreur.saut)) return false;
  if (jpeg_read_header(&c.info, TRUE) != JPEG_HEADER_OK) return false;
  if (!taille_permise(c.info.image_width, c.info.image_height)) return false;
  const J_COLOR_SPACE espace = c.info.jpeg_color_space;
  const bool cmjn = espace == JCS_CMYK || espace == JCS_YCCK;
  if (!cmjn && espace != JCS_GRAYSCALE && espace != JCS_YCbCr && espace != JCS_RGB) return false;
  c.info.out_color_space = cmjn ? JCS_CMYK : JCS_EXT_RGBA;
  reduction = reduction_pour({static_cast<int>(c.info.image_width), static_cast<int>(c.info.image_height)}, cote,
                             c.exif.orientation);
  c.info.scale_num = 1;
  c.info.scale_denom = static_cast<unsigned>(reduction);
  c.info.dct_method = JDCT_ISLOW;
  jpeg_calc_output_dimensions(&c.info);
  return c.info.output_components == 4;
}

// Ink as stored by the usual tools: inverted, so that the colour is c * k / 255.
void cmjn_vers_rgba(JSAMPLE* ligne, JDIMENSION largeur) {
  for (JDIMENSION x = 0; x < largeur; ++x, ligne += 4) {
    const int k = ligne[3];
    for (int i = 0; i < 3; ++i) ligne[i] = static_cast<JSAMPLE>((ligne[i] * k + 127) / 255);
    ligne[3] = 255;
  }
}

// All scans in, then the picture once, row by row, then up to its end marker.
bool lit_lignes(Contexte& c, Reducteur& reducteur, JSAMPLE* ligne) {
  if (setjmp(c.erreur.saut)) return false;
  if (!jpeg_start_decompress(&c.info)) return false;
  const bool cmjn = c.info.out_color_space == JCS_CMYK;
  while (c.info.output_scanline < c.info.output_height) {
    if (g_cancellable_is_cancelled(c.progres.annulation)) return false;
    const auto y = static_cast<int>(c.info.output_scanline);
    // A picture kept exact is written straight into its place, not copied.
    JSAMPLE* exacte = reducteur.rangee_exacte(y);
    JSAMPLE* cible = exacte ? exacte : ligne;
    if (jpeg_read_scanlines(&c.info, &cible, 1) != 1) return false;
    if (cmjn) cmjn_vers_rgba(cible, c.info.output_width);
    if (!exacte) reducteur.ajoute(y, cible, static_cast<int>(c.info.output_width));
  }
  return jpeg_finish_decompress(&c.info);
}

// The coefficients let go before the next multi-scan decode takes its turn,
// and given back to the system: the allocator would otherwise keep them in
// this thread's arena while the next decode, on another thread, takes as
// much again from its own.
void rend_la_memoire(Contexte& c) {
  jpeg_abort_decompress(&c.info);
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace

std::optional<ImageDecodee> decode_jpeg(int fd, int cote, GCancellable* annulation) {
  auto c = std::make_unique<Contexte>();
  prepare(*c, fd, annulation);
  int reduction = 1;
  if (!lit_entete(*c, cote, reduction) || !memoire_decidee(*c, fd)) return std::nullopt;
  const int orientation = c->exif.orientation;
  const Taille vraie{static_cast<int>(c->info.image_width), static_cast<int>(c->info.image_height)};
  const Taille sortie{static_cast<int>(c->info.output_width), static_cast<int>(c->info.output_height)};
  const Boite boite = boite_pour(static_cast<double>(vraie.largeur) / reduction,
                                 static_cast<double>(vraie.hauteur) / reduction,
                                 ajustee_stockee(vraie, cote, orientation));
  Reducteur reducteur(sortie, boite);
  std::vector<JSAMPLE> ligne(static_cast<std::size_t>(sortie.largeur) * 4);
  const bool plusieurs_passes = jpeg_has_multiple_scans(&c->info);
  TourDeDecodage tour;
  if (plusieurs_passes && !(tour = attend_son_tour(annulation))) return std::nullopt;
  const bool lu = lit_lignes(*c, reducteur, ligne.data());
  if (plusieurs_passes) rend_la_memoire(*c);
  tour = {};
  if (!lu) return std::nullopt;
  return termine(vraie, reduction, reducteur, orientation);
}

}  // namespace pimola::decodeurs
