#include "tests/reliability/jeu_reel.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

// Reads what the server writes on `fd` up to its newline: its display number,
// given once it takes connections; nothing when it ends or the deadline passes.
std::optional<std::string> numero_d_ecran(int fd, std::chrono::steady_clock::time_point limite) {
  std::string lu;
  char c = 0;
  for (;;) {
    const auto reste = std::chrono::ceil<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
    pollfd attente{fd, POLLIN, 0};
    if (reste.count() <= 0 || poll(&attente, 1, static_cast<int>(reste.count())) == 0) return std::nullopt;
    const ssize_t n = read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    if (c == '\n') return lu;
    lu += c;
  }
}

}  // namespace


EcranPrive::EcranPrive() {
  int tube[2];
  if (pipe2(tube, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The server writes its number on fd 3; the copy dup2 makes stays open
    // across exec.
    if (tube[1] == 3) fcntl(3, F_SETFD, 0);
    else dup2(tube[1], 3);
    execlp("Xvfb", "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-noreset", "-screen", "0", "1280x1024x24",
           nullptr);
    _exit(127);
  }
  close(tube[1]);
  const auto numero = pid_ > 0 ? numero_d_ecran(tube[0], std::chrono::steady_clock::now() + std::chrono::seconds(30))
                               : std::nullopt;
  close(tube[0]);
  if (!numero || numero->empty()) return;
  if (const char* actuel = std::getenv("DISPLAY")) ancien_ = actuel;
  setenv("DISPLAY", (":" + *numero).c_str(), 1);
  pret_ = true;
}


EcranPrive::~EcranPrive() {
  if (pret_) {
    if (ancien_) setenv("DISPLAY", ancien_->c_str(), 1);
    else unsetenv("DISPLAY");
  }
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}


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
