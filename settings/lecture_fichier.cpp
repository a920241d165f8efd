#include "settings/lecture.hpp"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/descripteur.hpp"

namespace pimola {

namespace {

bool est_petit_fichier(const struct stat& etat) {
  return S_ISREG(etat.st_mode) && etat.st_size >= 0 && static_cast<std::size_t>(etat.st_size) <= TAILLE_MAX_FICHIER;
}


// Reads one byte past the limit, so that a file grown since fstat is refused too.
std::optional<std::string> lit_tout(int fd) {
  std::string contenu;
  char tampon[64 * 1024];
  while (contenu.size() <= TAILLE_MAX_FICHIER) {
    const ssize_t n = read(fd, tampon, sizeof tampon);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return contenu;
    contenu.append(tampon, static_cast<std::size_t>(n));
  }
  return std::nullopt;
}

}  // namespace


std::optional<std::string> lit_fichier_utf8(const std::filesystem::path& chemin) {
  // The type is checked before opening, so that no device is ever opened, and
  // again on the open file; O_NONBLOCK keeps a FIFO swapped in between from
  // blocking the open.
  struct stat etat {};
  if (stat(chemin.c_str(), &etat) != 0 || !est_petit_fichier(etat)) return std::nullopt;
  const Descripteur d(open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (d.get() < 0 || fstat(d.get(), &etat) != 0 || !est_petit_fichier(etat)) return std::nullopt;
  std::optional<std::string> contenu = lit_tout(d.get());
  if (contenu && !g_utf8_validate_len(contenu->data(), contenu->size(), nullptr)) return std::nullopt;
  return contenu;
}

}  // namespace pimola
