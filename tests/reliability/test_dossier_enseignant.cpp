// The teacher's own pictures folder across real starts of the game: she keeps
// the default pictures folder but curates it (her own smaller picture under a
// default's name, one default kept, the others deleted). Every start must
// leave each file byte for byte as it was and add nothing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/chemins.hpp"
#include "tests/reliability/jeu_reel.hpp"
#include "tests/reliability/outils.hpp"

namespace pimola::fiabilite {
namespace {

namespace fs = std::filesystem;

TEST(ProgrammeReel, DossierDeLEnseignantIntactApresDeuxDemarrages) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
  DossierTemporaire d;
  const fs::path home = d / "home", livrees = fs::path(PIMOLA_EXE).parent_path() / "mains_defaut";
  const auto chemins = CheminsUtilisateur::depuis_home(home);
  const std::string sienne = png_uni(6, 6);
  ASSERT_LT(sienne.size(), fs::file_size(livrees / "main_gauche_paume.png"));
  ecrit_fichier(chemins.default_images_dir / "main_gauche_paume.png", sienne);
  fs::copy_file(livrees / "main_droite_dos.png", chemins.default_images_dir / "main_droite_dos.png");
  const auto avant = essai::arbre(chemins.config_dir);

  for (int demarrage = 1; demarrage <= 2; ++demarrage) {
    SCOPED_TRACE(demarrage);
    const pid_t pid = lance_le_jeu(home);
    ASSERT_GT(pid, 0);
    // The window shows once the start has read the settings and the folder.
    const bool fenetre = attend_la_fenetre(pid).has_value();
    const Fin fin = termine(pid);
    ASSERT_TRUE(fenetre) << "no window showed";
    EXPECT_TRUE(fin.vivant) << "the game ended on its own, signal " << fin.signal;
    EXPECT_EQ(essai::arbre(chemins.config_dir), avant);
  }
  EXPECT_EQ(lit_fichier(chemins.default_images_dir / "main_gauche_paume.png"), sienne);
}

}  // namespace
}  // namespace pimola::fiabilite
