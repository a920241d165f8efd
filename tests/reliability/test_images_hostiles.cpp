// Hostile files where the game looks for hand pictures: whatever stands in
// the pictures folder, preparing a picture ends quickly with a picture or
// with the placeholder, and reading the folder never blocks or crashes.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "hands/bibliotheque.hpp"
#include "hands/preparation.hpp"
#include "tests/outils/image_a_poser.hpp"
#include "tests/reliability/images_fabriquees.hpp"
#include "tests/reliability/images_volumineuses.hpp"
#include "tests/reliability/outils.hpp"

namespace pimola::fiabilite {
namespace {

namespace fs = std::filesystem;

struct CasImage {
  const char* nom;
  std::function<fs::path(const DossierTemporaire&)> fabrique;
  Attendu attendu;
  bool sans_privileges = false;
};

std::ostream& operator<<(std::ostream& os, const CasImage& cas) { return os << cas.nom; }

fs::path fichier(const DossierTemporaire& d, const char* nom, const std::string& octets) {
  ecrit_fichier(d / nom, octets);
  return d / nom;
}

std::string abime(std::string octets, std::size_t depuis) {
  for (std::size_t i = depuis; i < octets.size(); i += 3) octets[i] = static_cast<char>(octets[i] ^ 0x5a);
  return octets;
}

const CasImage CAS_IMAGES[] = {
    {"png_entier", [](auto& d) { return fichier(d, "main_gauche.png", png_uni(40, 30)); }, Attendu::image},
    {"png_tronque",
     [](auto& d) { std::string p = png_uni(40, 30); return fichier(d, "main_gauche.png", p.substr(0, p.size() - 20)); },
     Attendu::placeholder},
    {"png_corrompu", [](auto& d) { return fichier(d, "main_gauche.png", abime(png_uni(40, 30), 40)); },
     Attendu::placeholder},
    {"png_60000_x_60000", [](auto& d) { return fichier(d, "main_gauche.png", entete_png(60000, 60000)); },
     Attendu::placeholder},
    {"jpeg_tronque",
     [](auto& d) { std::string j = jpeg_uni(40, 30); return fichier(d, "main_gauche.jpg", j.substr(0, j.size() / 2)); },
     Attendu::placeholder},
    {"jpeg_corrompu", [](auto& d) { return fichier(d, "main_gauche.jpg", abime(jpeg_uni(40, 30), 2)); },
     Attendu::placeholder},
    {"gif_tronque",
     [](auto& d) { return fichier(d, "main_gauche.gif", gif_images(1, 1, 2).substr(0, 10)); },
     Attendu::placeholder},
    {"gif_5000_images", [](auto& d) { return fichier(d, "main_gauche.gif", gif_images(1, 1, 5000)); },
     Attendu::premiere_image_rouge},
    {"gif_3000_images_grand_ecran",
     [](auto& d) { return fichier(d, "main_gauche.gif", gif_images(2000, 2000, 3000)); }, Attendu::image},
    {"vide", [](auto& d) { return fichier(d, "main_gauche.png", ""); }, Attendu::placeholder},
    {"dossier",
     [](auto& d) { fs::create_directory(d / "main_gauche.png"); return d / "main_gauche.png"; },
     Attendu::placeholder},
    {"fifo", [](auto& d) { fabrique_fifo(d / "main_gauche.png"); return d / "main_gauche.png"; },
     Attendu::placeholder},
    {"lien_vers_fifo",
     [](auto& d) {
       fabrique_fifo(d / "tube");
       fs::create_symlink(d / "tube", d / "main_gauche.png");
       return d / "main_gauche.png";
     },
     Attendu::placeholder},
    {"lien_vers_peripherique",
     [](auto& d) { fs::create_symlink("/dev/zero", d / "main_gauche.png"); return d / "main_gauche.png"; },
     Attendu::placeholder},
    {"lien_pendant",
     [](auto& d) { fs::create_symlink(d / "absente.png", d / "main_gauche.png"); return d / "main_gauche.png"; },
     Attendu::placeholder},
    {"boucle_de_liens",
     [](auto& d) {
       fs::create_symlink(d / "b.png", d / "a.png");
       fs::create_symlink(d / "a.png", d / "b.png");
       return d / "a.png";
     },
     Attendu::placeholder},
    {"nom_pas_utf8", [](auto& d) { return fichier(d, "main_gauche_\xff\xfe.png", png_uni(20, 20)); },
     Attendu::image},
    {"fichier_illisible",
     [](auto& d) {
       const fs::path p = fichier(d, "main_gauche.png", png_uni(20, 20));
       fs::permissions(p, fs::perms::owner_write);
       return p;
     },
     Attendu::placeholder, true},
    {"dans_dossier_illisible",
     [](auto& d) {
       fs::create_directory(d / "ferme");
       const fs::path p = fichier(d, "ferme/main_gauche.png", png_uni(20, 20));
       fs::permissions(d / "ferme", fs::perms::owner_write);
       return p;
     },
     Attendu::placeholder, true},
};

bool est_placeholder(const ImageRGBA& canevas) {
  for (int y = 0; y < canevas.hauteur; ++y)
    for (int x = 0; x < canevas.largeur; ++x)
      if (canevas.pixel(x, y) != COULEUR_PLACEHOLDER) return false;
  return true;
}

bool verdict(const fs::path& chemin, Attendu attendu) {
  const ImageRGBA canevas = prepare_image(chemin, 0.0);
  if (canevas.largeur != BTN_SIZE || canevas.hauteur != BTN_SIZE) return false;
  if (attendu == Attendu::placeholder) return est_placeholder(canevas);
  if (est_placeholder(canevas)) return false;
  if (attendu == Attendu::image) return true;
  const auto placee = image_a_poser(chemin, 0.0);
  return placee && placee->largeur == 1 && placee->pixel(0, 0) == Rgba{255, 0, 0, 255};
}

class ImageHostile : public ::testing::TestWithParam<CasImage> {};

// Every case runs in a child with a watchdog: a picture that blocks the read
// (a FIFO) shows as blocked instead of hanging the suite. Root ignores
// permission bits: as root, permission cases run as the unprivileged account.
TEST_P(ImageHostile, DonneLaRepliPrevue) {
  const CasImage& cas = GetParam();
  const bool baisse = cas.sans_privileges && est_root();
  DossierTemporaire dossier;
  const fs::path chemin = cas.fabrique(dossier);
  if (baisse) donne_a_nobody(dossier.chemin());
  const Issue issue = dans_enfant([&] { return verdict(chemin, cas.attendu); }, baisse);
  EXPECT_EQ(nom_issue(issue), nom_issue(Issue::reussi));
}

INSTANTIATE_TEST_SUITE_P(Fichiers, ImageHostile, ::testing::ValuesIn(CAS_IMAGES),
                         [](const auto& cas) { return std::string(cas.param.nom); });

// Crafted files: each gives its picture or the placeholder within a second
// and 30 MB. The limits are checked in a fresh child, twice as loose for time
// as the target (a loaded machine), as a guard against a hang or a blow-up;
// the figures themselves are printed.
class ImageFabriqueeTest : public ::testing::TestWithParam<ImageFabriquee> {};

long pic_rss_kio() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The most a crafted picture may add to the peak memory: a tiny progressive
// file is allowed 24 MiB of coefficients. AddressSanitizer's red zones and
// quarantine add their own share to what the decoder takes.
#if defined(__SANITIZE_ADDRESS__)
constexpr long CROISSANCE_MAX_KIO = 40 * 1024;
#else
constexpr long CROISSANCE_MAX_KIO = 30 * 1024;
#endif

TEST_P(ImageFabriqueeTest, DonneSaRepliViteEtSansMemoire) {
  const ImageFabriquee& cas = GetParam();
  DossierTemporaire dossier;
  const fs::path chemin = dossier / cas.nom;
  ecrit_fichier(chemin, cas.octets);
  const Issue issue = dans_enfant([&] {
    const long avant = pic_rss_kio();
    const auto debut = std::chrono::steady_clock::now();
    const bool juste = verdict(chemin, cas.attendu);
    const std::chrono::duration<double> duree = std::chrono::steady_clock::now() - debut;
    const long croissance = pic_rss_kio() - avant;
    std::fprintf(stderr, "%s (%zu bytes): %.0f ms, +%ld KiB\n", cas.nom.c_str(), cas.octets.size(),
                 duree.count() * 1000, croissance);
    return juste && duree.count() < 2.0 && croissance < CROISSANCE_MAX_KIO;
  });
  EXPECT_EQ(nom_issue(issue), nom_issue(Issue::reussi));
}

// The other side of the bound on a progressive JPEG's memory: a real photo
// re-saved progressive, 12 megapixels in a file of a few megabytes, shows;
// the same declared size in a few bytes is refused (the table above).
TEST(JpegProgressif, UnePhotoDe12MegapixelsSAffiche) {
  DossierTemporaire dossier;
  const fs::path chemin = dossier / "photo_progressive.jpg";
  const std::string photo = jpeg_progressif_photo(4000, 3000);
  ASSERT_GT(photo.size(), 1u << 20) << "the fixture must weigh what a real photo does";
  ecrit_fichier(chemin, photo);
  EXPECT_EQ(nom_issue(dans_enfant([&] { return verdict(chemin, Attendu::image); })), nom_issue(Issue::reussi));
}

// Crafted files too large for the table, written when the case runs: each
// gives its picture or the placeholder within a second of CPU and 30 MB
// (checked twice as loose, as above). A file of a million tiny records or of
// chunks declaring gigabytes over a sparse file once took half a minute.
class ImageVolumineuseTest : public ::testing::TestWithParam<ImageVolumineuse> {};

double cpu_s() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return s(usage.ru_utime) + s(usage.ru_stime);
}

TEST_P(ImageVolumineuseTest, DonneSaRepliViteEtSansMemoire) {
  const ImageVolumineuse& cas = GetParam();
  DossierTemporaire dossier;
  const fs::path chemin = dossier / cas.nom;
  cas.ecris(chemin);
  const Issue issue = dans_enfant([&] {
    const long avant = pic_rss_kio();
    const double debut = cpu_s();
    const bool juste = verdict(chemin, cas.attendu);
    const double duree = cpu_s() - debut;
    const long croissance = pic_rss_kio() - avant;
    std::fprintf(stderr, "%s (%ju bytes): CPU %.0f ms, +%ld KiB\n", cas.nom.c_str(),
                 static_cast<std::uintmax_t>(fs::file_size(chemin)), duree * 1000, croissance);
    return juste && duree < 2.0 && croissance < 30 * 1024;
  });
  EXPECT_EQ(nom_issue(issue), nom_issue(Issue::reussi));
}

// The largest phone photos re-saved progressive show: 24 megapixels with
// full colour resolution (4:4:4) keep 137 MiB of coefficients, within the
// cap its file allows.
TEST(JpegProgressif, UnePhotoDe24MegapixelsEn444SAffiche) {
  DossierTemporaire dossier;
  const fs::path chemin = dossier / "photo_progressive_444.jpg";
  ecrit_fichier(chemin, jpeg_progressif_photo(6000, 4000, true));
  EXPECT_EQ(nom_issue(dans_enfant([&] { return verdict(chemin, Attendu::image); })), nom_issue(Issue::reussi));
}

// Two progressive photos prepared at once, as an exercise's two buttons are:
// they take their turns and both show.
TEST(JpegProgressif, DeuxPhotosPrepareesALaFoisSAffichent) {
  DossierTemporaire dossier;
  const fs::path a = dossier / "a.jpg", b = dossier / "b.jpg";
  ecrit_fichier(a, jpeg_progressif_photo(4000, 3000));
  ecrit_fichier(b, jpeg_progressif_photo(3000, 4000));
  EXPECT_EQ(nom_issue(dans_enfant([&] {
              bool juste_a = false;
              std::thread autre([&] { juste_a = verdict(a, Attendu::image); });
              const bool juste_b = verdict(b, Attendu::image);
              autre.join();
              return juste_a && juste_b;
            })),
            nom_issue(Issue::reussi));
}

INSTANTIATE_TEST_SUITE_P(Volumineuses, ImageVolumineuseTest, ::testing::ValuesIn(images_volumineuses()),
                         [](const auto& cas) {
                           std::string nom = cas.param.nom;
                           for (char& c : nom)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return nom;
                         });

INSTANTIATE_TEST_SUITE_P(Fabriquees, ImageFabriqueeTest, ::testing::ValuesIn(images_fabriquees()),
                         [](const auto& cas) {
                           std::string nom = cas.param.nom;
                           for (char& c : nom)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return nom;
                         });

}  // namespace
}  // namespace pimola::fiabilite
