#include "settings/lecture_fichier.hpp"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace pimola {

namespace {

// The one owner of an open descriptor: it moves, never copies, so the
// descriptor is closed exactly once.
class Descripteur {
public:
  explicit Descripteur(int fd) : fd_(fd) {}
  Descripteur(Descripteur&& autre) noexcept : fd_(std::exchange(autre.fd_, -1)) {}
  Descripteur& operator=(Descripteur&& autre) noexcept {
    if (this != &autre) {
      ferme();
      fd_ = std::exchange(autre.fd_, -1);
    }
    return *this;
  }
  Descripteur(const Descripteur&) = delete;
  Descripteur& operator=(const Descripteur&) = delete;
  ~Descripteur() { ferme(); }

  int get() const { return fd_; }

private:
  void ferme() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

  int fd_;
};


bool est_petit_fichier(const struct stat& etat) {
  return S_ISREG(etat.st_mode) && etat.st_size >= 0 &&
         static_cast<std::size_t>(etat.st_size) <= TAILLE_MAX_FICHIER;
}


// Reads one byte past the limit so that a file grown since fstat is refused
// too; the buffer starts at the size fstat gave and grows only if the file did.
std::optional<std::string> lit_tout(int fd, std::size_t taille_connue) {
  std::string contenu(std::min(taille_connue, TAILLE_MAX_FICHIER) + 1, '\0');
  std::size_t lu = 0;
  while (lu < TAILLE_MAX_FICHIER + 1) {
    if (lu == contenu.size()) contenu.resize(std::min(2 * contenu.size(), TAILLE_MAX_FICHIER + 1));
    const ssize_t n = read(fd, contenu.data() + lu, contenu.size() - lu);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    lu += static_cast<std::size_t>(n);
  }
  if (lu > TAILLE_MAX_FICHIER) return std::nullopt;
  contenu.resize(lu);
  return contenu;
}


// Whether the eight bytes at p are ASCII and none of them is NUL.
bool huit_ascii_sans_nul(const char* p) {
  constexpr std::uint64_t UNS = 0x0101010101010101, HAUTS = 0x8080808080808080;
  std::uint64_t mot;
  std::memcpy(&mot, p, 8);
  return (mot & HAUTS) == 0 && ((mot - UNS) & ~mot & HAUTS) == 0;
}

}  // namespace


// Runs of ASCII are checked eight bytes at a time; GLib validates only the
// stretches around other bytes, cut before an ASCII byte, which no character
// spans.
bool est_utf8(std::string_view texte) {
  const char* p = texte.data();
  const char* const fin = p + texte.size();
  while (p < fin) {
    while (fin - p >= 8 && huit_ascii_sans_nul(p)) p += 8;
    const char* bout = std::min(p + 64, fin);
    while (bout < fin && static_cast<unsigned char>(*bout) >= 0x80) ++bout;
    if (!g_utf8_validate_len(p, static_cast<gsize>(bout - p), nullptr)) return false;
    p = bout;
  }
  return true;
}


std::optional<std::string> lit_fichier_utf8(const std::filesystem::path& chemin) {
  // The type is checked before opening, so that no device is ever opened, and
  // again on the open file; O_NONBLOCK keeps a FIFO swapped in between from
  // blocking the open.
  struct stat etat {};
  if (stat(chemin.c_str(), &etat) != 0 || !est_petit_fichier(etat)) return std::nullopt;
  const Descripteur d(open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (d.get() < 0 || fstat(d.get(), &etat) != 0 || !est_petit_fichier(etat)) return std::nullopt;
  std::optional<std::string> contenu = lit_tout(d.get(), static_cast<std::size_t>(etat.st_size));
  if (contenu && !est_utf8(*contenu)) return std::nullopt;
  return contenu;
}

}  // namespace pimola
