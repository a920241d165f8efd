// A file-size limit (as school kiosks set) and a full disk during the
// first-run copy: the game is never killed, and the default pictures folder
// holds either nothing or the whole set, also after an earlier run was cut.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <thread>

#include "hands/ressources.hpp"
#include "tests/reliability/outils.hpp"

namespace pimola::fiabilite {
namespace {

namespace fs = std::filesystem;

std::set<std::string> noms(const fs::path& dossier) {
  std::set<std::string> resultat;
  std::error_code erreur;
  for (fs::directory_iterator it(dossier, erreur); !erreur && it != fs::directory_iterator(); it.increment(erreur))
    resultat.insert(it->path().filename().string());
  return resultat;
}


// Every picture of the set, whole, and nothing else.
bool jeu_complet(const fs::path& cible, const fs::path& source) {
  if (noms(cible) != noms(source)) return false;
  for (const std::string& nom : noms(source)) {
    if (lit_fichier(cible / nom) != lit_fichier(source / nom)) return false;
  }
  return true;
}


bool rien_ou_tout(const fs::path& cible, const fs::path& source) {
  return (!fs::exists(cible) || jeu_complet(cible, source)) && noms(cible.parent_path()).size() <= 1;
}


// Three pictures; under a 10,000-byte limit on each file the second fails.
fs::path source_de_trois(const DossierTemporaire& d) {
  const fs::path source = d / "mains_defaut";
  ecrit_fichier(source / "a_gauche.png", std::string(6000, 'a'));
  ecrit_fichier(source / "b_droite.png", std::string(12000, 'b'));
  ecrit_fichier(source / "c_gauche_dos.png", std::string(6000, 'c'));
  return source;
}


void limite_taille(rlim_t octets) {
  signal(SIGXFSZ, SIG_IGN);
  rlimit limite{};
  getrlimit(RLIMIT_FSIZE, &limite);
  limite.rlim_cur = octets;
  setrlimit(RLIMIT_FSIZE, &limite);
}


TEST(CopieInitiale, DisquePleinNeLaisseRienPuisToutAuDemarrageSuivant) {
  DossierTemporaire d;
  const fs::path source = source_de_trois(d), cible = d / "kavrel" / "mains";
  const Issue coupee = dans_enfant([&] {
    limite_taille(10000);
    installe_images_defaut(cible, source);
    return !fs::exists(cible) && noms(cible.parent_path()).empty();
  });
  EXPECT_EQ(nom_issue(coupee), nom_issue(Issue::reussi)) << "a cut copy must leave nothing";
  installe_images_defaut(cible, source);
  EXPECT_TRUE(jeu_complet(cible, source));
  EXPECT_EQ(noms(cible.parent_path()), std::set<std::string>{"mains"});
}


// What a kill during the copy leaves (the temporary folder, part-filled) is
// removed and the copy done again; a folder an earlier version filled in place
// and a full disk cut (a picture shorter than installed) is finished.
TEST(CopieInitiale, CopieInterrompueRepriseAuDemarrageSuivant) {
  DossierTemporaire d;
  const fs::path source = source_de_trois(d), cible = d / "kavrel" / "mains";
  ecrit_fichier(cible.parent_path() / "mains.copie-en-cours" / "a_gauche.png", "aaa");
  installe_images_defaut(cible, source);
  EXPECT_TRUE(jeu_complet(cible, source));
  EXPECT_EQ(noms(cible.parent_path()), std::set<std::string>{"mains"});

  fs::remove_all(cible);
  ecrit_fichier(cible / "a_gauche.png", std::string(6000, 'a'));
  ecrit_fichier(cible / "b_droite.png", std::string(4096, 'b'));
  installe_images_defaut(cible, source);
  EXPECT_TRUE(jeu_complet(cible, source));
}


// Whether the running process ignores SIGXFSZ, as its /proc status shows.
bool ignore_sigxfsz(pid_t pid) {
  for (const std::string& ligne : essai::lignes("/proc/" + std::to_string(pid) + "/status")) {
    if (ligne.starts_with("SigIgn:")) return (std::stoull(ligne.substr(7), nullptr, 16) >> (SIGXFSZ - 1)) & 1;
  }
  return false;
}


// The real game, started under `ulimit -f 8` (4 KiB: every default picture is
// larger) in a fresh home, with SIGXFSZ at its default action as a shell
// gives it: the game must come up with its window, not die, and its default
// pictures folder holds nothing or the whole set.
TEST(ProgrammeReel, PremierDemarrageSousLimiteDeTaille) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
  DossierTemporaire d;
  const fs::path home = d / "home";
  fs::create_directories(home);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_DFL);
    sigset_t aucun;
    sigemptyset(&aucun);
    sigprocmask(SIG_SETMASK, &aucun, nullptr);
    rlimit limite{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limite);
    setenv("HOME", home.c_str(), 1);
    // Alone, whatever other game a test of the same session has open.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/pimola-bus", 1);
    execl(PIMOLA_EXE, PIMOLA_EXE, nullptr);
    _exit(127);
  }
  bool fenetre = false;
  int statut = 0;
  for (int i = 0; i < 300 && !fenetre && waitpid(pid, &statut, WNOHANG) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    FILE* liste = popen("xwininfo -root -tree 2>/dev/null | grep -c '(\"pimola\" '", "r");
    int n = 0;
    if (liste && fscanf(liste, "%d", &n) == 1) fenetre = n > 0;
    if (liste) pclose(liste);
  }
  const bool vivant = waitpid(pid, &statut, WNOHANG) == 0;
  const bool ignore = ignore_sigxfsz(pid);
  if (vivant) kill(pid, SIGTERM);
  waitpid(pid, &statut, 0);
  EXPECT_TRUE(vivant) << "the game ended on its own, signal " << (WIFSIGNALED(statut) ? WTERMSIG(statut) : 0);
  EXPECT_TRUE(fenetre) << "no window showed";
  EXPECT_TRUE(ignore) << "the game does not ignore SIGXFSZ: a write past the limit would kill it";
  const fs::path mains = home / ".config" / "kavrel" / "mains";
  EXPECT_TRUE(rien_ou_tout(mains, fs::path(PIMOLA_EXE).parent_path() / "mains_defaut")) << mains;
}

}  // namespace
}  // namespace pimola::fiabilite
