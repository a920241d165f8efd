#include "tests/reliability/images_volumineuses.hpp"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "tests/reliability/outils.hpp"

namespace pimola::fiabilite {

namespace {

std::string u32(std::uint32_t v) { return {char(v >> 24), char(v >> 16 & 0xff), char(v >> 8 & 0xff), char(v & 0xff)}; }

std::string morceau(const std::string& type, const std::string& donnees) {
  const std::string corps = type + donnees;
  const auto crc = crc32(0, reinterpret_cast<const Bytef*>(corps.data()), static_cast<uInt>(corps.size()));
  return u32(static_cast<std::uint32_t>(donnees.size())) + corps + u32(static_cast<std::uint32_t>(crc));
}

std::ofstream ouvre(const std::filesystem::path& chemin) {
  std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
  if (!f) throw std::runtime_error("cannot write " + chemin.string());
  return f;
}

// debut, then `repete` written n times, then fin.
void ecris_repete(const std::filesystem::path& chemin, const std::string& debut, const std::string& repete, long n,
                  const std::string& fin) {
  std::ofstream f = ouvre(chemin);
  f << debut;
  std::string paquet;
  for (int i = 0; i < 4096; ++i) paquet += repete;
  for (; n >= 4096; n -= 4096) f << paquet;
  for (; n > 0; --n) f << repete;
  f << fin;
  if (!f.flush()) throw std::runtime_error("write failed");
}

// The red 1 x 1 GIF with n empty comments before its frame.
void gif_commentaires_vides(const std::filesystem::path& chemin, long n) {
  const std::string g = gif_images(1, 1, 1);
  ecris_repete(chemin, g.substr(0, 19), std::string("\x21\xfe\x00", 3), n, g.substr(19));
}

// A PNG of 40 x 30 with n copies of a chunk before its pixels.
void png_morceaux(const std::filesystem::path& chemin, const std::string& copie, long n) {
  const std::string png = png_uni(40, 30);
  ecris_repete(chemin, png.substr(0, 33), copie, n, png.substr(33));
}

// A 600 x 600 RGB picture, a colour gradient, its zlib stream stored without
// compression and cut in IDAT chunks of one byte: about 1.08 million chunks.
void png_idat_d_un_octet(const std::filesystem::path& chemin) {
  constexpr int cote = 600;
  std::string brut;
  for (int y = 0; y < cote; ++y) {
    brut += '\0';
    for (int x = 0; x < cote; ++x) brut += {char(x * 255 / cote), char(y * 255 / cote), char(128)};
  }
  uLongf taille = compressBound(static_cast<uLong>(brut.size()));
  std::string flux(taille, '\0');
  compress2(reinterpret_cast<Bytef*>(flux.data()), &taille, reinterpret_cast<const Bytef*>(brut.data()),
            static_cast<uLong>(brut.size()), 0);
  flux.resize(taille);
  std::ofstream f = ouvre(chemin);
  f << std::string("\x89PNG\r\n\x1a\n", 8) << morceau("IHDR", u32(cote) + u32(cote) + std::string("\x08\x02\0\0\0", 5));
  for (char octet : flux) f << morceau("IDAT", std::string(1, octet));
  f << morceau("IEND", "");
}

// A 40 x 30 PNG holding eight private chunks of 2 GiB each before its
// pixels, written as holes: the file takes a few kilobytes of disk.
void png_creux(const std::filesystem::path& chemin) {
  const std::string png = png_uni(40, 30);
  std::ofstream f = ouvre(chemin);
  f << png.substr(0, 33);
  constexpr std::uint32_t longueur = 0x7fffffff;
  for (int i = 0; i < 8; ++i) {
    f << u32(longueur) << "prIv";
    f.seekp(longueur, std::ios::cur);
    f << u32(0);  // a CRC that is not the chunk's: it is never computed
  }
  f << png.substr(33);
  if (!f.flush()) throw std::runtime_error("write failed");
}

}  // namespace

std::vector<ImageVolumineuse> images_volumineuses() {
  using A = Attendu;
  const std::string prive_vide = morceau("prIv", ""), idat_vide = morceau("IDAT", "");
  return {
      {"gif_1000000_commentaires_vides.gif", [](const auto& c) { gif_commentaires_vides(c, 1'000'000); },
       A::placeholder},
      {"gif_5000000_commentaires_vides.gif", [](const auto& c) { gif_commentaires_vides(c, 5'000'000); },
       A::placeholder},
      {"png_10000000_morceaux_vides.png", [=](const auto& c) { png_morceaux(c, prive_vide, 10'000'000); },
       A::placeholder},
      {"png_10000000_idat_vides.png", [=](const auto& c) { png_morceaux(c, idat_vide, 10'000'000); },
       A::placeholder},
      {"png_1080000_idat_d_un_octet.png", png_idat_d_un_octet, A::image},
      {"png_8_morceaux_de_2_gio_creux.png", png_creux, A::image},
  };
}

}  // namespace pimola::fiabilite
