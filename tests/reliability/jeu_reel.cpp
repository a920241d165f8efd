#include "tests/reliability/jeu_reel.hpp"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/outils/fichiers.hpp"
#include "tests/reliability/clavier_externe.hpp"

namespace pimola::fiabilite {

namespace {

// Whether the running process ignores SIGXFSZ, as its /proc status shows.
bool ignore_sigxfsz(pid_t pid) {
  for (const std::string& ligne : essai::lignes("/proc/" + std::to_string(pid) + "/status")) {
    if (ligne.starts_with("SigIgn:")) return (std::stoull(ligne.substr(7), nullptr, 16) >> (SIGXFSZ - 1)) & 1;
  }
  return false;
}

}  // namespace


pid_t lance_le_jeu(const std::filesystem::path& home, rlim_t limite_octets) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // The game goes with the test, whatever ends the test.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  signal(SIGXFSZ, SIG_DFL);
  sigset_t aucun;
  sigemptyset(&aucun);
  sigprocmask(SIG_SETMASK, &aucun, nullptr);
  rlimit limite{limite_octets, limite_octets};
  setrlimit(RLIMIT_FSIZE, &limite);
  setenv("HOME", home.c_str(), 1);
  // Alone, whatever other game a test of the same session has open.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/pimola-bus", 1);
  execl(PIMOLA_EXE, PIMOLA_EXE, nullptr);
  _exit(127);
}


std::optional<unsigned long> attend_la_fenetre(pid_t pid) {
  // Readable once the game has ended: the wait stops there.
  const int fin = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  const auto fenetre = attend_fenetre_du_jeu(pid, fin, std::chrono::seconds(30));
  if (fin >= 0) close(fin);
  return fenetre;
}


Fin termine(pid_t pid) {
  Fin fin;
  int statut = 0;
  fin.vivant = waitpid(pid, &statut, WNOHANG) == 0;
  fin.ignore_sigxfsz = ignore_sigxfsz(pid);
  if (fin.vivant) kill(pid, SIGTERM);
  waitpid(pid, &statut, 0);
  fin.signal = !fin.vivant && WIFSIGNALED(statut) ? WTERMSIG(statut) : 0;
  return fin;
}

}  // namespace pimola::fiabilite
