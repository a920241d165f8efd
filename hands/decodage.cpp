#include "hands/decodage.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "hands/completude.hpp"

namespace pimola {

namespace {

constexpr std::array<int, 3> REDUCTIONS_JPEG{8, 4, 2};

// An open file descriptor, closed with its owner.
class Descripteur {
public:
  explicit Descripteur(int fd) : fd_(fd) {}
  ~Descripteur() {
    if (fd_ >= 0) close(fd_);
  }
  Descripteur(const Descripteur&) = delete;
  Descripteur& operator=(const Descripteur&) = delete;
  int get() const { return fd_; }

private:
  int fd_;
};

// Opens a regular file only. O_NONBLOCK keeps a FIFO named like a picture
// from blocking the open; fstat on the open file then turns it (or a folder,
// a device) away without reading it.
int ouvre_fichier_ordinaire(const std::filesystem::path& chemin) {
  const int fd = open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat etat {};
  if (fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

int ceil_div(int a, int b) { return (a + b - 1) / b; }

// The strongest JPEG reduction that leaves the picture at least as large as
// its fit: the codec decodes 1/2, 1/4 and 1/8 scales directly.
int reduction_jpeg(Taille vraie, int cote) {
  const Taille ajustee = taille_ajustee(vraie, cote);
  for (int d : REDUCTIONS_JPEG)
    if (ceil_div(vraie.largeur, d) >= ajustee.largeur &&
        ceil_div(vraie.hauteur, d) >= ajustee.hauteur)
      return d;
  return 1;
}

bool est_jpeg(GdkPixbufLoader* chargeur) {
  GdkPixbufFormat* format = gdk_pixbuf_loader_get_format(chargeur);
  if (!format) return false;
  g_autofree char* nom = gdk_pixbuf_format_get_name(format);
  return nom && std::strcmp(nom, "jpeg") == 0;
}

struct Etat {
  int cote = 0;
  std::optional<Taille> vraie;
  int reduction = 1;
  bool refusee = false;
};

// Called once the header is read, before any pixel memory is allocated.
// Asking for a 0 x 0 picture makes the loader stop with an error instead of
// allocating. A JPEG is asked for exactly the size its codec gives at the
// chosen reduction: any other size would add a bilinear rescale.
void sur_taille_connue(GdkPixbufLoader* chargeur, int largeur, int hauteur,
                       gpointer donnees) noexcept {
  auto* etat = static_cast<Etat*>(donnees);
  etat->vraie = Taille{largeur, hauteur};
  const std::int64_t pixels = static_cast<std::int64_t>(largeur) * hauteur;
  const bool jpeg = est_jpeg(chargeur);
  if (largeur <= 0 || hauteur <= 0 || pixels > PIXELS_MAX ||
      (!jpeg && pixels > PIXELS_MAX_SANS_REDUCTION)) {
    etat->refusee = true;
    gdk_pixbuf_loader_set_size(chargeur, 0, 0);
    return;
  }
  if (!jpeg) return;
  etat->reduction = reduction_jpeg(*etat->vraie, etat->cote);
  gdk_pixbuf_loader_set_size(chargeur, ceil_div(largeur, etat->reduction),
                             ceil_div(hauteur, etat->reduction));
}

// Feeds the file to the loader up to the picture's end. The loader closes
// itself when a write fails; otherwise it is closed here, as it must be
// before it is dropped. A PNG or JPEG cut short is refused, although the
// loader would accept it.
bool nourrit(GdkPixbufLoader* chargeur, int fd, const Etat& etat) {
  std::array<guchar, 64 * 1024> tampon;
  SuiviFin suivi;
  for (;;) {
    const ssize_t lus = read(fd, tampon.data(), tampon.size());
    if (lus < 0 && errno == EINTR) continue;
    if (lus < 0) break;
    if (lus == 0 || suivi.fini())
      return gdk_pixbuf_loader_close(chargeur, nullptr) && !suivi.incomplet();
    const std::size_t utiles = suivi.nourrit(tampon.data(), static_cast<std::size_t>(lus));
    if (!gdk_pixbuf_loader_write(chargeur, tampon.data(), utiles, nullptr)) return false;
    if (etat.refusee) break;
  }
  gdk_pixbuf_loader_close(chargeur, nullptr);
  return false;
}

// gdk-pixbuf's incremental GIF loader decodes the frame anew after each
// write: a one-megapixel GIF costs it ten times what a one-shot load of the
// same file costs. A GIF is therefore loaded in one go, through the open
// descriptor's /proc path so that it is the very file checked above, once its
// header shows a canvas of acceptable size (the one-shot load cannot be
// stopped before it allocates). Nothing when the file is no GIF.
std::optional<RefPtr<GdkPixbuf>> charge_gif(int fd) {
  std::array<guchar, 10> entete{};
  if (pread(fd, entete.data(), entete.size(), 0) != static_cast<ssize_t>(entete.size()) ||
      std::memcmp(entete.data(), "GIF8", 4) != 0)
    return std::nullopt;
  const int largeur = entete[6] | entete[7] << 8, hauteur = entete[8] | entete[9] << 8;
  if (largeur == 0 || hauteur == 0) return std::nullopt;  // left to the loader
  if (static_cast<std::int64_t>(largeur) * hauteur > PIXELS_MAX_SANS_REDUCTION)
    return RefPtr<GdkPixbuf>{};
  const std::string chemin = "/proc/self/fd/" + std::to_string(fd);
  return take_ref(gdk_pixbuf_new_from_file(chemin.c_str(), nullptr));
}

bool taille_acceptable(GdkPixbuf* pixbuf) {
  const int largeur = gdk_pixbuf_get_width(pixbuf), hauteur = gdk_pixbuf_get_height(pixbuf);
  return largeur > 0 && hauteur > 0 && static_cast<std::int64_t>(largeur) * hauteur <= PIXELS_MAX &&
         gdk_pixbuf_get_bits_per_sample(pixbuf) == 8 &&
         gdk_pixbuf_get_colorspace(pixbuf) == GDK_COLORSPACE_RGB;
}

}  // namespace

std::optional<ImageDecodee> decode_image(const std::filesystem::path& chemin, int cote) {
  Descripteur fichier(ouvre_fichier_ordinaire(chemin));
  if (fichier.get() < 0) return std::nullopt;
  if (auto gif = charge_gif(fichier.get())) {
    if (!*gif || !taille_acceptable(gif->get())) return std::nullopt;
    const Taille taille{gdk_pixbuf_get_width(gif->get()), gdk_pixbuf_get_height(gif->get())};
    return ImageDecodee{std::move(*gif), taille, 1};
  }
  // No type is given: the loader recognises the format by the content.
  auto chargeur = take_ref(gdk_pixbuf_loader_new());
  Etat etat;
  etat.cote = cote;
  g_signal_connect(chargeur.get(), "size-prepared", G_CALLBACK(sur_taille_connue), &etat);
  const bool complet = nourrit(chargeur.get(), fichier.get(), etat);
  // The first frame of an animation; orientation metadata is left unapplied.
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(chargeur.get());
  if (!complet || etat.refusee || !pixbuf || !taille_acceptable(pixbuf)) return std::nullopt;
  const Taille decodee{gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf)};
  const Taille vraie = etat.vraie.value_or(decodee);
  const int d = etat.reduction;
  // Should a loader give other pixels than it announced, its pixels are the truth.
  if (decodee != Taille{ceil_div(vraie.largeur, d), ceil_div(vraie.hauteur, d)})
    return ImageDecodee{make_ref(pixbuf), decodee, 1};
  return ImageDecodee{make_ref(pixbuf), vraie, d};
}

ImageRGBA image_depuis_pixbuf(GdkPixbuf* pixbuf) {
  const int largeur = gdk_pixbuf_get_width(pixbuf), hauteur = gdk_pixbuf_get_height(pixbuf);
  const int canaux = gdk_pixbuf_get_n_channels(pixbuf);
  const int pas = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* octets = gdk_pixbuf_read_pixels(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  ImageRGBA image(largeur, hauteur);
  const std::size_t octets_ligne = static_cast<std::size_t>(largeur) * 4;
  for (int y = 0; y < hauteur; ++y) {
    const guchar* ligne = octets + static_cast<std::size_t>(y) * pas;
    std::uint8_t* cible = image.pixels.data() + y * octets_ligne;
    if (alpha && canaux == 4) {
      std::memcpy(cible, ligne, octets_ligne);  // already straight RGBA
      continue;
    }
    for (int x = 0; x < largeur; ++x, cible += 4) {
      const guchar* p = ligne + static_cast<std::size_t>(x) * canaux;
      cible[0] = p[0], cible[1] = p[1], cible[2] = p[2], cible[3] = alpha ? p[3] : guchar{255};
    }
  }
  return image;
}

}  // namespace pimola
