/*
 * Alternates between testing a condition and one blocking turn of the default main context,
 * against a monotonic deadline.
 */
#include "tests/outils/boucle.hpp"

namespace pimola::essai {

bool tourne_jusqu_a(const std::function<bool()>& condition, gint64 delai_us) {
  const gint64 fin = g_get_monotonic_time() + delai_us;
  while (!condition()) {
    if (g_get_monotonic_time() > fin) return false;
    GSource* reveil = g_timeout_source_new(20);
    g_source_set_callback(reveil, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr, nullptr);
    g_source_attach(reveil, nullptr);
    g_main_context_iteration(nullptr, TRUE);
    // Another event may have ended the turn, leaving this timer attached.
    g_source_destroy(reveil);
    g_source_unref(reveil);
  }
  return true;
}

}  // namespace pimola::essai
