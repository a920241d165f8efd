#include "hands/decodage.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "common/descripteur.hpp"
#include "hands/decodeurs.hpp"
#include "hands/orientation.hpp"

namespace pimola {

namespace {

// Opens a regular file only. O_NONBLOCK keeps a FIFO named like a picture
// from blocking the open; fstat on the open file then turns it (or a folder,
// a device) away without reading it.
Descripteur ouvre_fichier_ordinaire(const std::filesystem::path& chemin) {
  Descripteur fichier(open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat etat {};
  if (fichier.get() < 0 || fstat(fichier.get(), &etat) != 0 || !S_ISREG(etat.st_mode))
    return Descripteur(-1);
  return fichier;
}

enum class Format { png, jpeg, gif, autre };

// The format by the file's first bytes, whatever its name. Anything else (an
// SVG, a TIFF, an icon...) is never handed to a decoder: some of them render
// a declared size of their own choosing at great cost.
Format format_par_contenu(int fd) {
  unsigned char debut[8] = {};
  if (pread(fd, debut, sizeof debut, 0) != static_cast<ssize_t>(sizeof debut)) return Format::autre;
  if (std::memcmp(debut, "\x89PNG\r\n\x1a\n", 8) == 0) return Format::png;
  if (debut[0] == 0xff && debut[1] == 0xd8 && debut[2] == 0xff) return Format::jpeg;
  if (std::memcmp(debut, "GIF87a", 6) == 0 || std::memcmp(debut, "GIF89a", 6) == 0) return Format::gif;
  return Format::autre;
}

}  // namespace

namespace decodeurs {

bool taille_permise(std::int64_t largeur, std::int64_t hauteur) {
  return largeur > 0 && hauteur > 0 && largeur * hauteur <= PIXELS_MAX;
}

Taille ajustee_stockee(Taille stockee, int cote, int orientation) {
  if (!orientation_transpose(orientation)) return taille_ajustee(stockee, cote);
  const Taille debout = taille_ajustee({stockee.hauteur, stockee.largeur}, cote);
  return {debout.hauteur, debout.largeur};
}

std::optional<ImageDecodee> termine(Taille vraie, int reduction, Reducteur& reducteur, int orientation) {
  ImageDecodee decodee{vraie, reduction, reducteur.boite().kx, reducteur.boite().ky, {}, {}, orientation};
  if (reducteur.exact())
    decodee.droite = reducteur.prend_droite();
  else if (!(decodee.premultipliee = reducteur.premultipliee()))
    return std::nullopt;
  return decodee;
}

long lit(int fd, void* tampon, unsigned long n) {
  for (;;) {
    const ssize_t lus = read(fd, tampon, n);
    if (lus >= 0 || errno != EINTR) return lus;
  }
}

}  // namespace decodeurs

namespace {

std::optional<ImageDecodee> decode_format(int fd, int cote, GCancellable* annulation) {
  switch (format_par_contenu(fd)) {
    case Format::png: return decodeurs::decode_png(fd, cote, annulation);
    case Format::jpeg: return decodeurs::decode_jpeg(fd, cote, annulation);
    case Format::gif: return decodeurs::decode_gif(fd, cote, annulation);
    case Format::autre: break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ImageDecodee> decode_image(const std::filesystem::path& chemin, int cote,
                                         GCancellable* annulation) {
  if (g_cancellable_is_cancelled(annulation)) return std::nullopt;
  const Descripteur fichier = ouvre_fichier_ordinaire(chemin);
  if (fichier.get() < 0) return std::nullopt;
  try {
    auto decodee = decode_format(fichier.get(), cote, annulation);
    if (!decodee || g_cancellable_is_cancelled(annulation) || !oriente(*decodee, decodee->orientation))
      return std::nullopt;
    decodee->orientation = 1;
    return decodee;
  } catch (const std::bad_alloc&) {
    // Sizes are bounded before anything is allocated; should memory still
    // run out, the picture is one the game cannot show.
  }
  return std::nullopt;
}

}  // namespace pimola
