#include "sound/son.hpp"

#include <glib.h>
#include <spawn.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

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


// The script's exit status means nothing to the game; the watch only reaps the
// finished child so that no zombie stays behind.
void on_script_fini(GPid pid, gint /*statut*/, gpointer /*donnees*/) noexcept {
  g_spawn_close_pid(pid);
}


// The game's files, sockets and pipes are none of the script's business: the
// child keeps the standard three descriptors only.
class ActionsDuFils {
public:
  ActionsDuFils()
      : initialise_(posix_spawn_file_actions_init(&actions_) == 0),
        pret_(initialise_ && posix_spawn_file_actions_addclosefrom_np(&actions_, 3) == 0) {}
  ~ActionsDuFils() {
    if (initialise_) posix_spawn_file_actions_destroy(&actions_);
  }
  ActionsDuFils(const ActionsDuFils&) = delete;
  ActionsDuFils& operator=(const ActionsDuFils&) = delete;

  bool pret() const { return pret_; }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
  posix_spawn_file_actions_t actions_{};
  bool initialise_ = false;
  bool pret_ = false;
};


// Starts the script by its path with the sound as its only argument: no shell,
// standard streams, environment and working folder inherited, no other
// descriptor. A script that cannot be started (not executable, not a program)
// plays nothing and says nothing; unlike the usual exec fallbacks, a file that
// is not a program is not handed to a shell either.
void lance_script(const fs::path& script, const fs::path& son) {
  std::string programme = script.string();
  std::string argument = son.string();
  char* argv[] = {programme.data(), argument.data(), nullptr};
  const ActionsDuFils actions;
  pid_t pid = 0;
  if (!actions.pret()) return;
  if (posix_spawn(&pid, programme.c_str(), actions.get(), nullptr, argv, environ) == 0)
    g_child_watch_add(pid, on_script_fini, nullptr);
}


void joue_son(const fs::path& dossier, Hasard& hasard, const fs::path& script) {
  std::error_code erreur;
  // Both tests follow links: a dangling link is no script, a link to a folder
  // is a bank.
  if (!fs::exists(script, erreur) || !fs::is_directory(dossier, erreur)) return;
  const std::vector<fs::path> sons = sons_de_la_banque(dossier);
  if (sons.empty()) return;
  lance_script(script, dossier / sons[hasard.indice(sons.size())]);
}

}  // namespace


void joue_fichier(const fs::path& fichier, const fs::path& script) {
  try {
    std::error_code erreur;
    if (fs::exists(script, erreur)) lance_script(script, fichier);
  } catch (...) {
  }
}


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
