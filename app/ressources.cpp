#include "app/ressources.hpp"

#include <gio/gio.h>

// Generated as C, without C++ guards of its own.
extern "C" {
#include "app/pimola-resources.h"
}

namespace pimola {

void enregistre_ressources() {
  static const bool enregistrees = [] {
    pimola_register_resource();
    return true;
  }();
  (void)enregistrees;
}

}  // namespace pimola
