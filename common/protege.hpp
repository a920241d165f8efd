// Every function that C calls (GObject vfuncs, signal handlers, GLib sources
// and free functions) runs its body through protege: an exception must never
// cross back into C code, where it would end the program with no word.
#pragma once

#include <exception>
#include <utility>

namespace pimola {

// Reports an exception caught at the edge of C code: by default a warning
// naming the handler. Tests may replace it to watch what is caught.
using JournalException = void (*)(const char* nom, const char* quoi);
JournalException& journal_exception();

void signale_exception(const char* nom, const char* quoi) noexcept;

// Runs a body that gives nothing; an exception is logged under `nom`.
template <typename F>
void protege(const char* nom, F&& corps) noexcept {
  try {
    std::forward<F>(corps)();
  } catch (const std::exception& erreur) {
    signale_exception(nom, erreur.what());
  } catch (...) {
    signale_exception(nom, "unknown exception");
  }
}

// The same for a body that gives a value: on an exception, the fallback.
template <typename F, typename R>
R protege(const char* nom, F&& corps, R repli) noexcept {
  protege(nom, [&] { repli = std::forward<F>(corps)(); });
  return repli;
}

}  // namespace pimola
