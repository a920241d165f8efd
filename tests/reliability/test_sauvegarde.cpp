// Faults while the settings are saved: whatever the disk or the folder does,
// and wherever the process is killed, the settings file on disk is the old
// record or the new one, whole, never truncated or empty.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <thread>

#include "common/hasard.hpp"
#include "settings/config.hpp"
#include "tests/reliability/outils.hpp"

namespace pimola::fiabilite {
namespace {

namespace fs = std::filesystem;

class Sauvegarde : public ::testing::Test {
protected:
  Sauvegarde() : c_(CheminsUtilisateur::depuis_home(d_ / "home")) {
    ancien_ = config_defaut(c_);
    change_niveau(ancien_, 2);
    nouveau_ = config_defaut(c_);
    change_mode_objets(nouveau_, true);
    // Far larger than the old record, so that a cut write cannot pass for it.
    nouveau_.autres["notes"] = std::string(20000, 'n');
  }

  void ecrit_ancien() {
    fs::create_directories(c_.config_dir);
    ecrit_fichier(c_.config_file, ecrit_config(ancien_));
  }

  // Which record the text on disk is, byte for byte: "old", "new" or "other"
  // (a short name, so that a failure does not print 20 kB).
  std::string quel_record(const std::string& sur_disque) const {
    if (sur_disque == ecrit_config(ancien_)) return "old";
    if (sur_disque == ecrit_config(nouveau_)) return "new";
    return "other (" + std::to_string(sur_disque.size()) + " bytes)";
  }

  std::vector<std::string> noms_du_dossier() const {
    std::vector<std::string> noms;
    for (const auto& e : fs::directory_iterator(c_.config_dir)) noms.push_back(e.path().filename());
    return noms;
  }

  // The folder holds the settings file, whole, and no left-over temporary file.
  void attend_seulement(const std::string& record) {
    EXPECT_EQ(quel_record(lit_fichier(c_.config_file)), record);
    EXPECT_EQ(noms_du_dossier(), std::vector<std::string>{"pimola.conf"});
  }

  DossierTemporaire d_;
  CheminsUtilisateur c_;
  Reglages ancien_, nouveau_;
};


TEST_F(Sauvegarde, DossierEnLectureSeuleGardeLAncienFichier) {
  ecrit_ancien();
  const bool baisse = est_root();
  if (baisse) donne_a_nobody(d_.chemin());
  // A locked profile: the folder and the file in it are read-only.
  fs::permissions(c_.config_file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(c_.config_dir, fs::perms::owner_read | fs::perms::owner_exec);
  const Issue issue = dans_enfant([&] {
    sauvegarde_config(nouveau_, c_);
    return true;
  }, baisse);
  EXPECT_EQ(nom_issue(issue), nom_issue(Issue::reussi));
  attend_seulement("old");
}


// RLIMIT_FSIZE cuts every write past the limit, as a full disk would.
TEST_F(Sauvegarde, EcritureCoupeeParLaLimiteDeTailleGardeLAncienFichier) {
  ecrit_ancien();
  const Issue issue = dans_enfant([&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limite{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limite) != 0) return false;
    sauvegarde_config(nouveau_, c_);
    return true;
  });
  EXPECT_EQ(nom_issue(issue), nom_issue(Issue::reussi));
  attend_seulement("old");
}


// A real full disk: a 64 kB memory file system mounted on the folder.
TEST_F(Sauvegarde, DisquePleinGardeLAncienFichier) {
  if (!est_root()) GTEST_SKIP() << "mounting a small file system needs root";
  fs::create_directories(c_.config_dir);
  if (mount("pimola-plein", c_.config_dir.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  ecrit_ancien();
  {
    std::ofstream remplissage(c_.config_dir / "remplissage", std::ios::binary);
    const std::string bloc(4096, 'x');
    while (remplissage.write(bloc.data(), static_cast<std::streamsize>(bloc.size()))) {
    }
  }
  sauvegarde_config(nouveau_, c_);
  const std::string sur_disque = lit_fichier(c_.config_file);
  fs::remove(c_.config_dir / "remplissage");
  const std::vector<std::string> noms = noms_du_dossier();
  umount2(c_.config_dir.c_str(), MNT_DETACH);
  EXPECT_EQ(quel_record(sur_disque), "old");
  EXPECT_EQ(noms, std::vector<std::string>{"pimola.conf"});
}


TEST_F(Sauvegarde, UnFichierALaPlaceDuDossierResteIntact) {
  fs::create_directories(c_.config_dir.parent_path());
  ecrit_fichier(c_.config_dir, "ceci n'est pas un dossier");
  sauvegarde_config(nouveau_, c_);
  EXPECT_EQ(lit_fichier(c_.config_dir), "ceci n'est pas un dossier");
}


TEST_F(Sauvegarde, UnDossierALaPlaceDuFichierResteIntact) {
  fs::create_directories(c_.config_file / "dedans");
  sauvegarde_config(nouveau_, c_);
  EXPECT_TRUE(fs::is_directory(c_.config_file / "dedans"));
  std::size_t entrees = 0;
  for (auto it = fs::directory_iterator(c_.config_dir); it != fs::directory_iterator(); ++it) ++entrees;
  EXPECT_EQ(entrees, 1u) << "a temporary file was left behind";
}


// A child saves the two records in turn, without end; it is killed at a
// random moment, a few hundred times. After every kill the file must be one
// record or the other, byte for byte.
TEST_F(Sauvegarde, TueALaMoitieDeLEcritureLaisseUnFichierEntier) {
  constexpr int NB_MORTS = 300;
  ecrit_ancien();
  const std::string textes[] = {ecrit_config(ancien_), ecrit_config(nouveau_)};
  Hasard hasard(2024);
  int entiers = 0, nouveaux = 0;
  for (int i = 0; i < NB_MORTS; ++i) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int n = 0;; ++n) sauvegarde_config(n % 2 ? ancien_ : nouveau_, c_);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(hasard.entier(0, 20000)));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    const std::string sur_disque = lit_fichier(c_.config_file);
    entiers += sur_disque == textes[0] || sur_disque == textes[1];
    nouveaux += sur_disque == textes[1];
  }
  EXPECT_EQ(entiers, NB_MORTS);
  // Both records were seen on disk: the kills did land during the saving.
  EXPECT_GT(nouveaux, 0);
  EXPECT_LT(nouveaux, NB_MORTS);
}

}  // namespace
}  // namespace pimola::fiabilite
