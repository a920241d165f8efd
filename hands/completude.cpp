#include "hands/completude.hpp"

#include <algorithm>
#include <cstring>

namespace pimola {

namespace {

constexpr std::uint8_t SIGNATURE_PNG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint8_t SOI[2] = {0xff, 0xd8};

bool autonome(std::uint8_t m) { return m == 0x01 || (m >= 0xd0 && m <= 0xd8); }

}  // namespace

std::size_t SuiviFin::nourrit(const std::uint8_t* octets, std::size_t n) {
  const std::size_t total = n;
  while (n > 0 && etape_ != Etape::fini && etape_ != Etape::invalide && format_ != Format::autre) {
    if (etape_ == Etape::saute) {
      // Chunk and segment bodies are skipped whole, not byte by byte.
      const auto pas = static_cast<std::size_t>(std::min<std::uint64_t>(a_sauter_, n));
      octets += pas, n -= pas, a_sauter_ -= pas;
      if (a_sauter_ == 0) fin_saut();
      continue;
    }
    if (etape_ == Etape::prefixe) {
      // Between segments, and in coded data, only a 0xff byte can begin a
      // marker; within coded data 0xff is followed by 0 or a restart marker.
      const void* ff = std::memchr(octets, 0xff, n);
      if (!ff) break;
      const std::size_t pas = static_cast<const std::uint8_t*>(ff) - octets;
      octets += pas, n -= pas;
    }
    const std::uint8_t o = *octets++;
    --n;
    if (format_ == Format::inconnu)
      debut(o);
    else if (format_ == Format::png)
      octet_png(o);
    else
      octet_jpeg(o);
  }
  return fini() ? total - n : total;
}

// The first bytes tell a PNG (its signature) or a JPEG (its start marker).
void SuiviFin::debut(std::uint8_t o) {
  premiers_[lus_++] = o;
  if (lus_ == 2 && std::memcmp(premiers_, SOI, 2) == 0) {
    format_ = Format::jpeg, etape_ = Etape::prefixe;
  } else if (lus_ == 8) {
    const bool png = std::memcmp(premiers_, SIGNATURE_PNG, 8) == 0;
    format_ = png ? Format::png : Format::autre;
    etape_ = Etape::entete, lus_ = 0;
  }
}

// A chunk: 4 bytes of length, 4 of type, the data, 4 of CRC.
void SuiviFin::octet_png(std::uint8_t o) {
  if (lus_ < 4) valeur_ = valeur_ << 8 | o;
  premiers_[lus_++] = o;
  if (lus_ < 8) return;
  dernier_ = std::memcmp(premiers_ + 4, "IEND", 4) == 0;
  a_sauter_ = std::uint64_t{valeur_} + 4;
  etape_ = Etape::saute, lus_ = 0, valeur_ = 0;
}

void SuiviFin::octet_jpeg(std::uint8_t o) {
  switch (etape_) {
    case Etape::prefixe:
      if (o == 0xff) etape_ = Etape::marqueur;
      break;
    case Etape::marqueur:
      marqueur_jpeg(o);
      break;
    case Etape::longueur:
      valeur_ = valeur_ << 8 | o;
      if (++lus_ < 2) break;
      if (valeur_ < 2) {
        etape_ = Etape::invalide;
        break;
      }
      a_sauter_ = valeur_ - 2, etape_ = Etape::saute;
      if (a_sauter_ == 0) fin_saut();
      break;
    default:
      break;
  }
}

void SuiviFin::marqueur_jpeg(std::uint8_t m) {
  if (m == 0xff) return;  // fill byte before a marker
  if (m == 0xd9) {
    etape_ = Etape::fini;
  } else if (m == 0x00 || autonome(m)) {
    // A stuffed 0 or a restart marker in coded data, or a marker without a
    // body: look for the next marker.
    etape_ = Etape::prefixe;
  } else {
    etape_ = Etape::longueur, lus_ = 0, valeur_ = 0;
  }
}

void SuiviFin::fin_saut() {
  if (format_ == Format::png)
    etape_ = dernier_ ? Etape::fini : Etape::entete;
  else
    etape_ = Etape::prefixe;  // the next marker, or the coded data of a scan first
}

}  // namespace pimola
