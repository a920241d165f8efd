// The game's entry point: the command line is never read.
#include <glib.h>

#include <csignal>

#include "app/pimola-app.hpp"

int main() {
  // Kiosks may cap file sizes; a write past the cap must fail with EFBIG,
  // handled like a full disk, instead of killing the game.
  std::signal(SIGXFSZ, SIG_IGN);
  g_set_prgname("pimola");
  return pimola::lance_pimola();
}
