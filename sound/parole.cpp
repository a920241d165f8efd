#include "sound/parole.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "common/descripteur.hpp"
#include "sound/enfants_suivis.hpp"
#include "sound/lancement.hpp"
#include "sound/son.hpp"

namespace pimola {

namespace {

namespace fs = std::filesystem;

// The state and the group of a process as /proc/<pid>/stat gives them; the
// name, in parentheses, may hold anything, so the fields are read after the
// last parenthesis.
bool etat_et_groupe(const char* pid, char& etat, long& groupe) {
  const std::string chemin = std::string("/proc/") + pid + "/stat";
  const Descripteur f(::open(chemin.c_str(), O_RDONLY | O_CLOEXEC));
  char texte[512];
  const ssize_t lu = f.get() < 0 ? -1 : ::read(f.get(), texte, sizeof texte - 1);
  if (lu <= 0) return false;
  texte[lu] = '\0';
  const char* fin_du_nom = std::strrchr(texte, ')');
  long parent = 0;
  return fin_du_nom && std::sscanf(fin_du_nom + 1, " %c %ld %ld", &etat, &parent, &groupe) == 3;
}


// Whether a process of the group is still running: a zombie plays nothing.
bool groupe_actif(pid_t groupe) {
  DIR* proc = ::opendir("/proc");
  if (!proc) return false;
  bool actif = false;
  for (const dirent* entree = nullptr; !actif && (entree = ::readdir(proc));) {
    if (entree->d_name[0] < '1' || entree->d_name[0] > '9') continue;
    char etat = 0;
    long son_groupe = 0;
    actif = etat_et_groupe(entree->d_name, etat, son_groupe) && son_groupe == groupe &&
            etat != 'Z' && etat != 'X';
  }
  ::closedir(proc);
  return actif;
}


// How often the groups still followed are looked at.
constexpr guint PERIODE_RECOLTE_MS = 100;


// The groups the voice started and that may still run are followed by their
// leader's pid. A leader is reaped only once nothing of its group runs:
// until then its pid, and with it the group's number, cannot be given to
// another process, so a signal to the group reaches the voice's processes and
// no other. A script commonly leaves its player in the background and exits
// at once: the group then outlives its leader. The leader is looked at
// without being reaped; a leader that someone else reaped is no longer ours
// to signal.
bool groupe_fini(pid_t groupe) {
  siginfo_t info{};
  if (::waitid(P_PID, static_cast<id_t>(groupe), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return errno == ECHILD;
  if (info.si_pid == 0 || groupe_actif(groupe)) return false;
  ::waitpid(groupe, nullptr, WNOHANG);
  return true;
}


EnfantsSuivis& groupes_suivis() {
  // Never destroyed: groups may outlive any voice and are reaped until the end.
  static auto* groupes = new EnfantsSuivis("voice: on_minuteur", groupe_fini, PERIODE_RECOLTE_MS);
  return *groupes;
}

}  // namespace


Parole::Parole(Horloge horloge) : horloge_(std::move(horloge)) {}


Parole::~Parole() {
  try {
    tait();
  } catch (...) {
  }
}


bool Parole::dit(const fs::path& fichier, const fs::path& script, bool repetition) {
  if (repetition && dernier_debut_ && horloge_() - *dernier_debut_ < REPETITION_IGNOREE_US)
    return false;
  tait();
  std::error_code erreur;
  if (!fs::exists(script, erreur) || !groupes_suivis().place_libre()) return false;
  const auto groupe = lance_script(script, fichier, Groupe::le_sien);
  if (!groupe) return false;
  groupes_suivis().ajoute(*groupe);
  courant_ = groupe;
  dernier_debut_ = horloge_();
  return true;
}


void Parole::tait() {
  if (courant_ && groupes_suivis().suivi(*courant_)) ::kill(-*courant_, SIGTERM);
  courant_.reset();
}


bool Parole::parle() const { return courant_ && groupes_suivis().suivi(*courant_); }

}  // namespace pimola
