// How the sound script is started: by its path, with one argument and what a
// child inherits, never waited for, reaped once finished; and the scripts that
// cannot be started, which play nothing and say nothing.
#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "sound/son.hpp"
#include "tests/sound/outils_son.hpp"

using namespace pimola;
using namespace pimola::test;
namespace fs = std::filesystem;

namespace {

// A bank holding one sound whose name a shell would not leave alone.
const std::string NOM_PIEGE = "un son; $(touch PIEGE1) `touch PIEGE2` && touch PIEGE3 'q\" *.ogg";

std::string cible_du_descripteur(int descripteur) {
  std::error_code erreur;
  return fs::read_symlink("/proc/self/fd/" + std::to_string(descripteur), erreur).string();
}


// The script's report, one "key=value" line each, the descriptors as "fd=N target".
std::multimap<std::string, std::string> rapport(const fs::path& fichier) {
  std::multimap<std::string, std::string> valeurs;
  for (const auto& ligne : lignes(fichier)) {
    const auto egal = ligne.find('=');
    if (egal != std::string::npos) valeurs.emplace(ligne.substr(0, egal), ligne.substr(egal + 1));
  }
  return valeurs;
}

std::string valeur(const std::multimap<std::string, std::string>& r, const std::string& cle) {
  const auto trouve = r.find(cle);
  return trouve == r.end() ? "<absent>" : trouve->second;
}

}  // namespace


// The script sees one argument, the bank's path joined with the name, exactly
// as it is; it runs with the game's environment, working folder and standard
// streams, and without any other descriptor the game holds open.
TEST(LancementDuScript, TheScriptGetsOneIntactArgumentAndOnlyWhatAChildInherits) {
  DossierTemporaire tmp;
  const fs::path banque = tmp / "banque de sons";
  ecrit_fichier(banque / NOM_PIEGE, "RIFF");
  const fs::path script = tmp / "script du son.sh";
  ecrit_script(script,
               // The descriptors are read before the report's own file is opened.
               "fds=$(for f in /proc/$$/fd/*; do printf 'fd=%s %s\\n' \"${f##*/}\" \"$(readlink \"$f\")\"; done)\n"
               "{ printf 'nombre=%s\\n' \"$#\"; printf 'programme=%s\\n' \"$0\";\n"
               "  printf 'argument=%s\\n' \"$1\"; printf 'dossier=%s\\n' \"$(pwd -P)\";\n"
               "  printf 'marque=%s\\n' \"$PIMOLA_MARQUE_TEST\"; printf '%s\\n' \"$fds\";\n"
               "} > \"$(dirname \"$0\")/vu.tmp\" && mv \"$(dirname \"$0\")/vu.tmp\" \"$(dirname \"$0\")/vu\"\n");
  fs::create_directory(tmp / "ici");
  ecrit_fichier(tmp / "entree_temoin", "");

  const int temoin = open((tmp / "descripteur_temoin").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(temoin, 0);
  ASSERT_EQ(fcntl(temoin, F_GETFD) & FD_CLOEXEC, 0) << "the witness must be inheritable";
  ASSERT_EQ(setenv("PIMOLA_MARQUE_TEST", "valeur témoin", 1), 0);
  std::string sortie, erreur;
  {
    DossierCourant courant(tmp / "ici");
    Redirection entree(0, tmp / "entree_temoin");
    sortie = cible_du_descripteur(1);
    erreur = cible_du_descripteur(2);
    Hasard hasard(1);
    joue_son_aleatoire(banque, hasard, script);
    EXPECT_TRUE(attend_fin_des_enfants());
  }
  unsetenv("PIMOLA_MARQUE_TEST");
  close(temoin);

  const auto vu = rapport(tmp / "vu");
  EXPECT_EQ(valeur(vu, "nombre"), "1");
  EXPECT_EQ(valeur(vu, "programme"), script.string());
  EXPECT_EQ(valeur(vu, "argument"), (banque / NOM_PIEGE).string());
  EXPECT_EQ(valeur(vu, "dossier"), fs::canonical(tmp / "ici").string());
  EXPECT_EQ(valeur(vu, "marque"), "valeur témoin");
  std::map<std::string, std::string> descripteurs;
  for (auto [d, f] = vu.equal_range("fd"); d != f; ++d) {
    const auto espace = d->second.find(' ');
    descripteurs[d->second.substr(0, espace)] = d->second.substr(espace + 1);
  }
  EXPECT_EQ(descripteurs["0"], fs::canonical(tmp / "entree_temoin").string());
  EXPECT_EQ(descripteurs["1"], sortie);
  EXPECT_EQ(descripteurs["2"], erreur);
  for (const auto& [numero, cible] : descripteurs)
    EXPECT_EQ(cible.find("descripteur_temoin"), std::string::npos) << "fd " << numero;
  for (const char* piege : {"PIEGE1", "PIEGE2", "PIEGE3"}) {
    EXPECT_FALSE(fs::exists(tmp / "ici" / piege)) << piege;
    EXPECT_FALSE(fs::exists(tmp / piege)) << piege;
  }
}


// A finished script does not stay behind as a zombie once the main loop has run.
TEST(LancementDuScript, FinishedScriptsAreReaped) {
  DossierTemporaire tmp;
  ecrit_fichier(tmp / "b" / "a.wav", "RIFF");
  ecrit_script(tmp / "script", "exit 3\n");
  Hasard hasard(3);
  for (int i = 0; i < 4; ++i) joue_son_aleatoire(tmp / "b", hasard, tmp / "script");
  EXPECT_TRUE(attend_fin_des_enfants());
  for (const Enfant& e : enfants()) ADD_FAILURE() << "child " << e.pid << " in state " << e.etat;
}


// The call returns while the script still runs, and a second sound does not
// stop the first: here each script waits for a signal that only comes once
// both calls have returned, then both finish.
TEST(LancementDuScript, NeverWaitsForTheScriptNorStopsAnEarlierOne) {
  DossierTemporaire tmp;
  ecrit_fichier(tmp / "b" / "a.wav", "RIFF");
  const fs::path script = tmp / "script";
  ecrit_script(script,
               "cd \"$(dirname \"$0\")\"; echo \"$1\" >> debut\n"
               "n=0; while [ ! -e go ] && [ $n -lt 600 ]; do sleep 0.05; n=$((n + 1)); done\n"
               "[ -e go ] && echo \"$1\" >> fin\n");
  Hasard hasard(4);
  joue_son_aleatoire(tmp / "b", hasard, script);
  joue_son_aleatoire(tmp / "b", hasard, script);
  ASSERT_TRUE(attend_lignes(tmp / "debut", 2));
  EXPECT_TRUE(lignes(tmp / "fin").empty());
  ecrit_fichier(tmp / "go", "");
  EXPECT_TRUE(attend_fin_des_enfants());
  EXPECT_EQ(lignes(tmp / "fin").size(), 2u);
}


// Scripts that are not there or cannot be started: the call returns as usual,
// nothing runs, nothing is left behind and nothing is printed; a file that is
// not a program is not run through a shell either. Only a script that is there
// gets as far as the draw: existence is the one test made first.
TEST(LancementDuScript, AScriptThatCannotStartPlaysNothingQuietly) {
  struct Cas {
    const char* nom;
    void (*prepare)(const fs::path& script, const fs::path& journal);
    bool tire;  // whether the bank was listed and a sound drawn
  };
  const Cas cas_scripts[] = {
      {"missing", [](const fs::path&, const fs::path&) {}, false},
      {"dangling link",
       [](const fs::path& script, const fs::path&) { fs::create_symlink("absent.sh", script); },
       false},
      {"not executable",
       [](const fs::path& script, const fs::path& journal) {
         ecrit_script_journal(script, journal);
         fs::permissions(script, fs::perms(0644));
       },
       true},
      {"a folder", [](const fs::path& script, const fs::path&) { fs::create_directory(script); },
       true},
      {"not a program",
       [](const fs::path& script, const fs::path&) {
         ecrit_fichier(script, "\x7f\x01 ( pas un programme\n\xff;\n");
         fs::permissions(script, fs::perms(0755));
       },
       true},
      {"commands without a #! line",
       [](const fs::path& script, const fs::path& journal) {
         ecrit_script_journal(script, journal);
         const std::string texte = lit_fichier(script);
         ecrit_fichier(script, texte.substr(texte.find('\n') + 1));
       },
       true},
  };
  for (const Cas& cas : cas_scripts) {
    SCOPED_TRACE(cas.nom);
    DossierTemporaire tmp;
    ecrit_fichier(tmp / "b" / "a.ogg", "OggS");
    cas.prepare(tmp / "notification_son.sh", tmp / "journal");
    {
      Redirection erreur(2, tmp / "stderr");
      Hasard hasard(6), temoin(6);
      joue_son_aleatoire(tmp / "b", hasard, tmp / "notification_son.sh");
      if (cas.tire) temoin.indice(1);
      EXPECT_EQ(hasard.entier(0, 1 << 30), temoin.entier(0, 1 << 30));
      EXPECT_TRUE(enfants().empty());
      EXPECT_TRUE(attend_fin_des_enfants());
    }
    EXPECT_FALSE(fs::exists(tmp / "journal"));
    EXPECT_EQ(lit_fichier(tmp / "stderr"), "");
  }
}


namespace {

std::size_t descripteurs_ouverts() {
  std::size_t n = 0;
  for (const auto& entree : fs::directory_iterator("/proc/self/fd")) n += entree.path().empty() ? 0 : 1;
  return n;
}

}  // namespace


// Hung scripts hold no descriptor of the game's, and no more than the cap
// run at once: a sound asked for beyond it is skipped. Once they end, they
// are reaped and sounds start again.
TEST(LancementDuScript, HungScriptsAreCappedAndHoldNoDescriptor) {
  DossierTemporaire tmp;
  ecrit_fichier(tmp / "b" / "a.wav", "RIFF");
  const fs::path script = tmp / "script";
  ecrit_script(script,
               "cd \"$(dirname \"$0\")\"; echo \"$1\" >> debut\n"
               "n=0; while [ ! -e go ] && [ $n -lt 1200 ]; do sleep 0.05; n=$((n + 1)); done\n");
  Hasard hasard(5);
  g_main_context_default();  // the main loop's own wake-up descriptor, made once
  const std::size_t avant = descripteurs_ouverts();
  for (std::size_t i = 0; i < 3 * SCRIPTS_SON_MAX; ++i) joue_son_aleatoire(tmp / "b", hasard, script);
  ASSERT_TRUE(attend_lignes(tmp / "debut", SCRIPTS_SON_MAX));
  EXPECT_EQ(enfants().size(), SCRIPTS_SON_MAX);
  EXPECT_EQ(descripteurs_ouverts(), avant) << "a descriptor kept per running script";

  ecrit_fichier(tmp / "go", "");
  EXPECT_TRUE(attend_fin_des_enfants());
  EXPECT_EQ(lignes(tmp / "debut").size(), SCRIPTS_SON_MAX);
  fs::remove(tmp / "go");
  joue_son_aleatoire(tmp / "b", hasard, script);
  EXPECT_TRUE(attend_lignes(tmp / "debut", SCRIPTS_SON_MAX + 1)) << "a free place starts a sound again";
  ecrit_fichier(tmp / "go", "");
  EXPECT_TRUE(attend_fin_des_enfants());
}
