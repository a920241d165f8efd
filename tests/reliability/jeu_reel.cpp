/*
 * Runs the real game as a forked child and observes it from outside, optionally with a D-Bus
 * daemon started for it alone. A test that wants the bus starts it first and passes its address to
 * the launch. The pid returned then goes to the window wait and last to the ending step, which
 * reaps the process, so it must not be used afterwards. Both children are killed if the thread
 * that forked them dies.
 */
#include "tests/reliability/jeu_reel.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gio/gio.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/outils/fichiers.hpp"
#include "tests/reliability/fenetre_externe.hpp"

namespace pimola::fiabilite {

namespace {

// Whether the running process ignores SIGXFSZ, as its /proc status shows.
bool ignore_sigxfsz(pid_t pid) {
  // The mask is hexadecimal, with signal n at bit n - 1. With SIGXFSZ at 25, 0000000001001000
  // shifted right by 24 leaves 1: ignored.
  for (const std::string& ligne : essai::lignes("/proc/" + std::to_string(pid) + "/status")) {
    if (ligne.starts_with("SigIgn:")) return (std::stoull(ligne.substr(7), nullptr, 16) >> (SIGXFSZ - 1)) & 1;
  }
  return false;
}

// Reads what the bus writes on `fd` up to its newline: its address, given
// once it takes connections; nothing when it ends or the deadline passes.
std::optional<std::string> premiere_ligne(int fd, std::chrono::steady_clock::time_point limite) {
  std::string lu;
  char c = 0;
  for (;;) {
    // Rounded up, so that a last fraction of a millisecond is still waited for rather than taken
    // as an expired deadline.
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


BusPrive::BusPrive() {
  int tube[2];
  if (pipe2(tube, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The bus writes its address on fd 3; the copy dup2 makes stays open
    // across exec.
    if (tube[1] == 3) fcntl(3, F_SETFD, 0);
    else dup2(tube[1], 3);
    execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=3", nullptr);
    _exit(127);
  }
  // Once the parent's write end is closed, a bus that dies or fails to start gives end of file,
  // which stops the wait early.
  close(tube[1]);
  if (pid_ > 0) adresse_ = premiere_ligne(tube[0], std::chrono::steady_clock::now() + std::chrono::seconds(30));
  close(tube[0]);
  if (adresse_ && adresse_->empty()) adresse_.reset();
}


BusPrive::~BusPrive() {
  // A failed pipe or fork leaves -1 here, and kill(-1) would signal every process the user may
  // reach.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}


bool BusPrive::change_etat(const char* action, bool valeur) const {
  if (!adresse_) return false;
  GError* erreur = nullptr;
  GDBusConnection* connexion = g_dbus_connection_new_for_address_sync(
      adresse_->c_str(),
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &erreur);
  GVariant* reponse = nullptr;
  if (connexion) {
    reponse = g_dbus_connection_call_sync(
        connexion, "org.kavrel.Pimola", "/org/kavrel/Pimola/window/1", "org.gtk.Actions", "SetState",
        g_variant_new("(sva{sv})", action, g_variant_new_boolean(valeur), nullptr), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 30000, nullptr, &erreur);
    g_object_unref(connexion);
  }
  if (erreur) {
    std::fprintf(stderr, "bus: %s\n", erreur->message);
    g_error_free(erreur);
  }
  if (reponse) g_variant_unref(reponse);
  return reponse != nullptr;
}


pid_t lance_le_jeu(const std::filesystem::path& home, rlim_t limite_octets, const std::string& bus) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // The game goes with the test, whatever ends the test.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // Ignored signals and the signal mask survive exec, so both are reset or the game would inherit
  // the test's.
  signal(SIGXFSZ, SIG_DFL);
  sigset_t aucun;
  sigemptyset(&aucun);
  sigprocmask(SIG_SETMASK, &aucun, nullptr);
  rlimit limite{limite_octets, limite_octets};
  setrlimit(RLIMIT_FSIZE, &limite);
  setenv("HOME", home.c_str(), 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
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
  // Zero means still running. If the game has already ended, this call reaps it and fills statut;
  // the later waitpid then fails and leaves that value in place.
  fin.vivant = waitpid(pid, &statut, WNOHANG) == 0;
  fin.ignore_sigxfsz = ignore_sigxfsz(pid);
  if (fin.vivant) kill(pid, SIGTERM);
  waitpid(pid, &statut, 0);
  // Stays 0 for a game that was still alive, even when the SIGTERM above is what ended it.
  fin.signal = !fin.vivant && WIFSIGNALED(statut) ? WTERMSIG(statut) : 0;
  return fin;
}

}  // namespace pimola::fiabilite
