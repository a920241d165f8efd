#include <gtest/gtest.h>

#include "hands/completude.hpp"
#include "outils.hpp"

using namespace pimola;
using essai::DossierTemporaire;

namespace {

struct Suivi {
  std::size_t utiles = 0;
  bool fini = false;
};

// Feeds the bytes in pieces of the given size, as reads of a file would.
Suivi suit(const std::string& octets, std::size_t morceau) {
  SuiviFin suivi;
  Suivi resultat;
  for (std::size_t i = 0; i < octets.size() && !suivi.fini(); i += morceau) {
    const std::string piece = octets.substr(i, morceau);
    resultat.utiles += suivi.nourrit(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size());
  }
  resultat.fini = suivi.fini();
  return resultat;
}

// Whole, the file ends where it ends, however it is read, and bytes after its
// end are not the picture's; cut anywhere, it is incomplete.
void verifie_fin(const std::string& fichier) {
  for (std::size_t morceau : {std::size_t{1}, std::size_t{3}, std::size_t{7}, std::size_t{4096}}) {
    const Suivi entier = suit(fichier + "trailing bytes", morceau);
    EXPECT_TRUE(entier.fini) << "read by " << morceau;
    EXPECT_EQ(entier.utiles, fichier.size()) << "read by " << morceau;
  }
  for (std::size_t coupe = 0; coupe < fichier.size(); ++coupe) {
    const Suivi coupe_court = suit(fichier.substr(0, coupe), 5);
    ASSERT_FALSE(coupe_court.fini) << "cut at " << coupe;
    ASSERT_EQ(coupe_court.utiles, coupe) << "cut at " << coupe;
  }
}

std::string segment(std::uint8_t marqueur, const std::string& corps) {
  const auto longueur = static_cast<int>(corps.size() + 2);
  return std::string{'\xff', char(marqueur), char(longueur >> 8), char(longueur & 0xff)} + corps;
}

}  // namespace

TEST(SuiviFin, FindsTheEndOfPngAndJpegFilesAndOnlyThere) {
  DossierTemporaire dossier;
  const auto bruit = essai::pixbuf_dessine(30, 20, [](int x, int y) {
    return Rgba{std::uint8_t(x * 37 ^ y * 91), std::uint8_t(x * y), std::uint8_t(x + 7 * y), 255};
  });
  for (const char* format : {"png", "jpeg"}) {
    SCOPED_TRACE(format);
    essai::enregistre(bruit.get(), dossier / "bruit", format);
    verifie_fin(essai::lit_fichier(dossier / "bruit"));
  }
}

TEST(SuiviFin, FollowsJpegScansThroughStuffedBytesRestartsAndFillBytes) {
  // Two scans as in a progressive file; the coded data hold stuffed 0xff00,
  // a restart marker and fill bytes; an application segment holds the bytes
  // of an end marker, which must not count as the end.
  const std::string coded1("\x12\xff\x00\x34\xff\xd0\x56\xff\x00", 9);
  const std::string coded2("\x9a\xbc\xff\xff\x00\xde", 6);
  const std::string jpeg = std::string("\xff\xd8", 2) + segment(0xe1, std::string("Exif\xff\xd9\0", 7)) +
                           std::string("\x00\x00", 2) + segment(0xdb, std::string(64, '\x01')) +
                           segment(0xda, std::string("\x01\x01\x00\x00\x3f\x00", 6)) + coded1 +
                           segment(0xc4, std::string(20, '\x02')) + "\xff" +
                           segment(0xda, std::string("\x01\x01\x00\x00\x3f\x00", 6)) + coded2 +
                           "\xff\xd9";
  verifie_fin(jpeg);
}

TEST(SuiviFin, LeavesOtherFormatsToTheDecoder) {
  for (const std::string& octets : {std::string("GIF89a\x01\x00\x01\x00", 10), std::string("BM"),
                                    std::string("not a picture at all"), std::string()}) {
    const Suivi suivi = suit(octets, 3);
    EXPECT_FALSE(suivi.fini) << octets;
    EXPECT_EQ(suivi.utiles, octets.size());
  }
}
