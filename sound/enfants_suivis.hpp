// The scripts the game started and that may still run, watched without a
// descriptor each (a child watch may hold one per child): while any is
// followed, a short timer asks the system about these pids only, reaping the
// finished ones, so no zombie stays and no other child of the program is
// touched. The feedback sounds and the voice each have theirs. Main loop
// thread only.
#pragma once

#include <glib.h>
#include <sys/types.h>

#include <vector>

namespace pimola {

class EnfantsSuivis {
public:
  // Whether the child is done with, reaping it if it is ours to reap.
  using Fini = bool (*)(pid_t pid);

  // `nom` names the timer in the log of an unexpected failure.
  EnfantsSuivis(const char* nom, Fini fini, guint periode_ms) : nom_(nom), fini_(fini), periode_ms_(periode_ms) {}
  EnfantsSuivis(const EnfantsSuivis&) = delete;
  EnfantsSuivis& operator=(const EnfantsSuivis&) = delete;

  // Whether one more may start: past SCRIPTS_SON_MAX still running, a new
  // one is skipped rather than let hung scripts fill the process table.
  bool place_libre();
  void ajoute(pid_t pid);
  bool suivi(pid_t pid);

private:
  void recolte();
  static gboolean on_minuteur(gpointer donnees) noexcept;

  const char* nom_;
  Fini fini_;
  guint periode_ms_;
  std::vector<pid_t> pids_;
  guint minuteur_ = 0;
};

}  // namespace pimola
