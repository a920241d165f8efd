/*
 * Serves reads from one block whose unread bytes lie between debut_ and fin_. The descriptor
 * stands just past those bytes, so the file is read again only once they are used up, and a skip
 * must drop them before it seeks.
 */
#include "hands/lecture_tamponnee.hpp"

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "hands/decodeurs.hpp"

namespace pimola {

LectureTamponnee::LectureTamponnee(int fd) : fd_(fd), bloc_(TAILLE_BLOC) {}

bool LectureTamponnee::remplit() {
  const long lus = decodeurs::lit(fd_, bloc_.data(), bloc_.size());
  // After an error or the end of the file both marks are 0, so old bytes are not served again.
  debut_ = 0;
  fin_ = lus > 0 ? static_cast<std::size_t>(lus) : 0;
  return fin_ > 0;
}

std::size_t LectureTamponnee::lit(void* cible, std::size_t n) {
  auto* sortie = static_cast<std::uint8_t*>(cible);
  std::size_t fait = 0;
  while (fait < n) {
    if (debut_ == fin_) {
      // A request as large as a block goes straight to the file.
      if (n - fait >= bloc_.size()) {
        const long lus = decodeurs::lit(fd_, sortie + fait, n - fait);
        if (lus <= 0) break;
        fait += static_cast<std::size_t>(lus);
        continue;
      }
      if (!remplit()) break;
    }
    const std::size_t pris = std::min(n - fait, fin_ - debut_);
    std::memcpy(sortie + fait, bloc_.data() + debut_, pris);
    debut_ += pris, fait += pris;
  }
  return fait;
}

bool LectureTamponnee::saute(std::uint64_t n) {
  // With 100 bytes unread, a skip of 300 drops 100 and seeks 200.
  const std::size_t dans_le_bloc = static_cast<std::size_t>(std::min<std::uint64_t>(n, fin_ - debut_));
  debut_ += dans_le_bloc;
  n -= dans_le_bloc;
  if (n == 0) return true;
  if (n > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return false;
  return lseek(fd_, static_cast<off_t>(n), SEEK_CUR) >= 0;
}

}  // namespace pimola
