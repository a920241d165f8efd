// The game's entry point: the command line is never read.
#include <glib.h>

#include "app/pimola-app.hpp"

int main() {
  g_set_prgname("pimola");
  return pimola::lance_pimola();
}
