// The real game's window seen from the X server, and key presses typed by
// the server's test extension into it. Kept apart: the X headers define
// macros (None, Bool, Status) that clash with the test framework's names.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

namespace pimola::fiabilite {

// Waits until the process `pid` (other games may share the display) shows a
// top-level window of the class "pimola", and gives the largest as an X window
// id; nothing when `fin_fd` (a pidfd of the game) becomes readable first, the
// delay passes, or there is no display. Woken by the server's events, not by
// a clock.
std::optional<unsigned long> attend_fenetre_du_jeu(int pid, int fin_fd, std::chrono::milliseconds delai);

// Gives the keyboard to the window (once it has the focus) and types the keys
// (X key symbols) one after another; after F10 it waits until the menu holds
// the keyboard, which its popup grabs. The game handles its events in order:
// the other keys need no wait. False when there is no display, a key gives
// none of the symbols, or the focus or the menu did not come within 10 s.
bool tape_dans(unsigned long fenetre, const std::vector<unsigned long>& touches);

}  // namespace pimola::fiabilite
