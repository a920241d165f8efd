// The real game's window seen from the X server. Kept apart: the X headers
// define macros (None, Bool, Status) that clash with the test framework's
// names.
#pragma once

#include <chrono>
#include <optional>

namespace pimola::fiabilite {

// Waits until the process `pid` (other games may share the display) shows a
// top-level window of the class "pimola", and gives the largest as an X window
// id; nothing when `fin_fd` (a pidfd of the game) becomes readable first, the
// delay passes, or there is no display. Woken by the server's events, not by
// a clock.
std::optional<unsigned long> attend_fenetre_du_jeu(int pid, int fin_fd, std::chrono::milliseconds delai);

}  // namespace pimola::fiabilite
