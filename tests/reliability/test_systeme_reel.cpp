// The real game in a room set up by the school: XDG_CONFIG_DIRS points at a
// folder holding the system-wide settings file. A good file starts the game
// without a word; a bad one costs one warning on standard error and nothing
// else: the game shows its window and the user's file stays as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "common/chemins.hpp"
#include "tests/reliability/jeu_reel.hpp"
#include "tests/reliability/outils.hpp"

namespace pimola::fiabilite {
namespace {

namespace fs = std::filesystem;

// The game started with the test's system folders and its standard error
// going to `journal`; the test's own environment and standard error come back.
pid_t lance_avec_systeme(const fs::path& home, const fs::path& systeme, const fs::path& journal) {
  const char* avant = std::getenv("XDG_CONFIG_DIRS");
  const std::string ancien = avant ? avant : "";
  setenv("XDG_CONFIG_DIRS", ("/nonexistent:" + systeme.string()).c_str(), 1);
  const int erreurs = dup(STDERR_FILENO);
  const int fichier = open(journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  dup2(fichier, STDERR_FILENO);
  const pid_t pid = lance_le_jeu(home);
  dup2(erreurs, STDERR_FILENO);
  close(erreurs);
  close(fichier);
  if (avant) setenv("XDG_CONFIG_DIRS", ancien.c_str(), 1);
  else unsetenv("XDG_CONFIG_DIRS");
  return pid;
}


TEST(ProgrammeReel, LeFichierDuSystemeBonOuMauvais) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
  struct Cas {
    const char* nom;
    std::string contenu;
    long avertissements;
  };
  const std::vector<Cas> cas = {
      {"good, locking the mode", R"({"mode": "objets", "niveau": 3, "verrouille": ["mode"]})", 0},
      {"not JSON", "{ \"mode\": ", 1},
      {"not an object", R"(["mode", "objets"])", 1},
      {"members of the wrong type", R"({"mode": 3, "niveau": "trois", "verrouille": "mode"})", 1},
      {"a folder", "", 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    DossierTemporaire d;
    const fs::path home = d / "home", systeme = d / "xdg", journal = d / "stderr.txt";
    const fs::path fichier = systeme / "kavrel" / "pimola.conf";
    if (std::string_view(c.nom) == "a folder") fs::create_directories(fichier);
    else ecrit_fichier(fichier, c.contenu);
    const auto chemins = CheminsUtilisateur::depuis_home(home, {});
    const std::string sien = R"({"mode": "mains", "niveau": 2})";
    ecrit_fichier(chemins.config_file, sien);

    const pid_t pid = lance_avec_systeme(home, systeme, journal);
    ASSERT_GT(pid, 0);
    // The settings are read before the window shows.
    const bool fenetre = attend_la_fenetre(pid).has_value();
    const Fin fin = termine(pid);
    ASSERT_TRUE(fenetre) << "no window showed";
    EXPECT_TRUE(fin.vivant) << "the game ended on its own, signal " << fin.signal;
    const std::vector<std::string> erreurs = essai::lignes(journal);
    EXPECT_EQ(std::count_if(erreurs.begin(), erreurs.end(),
                            [&](const std::string& l) { return l.find(fichier.string()) != std::string::npos; }),
              c.avertissements);
    EXPECT_EQ(lit_fichier(chemins.config_file), sien);
  }
}

}  // namespace
}  // namespace pimola::fiabilite
