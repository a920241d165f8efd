// A file-size limit (as school kiosks set) and a full disk during the
// first-run copy: the game is never killed, and the default pictures folder
// holds either nothing or the whole set, also after an earlier copy was killed;
// a save past the limit leaves the settings file whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "hands/images_defaut.hpp"
#include "settings/config.hpp"
#include "tests/reliability/jeu_reel.hpp"
#include "tests/reliability/outils.hpp"

namespace pimola::fiabilite {
namespace {

namespace fs = std::filesystem;

using essai::noms;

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


// A copy killed half-way (here by SIGXFSZ at its default action, in the
// middle of the second picture) leaves its own folder beside the pictures
// folder and nothing under the folder's name; a later start removes that
// leftover and copies the whole set.
TEST(CopieInitiale, CopieTueeRetireeEtRefaiteAuDemarrageSuivant) {
  DossierTemporaire d;
  const fs::path source = source_de_trois(d), cible = d / "kavrel" / "mains";
  const Issue tuee = dans_enfant([&] {
    limite_taille(10000);
    signal(SIGXFSZ, SIG_DFL);
    installe_images_defaut(cible, source);
    return false;
  });
  ASSERT_EQ(nom_issue(tuee), nom_issue(Issue::crash)) << "the copy was meant to be killed";
  const std::set<std::string> restes = noms(cible.parent_path());
  ASSERT_EQ(restes.size(), 1u);
  EXPECT_TRUE(restes.begin()->starts_with(".mains.pimola-")) << *restes.begin();
  EXPECT_FALSE(fs::exists(cible));

  // A later start: the leftover has not changed for a minute.
  const timespec il_y_a_deux_minutes[2] = {{time(nullptr) - 120, 0}, {time(nullptr) - 120, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (cible.parent_path() / *restes.begin()).c_str(), il_y_a_deux_minutes, 0), 0);

  installe_images_defaut(cible, source);
  EXPECT_TRUE(jeu_complet(cible, source));
  EXPECT_EQ(noms(cible.parent_path()), std::set<std::string>{"mains"});
}


// The real game, started under `ulimit -f 8` (4 KiB: every default picture is
// larger) in a fresh home: the game must come up with its window, not die,
// and its default pictures folder holds nothing or the whole set.
TEST(ProgrammeReel, PremierDemarrageSousLimiteDeTaille) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
  DossierTemporaire d;
  const fs::path home = d / "home";
  fs::create_directories(home);
  const pid_t pid = lance_le_jeu(home, 4096);
  ASSERT_GT(pid, 0);
  const bool fenetre = attend_la_fenetre(pid).has_value();
  const Fin fin = termine(pid);
  EXPECT_TRUE(fin.vivant) << "the game ended on its own, signal " << fin.signal;
  EXPECT_TRUE(fenetre) << "no window showed";
  EXPECT_TRUE(fin.ignore_sigxfsz) << "the game does not ignore SIGXFSZ: a write past the limit would kill it";
  const fs::path mains = home / ".config" / "kavrel" / "mains";
  EXPECT_TRUE(rien_ou_tout(mains, fs::path(PIMOLA_EXE).parent_path() / "mains_defaut")) << mains;
}


// The settings folder as its watch tells it: what was made there, and what
// lies there now.
struct Dossier {
  std::vector<std::string> crees;
  std::set<std::string> presents;

  void lit(const inotify_event& e) {
    if (e.len == 0) return;
    const std::string nom = e.name;
    if (e.mask & (IN_CREATE | IN_MOVED_TO)) {
      crees.push_back(nom);
      presents.insert(nom);
    }
    if (e.mask & (IN_DELETE | IN_MOVED_FROM)) presents.erase(nom);
  }
};


// Reads the watch's events until `fait` holds or the deadline passes; the
// events wake it, no clock does.
template <typename Condition>
bool attend_dossier(int veille, Dossier& dossier, std::chrono::seconds delai, Condition fait) {
  const auto limite = std::chrono::steady_clock::now() + delai;
  alignas(inotify_event) char tampon[16384];
  while (!fait(dossier)) {
    const auto reste = std::chrono::ceil<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
    pollfd attente{veille, POLLIN, 0};
    if (reste.count() <= 0 || poll(&attente, 1, static_cast<int>(reste.count())) == 0) return false;
    for (ssize_t n; (n = read(veille, tampon, sizeof tampon)) > 0;) {
      for (ssize_t i = 0; i < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(tampon + i);
        dossier.lit(*e);
        i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
  }
  return true;
}


// A settings change in the real game (the random position switched off
// through the window's action, as the menu's switch does), under an 8 KiB
// file-size limit with a settings file of 5 KB whose record laid out takes
// 17 KB: the save fails past the limit, and the game must live on, the file
// stay the old one whole (or be the new one whole), and no temporary file be
// left. The game has a session bus of its own, where its window's actions
// are reached without any keyboard focus to share with other tests.
TEST(ProgrammeReel, SauvegardeSousLimiteDeTaille) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
  DossierTemporaire d;
  const fs::path home = d / "home";
  const auto chemins = CheminsUtilisateur::depuis_home(home);
  std::string liste = "[0";
  for (int i = 1; i < 2500; ++i) liste += ",0";
  const std::string ancien = "{\"position_aleatoire\":true,\"niveau\":2,\"liste\":" + liste + "]}";
  ecrit_fichier(chemins.config_file, ancien);
  ASSERT_LT(ancien.size(), 8192u);
  const BusPrive bus;
  ASSERT_TRUE(bus.adresse()) << "no session bus of the test's own started";
  const int veille = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(inotify_add_watch(veille, chemins.config_dir.c_str(), IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM),
            0);
  Dossier dossier{{}, noms(chemins.config_dir)};

  const pid_t pid = lance_le_jeu(home, 8192, *bus.adresse());
  ASSERT_GT(pid, 0);
  const std::optional<unsigned long> fenetre = attend_la_fenetre(pid);
  const auto sauve = [](const Dossier& vu) {
    return std::any_of(vu.crees.begin(), vu.crees.end(),
                       [](const std::string& nom) { return nom.starts_with("pimola.conf."); });
  };
  const bool change = fenetre && bus.change_etat("random-position", false);
  // A temporary file written, then gone: renamed over the file or removed
  // after the failed write.
  attend_dossier(veille, dossier, std::chrono::seconds(30), [&](const Dossier& vu) {
    return !change || (sauve(vu) && vu.presents == std::set<std::string>{"pimola.conf"});
  });
  close(veille);
  const Fin fin = termine(pid);

  ASSERT_TRUE(fenetre) << "no window showed";
  EXPECT_TRUE(change) << "the game's action could not be reached on its bus";
  EXPECT_TRUE(fin.vivant) << "the game ended on its own, signal " << fin.signal;
  EXPECT_TRUE(fin.ignore_sigxfsz);
  EXPECT_TRUE(sauve(dossier)) << "the change was not saved: no temporary file was written";
  const std::string texte = lit_fichier(chemins.config_file);
  if (texte != ancien) {
    // The new record, whole: the list kept.
    const auto nouveau = Json::parse(texte, nullptr, false);
    ASSERT_FALSE(nouveau.is_discarded()) << "the file is cut: " << texte.size() << " bytes";
    EXPECT_EQ(nouveau["liste"].size(), 2500u);
  }
  EXPECT_EQ(noms(chemins.config_dir), std::set<std::string>{"pimola.conf"}) << "a temporary file was left";
}

}  // namespace
}  // namespace pimola::fiabilite
