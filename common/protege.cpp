#include "common/protege.hpp"

#include <glib.h>

namespace pimola {

namespace {

void journal_par_defaut(const char* nom, const char* quoi) {
  g_warning("%s: exception caught before it reached C code: %s", nom, quoi);
}

}  // namespace


JournalException& journal_exception() {
  static JournalException journal = journal_par_defaut;
  return journal;
}


void signale_exception(const char* nom, const char* quoi) noexcept {
  // Logging itself must not throw back into the handler's catch.
  try {
    journal_exception()(nom, quoi);
  } catch (...) {
  }
}

}  // namespace pimola
