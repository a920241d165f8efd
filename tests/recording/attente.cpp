/*
 * Turns the default main context under a one-shot timer that both marks the deadline and wakes a
 * blocked wait.
 */
#include "attente.hpp"

#include <glib.h>

namespace pimola::essai {

bool attend(const std::function<bool()>& condition, std::chrono::milliseconds delai) {
  bool expire = false;
  GSource* limite = g_timeout_source_new(static_cast<guint>(delai.count()));
  g_source_set_callback(limite, [](gpointer p) -> gboolean {
    *static_cast<bool*>(p) = true;
    return G_SOURCE_REMOVE;
  }, &expire, nullptr);
  g_source_attach(limite, nullptr);
  while (!condition() && !expire) g_main_context_iteration(nullptr, TRUE);
  // The callback writes to a local of this function, so the timer must not outlive it.
  g_source_destroy(limite);
  g_source_unref(limite);
  // Asked again, so a condition met in the same turn as the deadline counts.
  return condition();
}


void vide_boucle() {
  while (g_main_context_iteration(nullptr, FALSE)) {}
}

}  // namespace pimola::essai
