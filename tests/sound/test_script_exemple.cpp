// The example sound script shipped in tools/: it hands its one file to the
// first player present that decodes it, in the background, and otherwise does
// nothing quietly. aplay, which plays anything but WAV as raw noise, gets
// only WAV files.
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

// Runs the example script to its end in folder `ici` with only the given
// players on PATH (so a stand-in player names any other command by its full
// path; the script's own helper, dd, is linked in beside them).
Execution execute(const fs::path& lecteurs, std::vector<std::string> arguments,
                  const fs::path& ici = "/") {
  std::string programme = SCRIPT_EXEMPLE.string();
  std::string chemin = "PATH=" + lecteurs.string();
  std::vector<char*> argv{programme.data()};
  for (auto& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  char* envp[] = {chemin.data(), nullptr};
  char *sortie = nullptr, *erreurs = nullptr;
  Execution e;
  const bool lance = g_spawn_sync(ici.c_str(), argv.data(), envp, G_SPAWN_DEFAULT, nullptr, nullptr,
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
  ecrit_script(dossier / nom, "printf '%s %s\\n' \"${0##*/}\" \"$*\" >> \"${0%/*}/../journal\"\n" +
                                  corps_en_plus);
}


// Sounds of either kind: WAV files, an Ogg file, an Ogg file named .wav, and
// a folder named like a sound. Only their first bytes matter to the script.
void fichiers_sons(const fs::path& dossier) {
  using namespace std::string_literals;
  const std::string wav = "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0"s;
  const std::string ogg = "OggS\0\x02\0\0\0\0\0\0\0\0"s;
  ecrit_fichier(dossier / "un son.wav", wav);
  ecrit_fichier(dossier / "CRI.WAV", wav);
  ecrit_fichier(dossier / "-v.wav", wav);
  ecrit_fichier(dossier / "a.ogg", ogg);
  ecrit_fichier(dossier / "ogg.wav", ogg);
  fs::create_directory(dossier / "dossier.ogg");
}

void prepare_lecteurs(const fs::path& dossier, const std::vector<const char*>& noms) {
  fs::create_directory(dossier);
  g_autofree char* dd = g_find_program_in_path("dd");
  ASSERT_NE(dd, nullptr);
  fs::create_symlink(dd, dossier / "dd");
  for (const char* nom : noms) faux_lecteur(dossier, nom);
}

}  // namespace


TEST(ScriptExemple, PlaysWithAPlayerThatDecodesTheFileOrDoesNothing) {
  struct Cas {
    std::vector<const char*> lecteurs;
    std::vector<std::string> arguments;  // "@/" stands for the sounds' folder
    std::string joue;  // the journal line, "@/" likewise; empty when nothing may play
  };
  const std::vector<const char*> tous{"pw-play", "paplay", "play", "aplay"};
  const Cas cas_scripts[] = {
      {tous, {"@/un son.wav"}, "pw-play @/un son.wav"},
      {tous, {"@/a.ogg"}, "pw-play @/a.ogg"},
      {{"paplay", "play", "aplay"}, {"@/a.ogg"}, "paplay @/a.ogg"},
      {{"play", "aplay"}, {"@/a.ogg"}, "play @/a.ogg"},
      {{"play", "aplay"}, {"@/un son.wav"}, "play @/un son.wav"},
      // aplay alone: WAV files only, never an Ogg file whatever its name.
      {{"aplay"}, {"@/un son.wav"}, "aplay @/un son.wav"},
      {{"aplay"}, {"@/CRI.WAV"}, "aplay @/CRI.WAV"},
      {{"aplay"}, {"@/a.ogg"}, ""},
      {{"aplay"}, {"@/ogg.wav"}, ""},
      {{}, {"@/un son.wav"}, ""},
      {{}, {"@/a.ogg"}, ""},
      {{"pw-play"}, {}, ""},
      {{"pw-play"}, {""}, ""},
      {{"pw-play"}, {"@/absent.ogg"}, ""},
      {{"pw-play"}, {"@/dossier.ogg"}, ""},
      {{"pw-play"}, {"-v.wav"}, "pw-play ./-v.wav"},
      {{"aplay"}, {"-v.wav"}, "aplay ./-v.wav"},
  };
  for (const Cas& cas : cas_scripts) {
    DossierTemporaire tmp;
    const std::string sons = (tmp / "sons").string();
    const auto remplace = [&](std::string texte) {
      if (texte.rfind("@/", 0) == 0) texte.replace(0, 1, sons);
      const auto espace = texte.find(" @/");
      if (espace != std::string::npos) texte.replace(espace + 1, 1, sons);
      return texte;
    };
    SCOPED_TRACE(cas.joue.empty() ? "nothing to play" : cas.joue);
    fs::create_directory(tmp / "sons");
    fichiers_sons(tmp / "sons");
    prepare_lecteurs(tmp / "lecteurs", cas.lecteurs);
    std::vector<std::string> arguments;
    for (const auto& a : cas.arguments) arguments.push_back(remplace(a));
    AdopteLesOrphelins adopte;
    const Execution e = execute(tmp / "lecteurs", arguments, tmp / "sons");
    EXPECT_EQ(e.statut, 0);
    EXPECT_EQ(e.sortie + e.erreurs, "");
    ASSERT_TRUE(recolte_tous_les_enfants()) << "a player is still there";
    const std::vector<std::string> attendu =
        cas.joue.empty() ? std::vector<std::string>{} : std::vector<std::string>{remplace(cas.joue)};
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
  fs::create_directory(tmp / "sons");
  fichiers_sons(tmp / "sons");
  AdopteLesOrphelins adopte;
  const Execution e = execute(tmp / "lecteurs", {(tmp / "sons" / "a.ogg").string()});
  EXPECT_EQ(e.statut, 0);
  ASSERT_TRUE(attend_lignes(tmp / "journal", 1));
  EXPECT_FALSE(fs::exists(tmp / "fin"));
  EXPECT_FALSE(enfants().empty()) << "the player should still be playing";
  ecrit_fichier(tmp / "go", "");
  ASSERT_TRUE(recolte_tous_les_enfants());
  EXPECT_EQ(lignes(tmp / "fin"), std::vector<std::string>{"fini"});
}
