#include "app/ressources.hpp"

#include <gio/gio.h>

// Made by glib-compile-resources with --manual-register, so that the
// registration does not hang on a constructor a static library may drop.
extern "C" void pimola_register_resource(void);

void pimola_enregistre_ressources() {
  static gsize fait = 0;
  if (g_once_init_enter(&fait)) {
    pimola_register_resource();
    g_once_init_leave(&fait, 1);
  }
}
