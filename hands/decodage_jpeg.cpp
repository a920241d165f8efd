// JPEG, decoded straight by libjpeg at the strongest 1/2, 1/4 or 1/8 scale
// that its fit allows, row by row. A progressive picture is drawn once, after
// its last scan. Its work is bounded: a limit on scans, and on the memory the
// codec may take for the coefficients it keeps between scans, in proportion
// to the file (it has no backing store, so a picture needing more is refused).
// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <memory>
#include <vector>

#include "hands/completude.hpp"
#include "hands/decodeurs.hpp"
#include "hands/reduction.hpp"

namespace pimola::decodeurs {

namespace {

// Real progressive pictures have about ten scans; a crafted one repeats its
// scans by the thousand, each one a pass over every block.
constexpr int SCANS_MAX = 100;
// The coefficients of a progressive or multi-scan picture take 3 bytes a
// pixel for a colour photo at 4:2:0. Any file may have 24 MiB (an 8-megapixel
// photo); a larger file may have 64 times its size, which a real photo never
// needs (a 12-megapixel one weighs at least 1 MB and needs 36 MiB), up to
// 128 MiB (a 40-megapixel photo). A few bytes declaring a huge picture so get
// no more than the floor.
constexpr long MEMOIRE_JPEG_PLANCHER = 24L << 20;
constexpr long MEMOIRE_JPEG_PAR_OCTET = 64;
constexpr long MEMOIRE_JPEG_PLAFOND = 128L << 20;
// Blocks read, counted once per scan: a real file reads its blocks a few
// times over (a colour photo in ten scans, about five times); a crafted one
// within the two limits above could read 20 million, a second of work.
constexpr long BLOCS_MAX = 5'000'000;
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
  long blocs;
};

struct Contexte {
  jpeg_decompress_struct info{};
  Erreur erreur{};
  Source source{};
  Progres progres{};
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

// The blocks a row of the scan being read covers.
long blocs_par_rangee(j_decompress_ptr info) {
  long blocs = 0;
  for (int i = 0; i < info->comps_in_scan; ++i)
    blocs += static_cast<long>(info->cur_comp_info[i]->width_in_blocks) * info->cur_comp_info[i]->v_samp_factor;
  return blocs;
}

// Called as the codec reads each row of blocks of each scan, and as it
// writes rows: only a row it has not read yet counts.
void suit_progres(j_common_ptr commun) noexcept {
  auto* info = reinterpret_cast<j_decompress_ptr>(commun);
  auto* p = reinterpret_cast<Progres*>(info->progress);
  if (info->input_scan_number > SCANS_MAX) sort_en_erreur(commun);
  if (info->input_scan_number == p->scan && info->input_iMCU_row == p->rangee) return;
  p->scan = info->input_scan_number, p->rangee = info->input_iMCU_row;
  if ((p->blocs += blocs_par_rangee(info)) > BLOCS_MAX) sort_en_erreur(commun);
}

long memoire_permise(int fd) {
  struct stat etat{};
  if (fstat(fd, &etat) != 0 || etat.st_size <= 0) return MEMOIRE_JPEG_PLANCHER;
  const long octets = etat.st_size > MEMOIRE_JPEG_PLAFOND ? MEMOIRE_JPEG_PLAFOND : static_cast<long>(etat.st_size);
  return std::clamp(octets * MEMOIRE_JPEG_PAR_OCTET, MEMOIRE_JPEG_PLANCHER, MEMOIRE_JPEG_PLAFOND);
}

void prepare(Contexte& c, int fd) {
  c.info.err = jpeg_std_error(&c.erreur.mgr);
  c.erreur.mgr.error_exit = sort_en_erreur;
  c.erreur.mgr.output_message = tait;
  jpeg_create_decompress(&c.info);
  c.cree = true;
  c.info.mem->max_memory_to_use = memoire_permise(fd);
  c.source.fd = fd;
  c.source.mgr = {nullptr, 0, rien, remplit, saute, jpeg_resync_to_restart, rien};
  c.info.src = &c.source.mgr;
  c.progres.mgr.progress_monitor = suit_progres;
  c.progres.scan = -1;
  c.info.progress = &c.progres.mgr;
}

// The strongest reduction that leaves the picture at least as large as its fit.
int reduction_pour(Taille vraie, int cote) {
  const Taille ajustee = taille_ajustee(vraie, cote);
  for (int d : REDUCTIONS)
    if (divise_vers_le_haut(vraie.largeur, d) >= ajustee.largeur &&
        divise_vers_le_haut(vraie.hauteur, d) >= ajustee.hauteur)
      return d;
  return 1;
}

// The header: size, colours, scale. Nothing is decoded yet.
bool lit_entete(Contexte& c, int cote, int& reduction) {
  if (setjmp(c.erreur.saut)) return false;
  if (jpeg_read_header(&c.info, TRUE) != JPEG_HEADER_OK) return false;
  if (!taille_permise(c.info.image_width, c.info.image_height)) return false;
  const J_COLOR_SPACE espace = c.info.jpeg_color_space;
  const bool cmjn = espace == JCS_CMYK || espace == JCS_YCCK;
  if (!cmjn && espace != JCS_GRAYSCALE && espace != JCS_YCbCr && espace != JCS_RGB) return false;
  c.info.out_color_space = cmjn ? JCS_CMYK : JCS_EXT_RGBA;
  reduction = reduction_pour({static_cast<int>(c.info.image_width), static_cast<int>(c.info.image_height)}, cote);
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

}  // namespace

std::optional<ImageDecodee> decode_jpeg(int fd, int cote) {
  auto c = std::make_unique<Contexte>();
  prepare(*c, fd);
  int reduction = 1;
  if (!lit_entete(*c, cote, reduction)) return std::nullopt;
  const Taille vraie{static_cast<int>(c->info.image_width), static_cast<int>(c->info.image_height)};
  const Taille sortie{static_cast<int>(c->info.output_width), static_cast<int>(c->info.output_height)};
  const BoiteMoyenne boite = boite_moyenne(static_cast<double>(vraie.largeur) / reduction,
                                 static_cast<double>(vraie.hauteur) / reduction, taille_ajustee(vraie, cote));
  Reducteur reducteur(sortie, boite);
  std::vector<JSAMPLE> ligne(static_cast<std::size_t>(sortie.largeur) * 4);
  if (!lit_lignes(*c, reducteur, ligne.data())) return std::nullopt;
  return termine(vraie, reduction, reducteur);
}

}  // namespace pimola::decodeurs
