// Key presses typed by the X server's test extension into the window of
// another process (the real game started by a test). Kept apart: the X
// headers define macros (None, Bool, Status) that clash with the test
// framework's names.
#pragma once

#include <optional>
#include <vector>

namespace pimola::fiabilite {

// The largest shown top-level window of the class "pimola" that the process
// `pid` made (other games may share the display), as an X window id; nothing
// while there is none.
std::optional<unsigned long> fenetre_du_jeu(int pid);

// Gives the keyboard to the window and types the keys (X key symbols) one
// after another, each given a moment to take effect; false when there is no
// display or no key gives one of the symbols.
bool tape_dans(unsigned long fenetre, const std::vector<unsigned long>& touches);

}  // namespace pimola::fiabilite
