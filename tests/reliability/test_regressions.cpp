// What the fuzzers found, each as its smallest case.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "hands/preparation.hpp"
#include "settings/config.hpp"
#include "settings/lecture.hpp"
#include "tests/reliability/outils.hpp"

namespace pimola::fiabilite {
namespace {

namespace fs = std::filesystem;

// Settings files that load but do not survive a save: the game must read
// back, at the next start, the very record it saved.
struct CasRelecture {
  const char* nom;
  std::string texte;
};

std::ostream& operator<<(std::ostream& os, const CasRelecture& cas) { return os << cas.nom; }

std::string liste_de_uns(std::size_t n) {
  std::string texte = "{\"niveau\": 3, \"liste\": [1";
  for (std::size_t i = 1; i < n; ++i) texte += ",1";
  return texte + "]}";
}

std::string imbrique(int profondeur, int valeurs) {
  std::string texte = "{\"niveau\": 3, \"a\": " + std::string(profondeur, '[') + "1";
  for (int i = 1; i < valeurs; ++i) texte += ",1";
  return texte + std::string(profondeur, ']') + "}";
}

std::string liste_de_grands(std::size_t n) {
  std::string texte = "{\"niveau\": 3, \"liste\": [100000000000";
  for (std::size_t i = 1; i < n; ++i) texte += ",100000000000";
  return texte + "]}";
}

const CasRelecture CAS_RELECTURE[] = {
    // 52 kB by hand, 72 kB laid out: read back, it must be taken the same way.
    {"liste_qui_grandit_mise_en_page", liste_de_grands(4000)},
    // Fits the reader's limit as written by hand; written back indented, one
    // value a line, it is more than three times larger.
    {"longue_liste_compacte", liste_de_uns(TAILLE_MAX_FICHIER / 2 - 100)},
    // Under 2 kB by hand; indented, every value of the innermost list is
    // preceded by 400 spaces.
    {"imbrication_profonde", imbrique(200, 300)},
};

class Relecture : public ::testing::TestWithParam<CasRelecture> {};

TEST_P(Relecture, UnRecordSauveSeRelitALIdentique) {
  DossierTemporaire d;
  const auto c = CheminsUtilisateur::depuis_home(d / "home");
  fs::create_directories(c.config_dir);
  ecrit_fichier(c.config_file, GetParam().texte);
  const Reglages lu = charge_config(c);
  ASSERT_EQ(niveau(lu), 3) << "the hand-written file must load";
  sauvegarde_config(lu, c);
  const Reglages relu = charge_config(c);
  EXPECT_EQ(niveau(relu), 3) << "the settings were lost at the next start";
  EXPECT_TRUE(relu == lu) << "the record read back differs from the one saved";
}

INSTANTIATE_TEST_SUITE_P(Reglages, Relecture, ::testing::ValuesIn(CAS_RELECTURE),
                         [](const auto& cas) { return std::string(cas.param.nom); });


long pic_memoire_mo() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// A GIF of 40 bytes may claim a screen of 10000 x 10000: decoded whole, it
// froze the window for seconds and took 800 MB, for a picture that is then
// shrunk to 294 pixels. Up to 100 megapixels it is now shrunk as its rows come
// (one red pixel on a transparent screen: a transparent picture), beyond that
// refused; either way at next to no cost.
TEST(ImageMinusculeGeante, GifDEcranImmenseSeReduitOuDonneLePlaceholderSansMemoire) {
  struct Cas {
    int largeur, hauteur;
    Rgba centre;
  };
  for (const Cas& cas : {Cas{10000, 10000, {0, 0, 0, 0}}, Cas{10001, 10000, COULEUR_PLACEHOLDER}}) {
    SCOPED_TRACE(cas.largeur);
    DossierTemporaire d;
    const std::string gif = gif_images(cas.largeur, cas.hauteur, 1);
    ASSERT_LT(gif.size(), 64u);
    ecrit_fichier(d / "main_gauche.gif", gif);
    const Issue issue = dans_enfant(
        [&] {
          const long avant = pic_memoire_mo();
          const ImageRGBA canevas = prepare_image(d / "main_gauche.gif");
          return canevas.pixel(BTN_SIZE / 2, BTN_SIZE / 2) == cas.centre && pic_memoire_mo() - avant < 30;
        },
        false, 60);
    EXPECT_EQ(nom_issue(issue), nom_issue(Issue::reussi));
  }
}

}  // namespace
}  // namespace pimola::fiabilite
