// The real game started by a test in a home folder of its own: started, its
// window awaited, then ended, with how it stood at the end.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace pimola::fiabilite {

// The real game started in `home` under a file-size limit (RLIM_INFINITY for
// none), with SIGXFSZ at its default action as a shell gives it, alone on its
// own session bus.
pid_t lance_le_jeu(const std::filesystem::path& home, rlim_t limite_octets = RLIM_INFINITY);

// Waits up to 30 s for the game's window, and no longer once the game has ended.
std::optional<unsigned long> attend_la_fenetre(pid_t pid);

// An X server of the test's own, set as DISPLAY while it lives: on a display
// shared with other tests, their games take the focus when they show, and
// keys typed for this game would reach theirs.
class EcranPrive {
public:
  // Waits up to 30 s for the server to take connections.
  EcranPrive();
  ~EcranPrive();
  EcranPrive(const EcranPrive&) = delete;
  EcranPrive& operator=(const EcranPrive&) = delete;

  bool pret() const { return pret_; }

private:
  pid_t pid_ = -1;
  std::optional<std::string> ancien_;
  bool pret_ = false;
};


// How the game stood when the test was done with it; it is then ended.
struct Fin {
  bool vivant = false;
  bool ignore_sigxfsz = false;
  int signal = 0;
};

Fin termine(pid_t pid);

}  // namespace pimola::fiabilite
