// The real game started by a test in a home folder of its own: started, its
// window awaited, then ended, with how it stood at the end.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace pimola::fiabilite {

// The bus the game is given when it must be alone: nothing answers there,
// whatever other game a test of the same session has open.
inline constexpr const char* AUCUN_BUS = "unix:path=/nonexistent/pimola-bus";

// The real game started in `home` under a file-size limit (RLIM_INFINITY for
// none), with SIGXFSZ at its default action as a shell gives it, on the
// session bus at `bus`.
pid_t lance_le_jeu(const std::filesystem::path& home, rlim_t limite_octets = RLIM_INFINITY,
                   const std::string& bus = AUCUN_BUS);

// Waits up to 30 s for the game's window, and no longer once the game has ended.
std::optional<unsigned long> attend_la_fenetre(pid_t pid);

// A session bus of the test's own, for one game: the game claims its name
// there and offers its window's actions, as on a pupil's desktop.
class BusPrive {
public:
  // Waits up to 30 s for the bus to take connections.
  BusPrive();
  ~BusPrive();
  BusPrive(const BusPrive&) = delete;
  BusPrive& operator=(const BusPrive&) = delete;

  const std::optional<std::string>& adresse() const { return adresse_; }

  // Sets the state of the action `action` of the game's first window, as a
  // desktop's remote would; false with the bus's error on standard error.
  bool change_etat(const char* action, bool valeur) const;

private:
  pid_t pid_ = -1;
  std::optional<std::string> adresse_;
};


// How the game stood when the test was done with it; it is then ended.
struct Fin {
  bool vivant = false;
  bool ignore_sigxfsz = false;
  int signal = 0;
};

Fin termine(pid_t pid);

}  // namespace pimola::fiabilite
