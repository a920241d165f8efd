// Resources beside the program: found by name in the candidate folders, and
// beside the real executable when the program is started through a link.
#include <glib.h>
#include <gtest/gtest.h>

#include "common/glib_ptr.hpp"
#include "common/ressources.hpp"
#include "tests/outils/dossier_temporaire.hpp"
#include "tests/outils/fichiers.hpp"

using namespace pimola;
using essai::DossierTemporaire;
namespace fs = std::filesystem;

TEST(CheminRessource, TakesTheFirstCandidateWhereTheNameExists) {
  DossierTemporaire racine;
  for (const char* d : {"a", "b", "c"}) fs::create_directory(racine / d);
  essai::ecrit_fichier(racine / "b" / "logo.png", "b");
  essai::ecrit_fichier(racine / "c" / "logo.png", "c");
  fs::create_symlink(racine / "absent", racine / "a" / "casse.png");
  essai::ecrit_fichier(racine / "b" / "casse.png", "b");
  fs::create_directory(racine / "c" / "mains_defaut");
  fs::create_symlink(racine / "c" / "logo.png", racine / "a" / "lien.png");

  struct Cas {
    const char* nom;
    std::optional<fs::path> attendu;
  };
  const std::vector<fs::path> candidats{racine / "a", racine / "b", racine / "c"};
  const Cas cas[] = {
      {"logo.png", racine / "b" / "logo.png"},
      {"casse.png", racine / "b" / "casse.png"},  // a dangling link does not exist
      {"mains_defaut", racine / "c" / "mains_defaut"},  // the kind is not tested
      {"lien.png", racine / "a" / "lien.png"},          // found, not resolved
      {"rien.png", std::nullopt},
  };
  for (const auto& c : cas) EXPECT_EQ(chemin_ressource(c.nom, candidats), c.attendu) << c.nom;
  EXPECT_EQ(chemin_ressource("logo.png", {}), std::nullopt);
}

// The helper program prints chemin_ressource("x"). Copied into one folder and
// started through a link from another, both holding an "x", it must find the
// one beside its real file.
TEST(CheminRessource, FindsResourcesBesideTheRealExecutableWhenStartedThroughALink) {
  DossierTemporaire racine;
  const fs::path reel = racine / "installe", ailleurs = racine / "bureau";
  fs::create_directory(reel);
  fs::create_directory(ailleurs);
  fs::copy_file(PIMOLA_AIDE_CHEMIN_RESSOURCE, reel / "aide");
  fs::permissions(reel / "aide", fs::perms(0755));
  essai::ecrit_fichier(reel / "x", "");
  essai::ecrit_fichier(ailleurs / "x", "");
  fs::create_symlink(reel / "aide", ailleurs / "raccourci");

  const auto lance = [](const fs::path& programme) {
    gchar* sortie = nullptr;
    gint statut = -1;
    char* argv[] = {const_cast<char*>(programme.c_str()), nullptr};
    EXPECT_TRUE(g_spawn_sync(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &sortie,
                             nullptr, &statut, nullptr));
    GCharPtr garde(sortie);
    EXPECT_EQ(statut, 0);
    return std::string(sortie ? sortie : "");
  };
  EXPECT_EQ(lance(ailleurs / "raccourci"), (reel / "x").native());
  fs::remove(reel / "x");
  EXPECT_EQ(lance(ailleurs / "raccourci"), "-");
}
