// The example sound script shipped in tools/: it hands its one file to the
// first player present, in the background, and otherwise does nothing quietly.
#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sound/outils_son.hpp"

using namespace pimola::test;
namespace fs = std::filesystem;

namespace {

const fs::path SCRIPT_EXEMPLE = fs::path(PIMOLA_SOURCE_DIR) / "tools" / "notification_son.sh";

struct Execution {
  int statut = -1;
  std::string sortie, erreurs;
};

// Runs the example script to its end with only the given players on PATH
// (so a stand-in player names any other command by its full path).
Execution execute(const fs::path& lecteurs, std::vector<std::string> arguments) {
  std::string programme = SCRIPT_EXEMPLE.string();
  std::string chemin = "PATH=" + lecteurs.string();
  std::vector<char*> argv{programme.data()};
  for (auto& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  char* envp[] = {chemin.data(), nullptr};
  char *sortie = nullptr, *erreurs = nullptr;
  Execution e;
  const bool lance = g_spawn_sync(nullptr, argv.data(), envp, G_SPAWN_DEFAULT, nullptr, nullptr,
                                  &sortie, &erreurs, &e.statut, nullptr);
  EXPECT_TRUE(lance);
  e.sortie = sortie ? sortie : "";
  e.erreurs = erreurs ? erreurs : "";
  g_free(sortie);
  g_free(erreurs);
  return e;
}

// A stand-in player that writes its name and its argument in the journal
// beside its folder; corps_en_plus runs after that.
void faux_lecteur(const fs::path& dossier, const char* nom, const std::string& corps_en_plus = "") {
  ecrit_script(dossier / nom, "printf '%s %s\\n' \"${0##*/}\" \"$1\" >> \"${0%/*}/../journal\"\n" +
                                  corps_en_plus);
}

}  // namespace


TEST(ScriptExemple, PlaysWithTheFirstPlayerPresentOrDoesNothing) {
  struct Cas {
    std::vector<const char*> lecteurs;
    std::vector<std::string> arguments;
    std::string joue;  // the journal line, empty when nothing may play
  };
  const Cas cas_scripts[] = {
      {{"pw-play", "paplay", "aplay"}, {"/sons/un son.wav"}, "pw-play /sons/un son.wav"},
      {{"paplay", "aplay"}, {"/sons/a.ogg"}, "paplay /sons/a.ogg"},
      {{"aplay"}, {"/sons/a.wav"}, "aplay /sons/a.wav"},
      {{}, {"/sons/a.wav"}, ""},
      {{"pw-play"}, {}, ""},
      {{"pw-play"}, {""}, ""},
      {{"pw-play"}, {"-v.wav"}, "pw-play ./-v.wav"},
  };
  for (const Cas& cas : cas_scripts) {
    DossierTemporaire tmp;
    SCOPED_TRACE(cas.joue.empty() ? "nothing to play" : cas.joue);
    fs::create_directory(tmp / "lecteurs");
    for (const char* nom : cas.lecteurs) faux_lecteur(tmp / "lecteurs", nom);
    AdopteLesOrphelins adopte;
    const Execution e = execute(tmp / "lecteurs", cas.arguments);
    EXPECT_EQ(e.statut, 0);
    EXPECT_EQ(e.sortie + e.erreurs, "");
    ASSERT_TRUE(recolte_tous_les_enfants()) << "a player is still there";
    const std::vector<std::string> attendu =
        cas.joue.empty() ? std::vector<std::string>{} : std::vector<std::string>{cas.joue};
    EXPECT_EQ(lignes(tmp / "journal"), attendu);
  }
}


// The script is done, and its output pipes are closed, while the player still
// plays: here the player waits for a signal that only comes after the script
// has returned.
TEST(ScriptExemple, ReturnsWhileThePlayerStillPlays) {
  DossierTemporaire tmp;
  fs::create_directory(tmp / "lecteurs");
  faux_lecteur(tmp / "lecteurs", "pw-play",
               "cd \"${0%/*}/..\"; n=0\n"
               "while [ ! -e go ] && [ $n -lt 600 ]; do /bin/sleep 0.05; n=$((n + 1)); done\n"
               "if [ -e go ]; then echo fini > fin; else echo abandon > fin; fi\n");
  AdopteLesOrphelins adopte;
  const Execution e = execute(tmp / "lecteurs", {"/sons/a.wav"});
  EXPECT_EQ(e.statut, 0);
  ASSERT_TRUE(attend_lignes(tmp / "journal", 1));
  EXPECT_FALSE(fs::exists(tmp / "fin"));
  EXPECT_FALSE(enfants().empty()) << "the player should still be playing";
  ecrit_fichier(tmp / "go", "");
  ASSERT_TRUE(recolte_tous_les_enfants());
  EXPECT_EQ(lignes(tmp / "fin"), std::vector<std::string>{"fini"});
}
