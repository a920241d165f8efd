// Which sound of a bank is played: the matching entries, the one uniform draw,
// and the banks that play nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/chemins.hpp"
#include "sound/son.hpp"
#include "tests/sound/outils_son.hpp"

using namespace pimola;
using namespace pimola::test;
namespace fs = std::filesystem;

namespace {

// A script that writes down every sound it is handed, and the bank played n times.
class Banque : public ::testing::Test {
protected:
  DossierTemporaire tmp;
  fs::path script = tmp / "notification_son.sh";
  fs::path journal = tmp / "journal";

  void SetUp() override { ecrit_script_journal(script, journal); }

  // Plays the bank n times and gives the sounds the scripts were handed, once
  // every script has ended and been reaped.
  std::vector<std::string> joue(const fs::path& dossier, Hasard& hasard, int n) {
    std::error_code ignore;
    fs::remove(journal, ignore);
    // No more than the cap run at once, or a sound would be skipped.
    for (int i = 0; i < n; ++i) {
      joue_son_aleatoire(dossier, hasard, script);
      if ((i + 1) % static_cast<int>(SCRIPTS_SON_MAX) == 0) {
        EXPECT_TRUE(attend_fin_des_enfants());
      }
    }
    EXPECT_TRUE(attend_fin_des_enfants()) << "a sound script is still there";
    return lignes(journal);
  }
};

void fichiers(const fs::path& dossier, std::initializer_list<const char*> noms) {
  for (const char* nom : noms) ecrit_fichier(dossier / nom, "RIFF");
}

struct CasBanque {
  const char* nom;
  std::function<fs::path(const fs::path& ici)> prepare;  // builds the bank, gives its path
  std::set<std::string> sons;                             // names that may be played
};

const std::vector<CasBanque> CAS_BANQUES = {
    {"two ogg and one wav",
     [](const fs::path& ici) { fichiers(ici / "b", {"a.ogg", "b.ogg", "c.wav"}); return ici / "b"; },
     {"a.ogg", "b.ogg", "c.wav"}},
    {"other formats, other case, other endings",
     [](const fs::path& ici) {
       fichiers(ici / "b", {"a.OGG", "b.mp3", "c.flac", "d.Wav", "e.ogg.bak", "ogg", "fwav"});
       fichiers(ici / "b" / "sous", {"g.ogg"});  // sub-folders are not entered
       return ici / "b";
     },
     {}},
    {"hidden names and entries of any kind",
     [](const fs::path& ici) {
       fichiers(ici / "b", {".ogg", ".cache.wav"});
       fs::create_directory(ici / "b" / "dossier.ogg");
       fs::create_symlink(ici / "absent", ici / "b" / "perdu.wav");
       mkfifo((ici / "b" / "tube.ogg").c_str(), 0600);
       return ici / "b";
     },
     {".ogg", ".cache.wav", "dossier.ogg", "perdu.wav", "tube.ogg"}},
    {"missing bank", [](const fs::path& ici) { return ici / "absente"; }, {}},
    {"bank that is a file",
     [](const fs::path& ici) { fichiers(ici, {"b.ogg"}); return ici / "b.ogg"; }, {}},
    {"link to a bank",
     [](const fs::path& ici) {
       fichiers(ici / "vraie", {"x.wav"});
       fs::create_directory_symlink(ici / "vraie", ici / "lien");
       return ici / "lien";
     },
     {"x.wav"}},
    {"dangling link",
     [](const fs::path& ici) { fs::create_symlink(ici / "absente", ici / "lien"); return ici / "lien"; },
     {}},
    {"named pipe",
     [](const fs::path& ici) { mkfifo((ici / "tube").c_str(), 0600); return ici / "tube"; }, {}},
    {"bank that cannot be listed",
     [](const fs::path& ici) {
       fichiers(ici / "b", {"a.ogg"});
       fs::permissions(ici / "b", fs::perms::none);
       return ici / "b";
     },
     {}},
};

}  // namespace


// Every matching entry can come out, nothing else ever does, and a bank without
// sound draws nothing from the random source.
TEST_F(Banque, PlaysExactlyTheMatchingEntries) {
  for (std::size_t i = 0; i < CAS_BANQUES.size(); ++i) {
    const CasBanque& cas = CAS_BANQUES[i];
    SCOPED_TRACE(cas.nom);
    // Permissions do not stop root from listing a folder.
    if (std::string(cas.nom) == "bank that cannot be listed" && geteuid() == 0) continue;
    const fs::path ici = tmp / ("cas" + std::to_string(i));
    fs::create_directory(ici);
    const fs::path dossier = cas.prepare(ici);

    Hasard hasard(i), temoin(i);
    const auto joues = joue(dossier, hasard, cas.sons.empty() ? 5 : 60);
    std::set<std::string> attendus;
    for (const auto& nom : cas.sons) attendus.insert((dossier / nom).string());
    EXPECT_EQ(std::set<std::string>(joues.begin(), joues.end()), attendus);
    if (cas.sons.empty()) {
      EXPECT_EQ(hasard.entier(0, 1 << 30), temoin.entier(0, 1 << 30)) << "a draw was taken";
    }
    std::error_code ignore;
    fs::permissions(ici / "b", fs::perms::owner_all, ignore);
  }
}


TEST_F(Banque, EachSoundIsChosenAboutAsOften) {
  fichiers(tmp / "b", {"a.ogg", "b.ogg", "c.wav"});
  Hasard hasard(2024);
  std::map<std::string, int> compte;
  for (const auto& son : joue(tmp / "b", hasard, 300)) ++compte[fs::path(son).filename().string()];
  ASSERT_EQ(compte.size(), 3u);
  for (const auto& [nom, n] : compte) {
    EXPECT_GE(n, 70) << nom;
    EXPECT_LE(n, 130) << nom;
  }
}


// The ".ogg" entries come before the ".wav" ones whatever the listing order,
// and a play takes exactly one draw: index 0 of a first draw over two sounds
// is the ".ogg" one, and the random source goes on right after that draw.
TEST_F(Banque, OggBeforeWavAndOneDrawPerPlay) {
  fichiers(tmp / "b", {"a.wav", "z.ogg"});
  std::set<std::string> vus;
  for (std::uint64_t graine = 1; graine <= 12; ++graine) {
    Hasard hasard(graine), temoin(graine);
    const auto joues = joue(tmp / "b", hasard, 1);
    ASSERT_EQ(joues.size(), 1u);
    const char* attendu = temoin.indice(2) == 0 ? "z.ogg" : "a.wav";
    EXPECT_EQ(joues[0], (tmp / "b" / attendu).string()) << "seed " << graine;
    EXPECT_EQ(hasard.entier(0, 1 << 30), temoin.entier(0, 1 << 30)) << "seed " << graine;
    vus.insert(joues[0]);
  }
  EXPECT_EQ(vus.size(), 2u);
}


// Right answers stay silent without a success bank while wrong ones still play,
// and a bank is read anew at every play.
TEST_F(Banque, BanksAreIndependentAndReadAtEveryPlay) {
  const auto lieux = CheminsUtilisateur::depuis_home(tmp / "maison");
  fichiers(lieux.son_non_dir, {"oups.wav"});
  Hasard hasard(5);
  EXPECT_TRUE(joue(lieux.son_oui_dir, hasard, 3).empty());
  EXPECT_EQ(joue(lieux.son_non_dir, hasard, 1),
            std::vector<std::string>{(lieux.son_non_dir / "oups.wav").string()});

  fs::remove(lieux.son_non_dir / "oups.wav");
  fichiers(lieux.son_non_dir, {"bonk.ogg"});
  EXPECT_EQ(joue(lieux.son_non_dir, hasard, 1),
            std::vector<std::string>{(lieux.son_non_dir / "bonk.ogg").string()});
}
