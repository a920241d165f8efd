#include "sound/son.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "sound/enfants_suivis.hpp"
#include "sound/lancement.hpp"

namespace pimola {

namespace {

namespace fs = std::filesystem;

bool finit_par(std::string_view nom, std::string_view suffixe) {
  return nom.size() >= suffixe.size() && nom.substr(nom.size() - suffixe.size()) == suffixe;
}


// The bank's sounds: its own entries named "*.ogg", then those named "*.wav",
// each group in listing order. Names are matched as they are (".OGG" is not a
// sound, ".ogg" alone is), and the kind of entry is not looked at. A listing
// that fails part way gives no sound rather than a part of the bank.
std::vector<fs::path> sons_de_la_banque(const fs::path& dossier) {
  std::vector<fs::path> ogg, wav;
  std::error_code erreur;
  fs::directory_iterator entree(dossier, erreur);
  for (; !erreur && entree != fs::directory_iterator(); entree.increment(erreur)) {
    const std::string nom = entree->path().filename().string();
    if (finit_par(nom, ".ogg")) ogg.push_back(entree->path().filename());
    else if (finit_par(nom, ".wav")) wav.push_back(entree->path().filename());
  }
  if (erreur) return {};
  ogg.insert(ogg.end(), wav.begin(), wav.end());
  return ogg;
}


// How often the scripts still running are looked at.
constexpr guint PERIODE_RECOLTE_MS = 200;


// A script that ended is reaped; its exit status means nothing to the game.
bool script_fini(pid_t pid) {
  int statut = 0;
  const pid_t fini = waitpid(pid, &statut, WNOHANG);
  return fini == pid || (fini < 0 && errno == ECHILD);
}


EnfantsSuivis& scripts_en_cours() {
  // Never destroyed: scripts may run until the program's end.
  static auto* scripts = new EnfantsSuivis("sound scripts: on_minuteur", script_fini, PERIODE_RECOLTE_MS);
  return *scripts;
}


// Starts the script on the sound in the game's own process group, unless
// the cap is reached.
void lance_son(const fs::path& script, const fs::path& son) {
  if (!scripts_en_cours().place_libre()) return;
  if (const auto pid = lance_script(script, son, Groupe::celui_du_jeu)) scripts_en_cours().ajoute(*pid);
}


void joue_son(const fs::path& dossier, Hasard& hasard, const fs::path& script) {
  std::error_code erreur;
  // Both tests follow links: a dangling link is no script, a link to a folder
  // is a bank.
  if (!fs::exists(script, erreur) || !fs::is_directory(dossier, erreur)) return;
  const std::vector<fs::path> sons = sons_de_la_banque(dossier);
  if (sons.empty()) return;
  lance_son(script, dossier / sons[hasard.indice(sons.size())]);
}

}  // namespace


void joue_son_aleatoire(const fs::path& dossier, Hasard& hasard) {
  joue_son_aleatoire(dossier, hasard, SON_SCRIPT);
}


void joue_son_aleatoire(const fs::path& dossier, Hasard& hasard, const fs::path& script) {
  // A sound is never worth stopping the game for, not even when memory runs out.
  try {
    joue_son(dossier, hasard, script);
  } catch (...) {
  }
}

}  // namespace pimola
