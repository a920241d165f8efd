/*
 * Finished pids are dropped at each query and, in between, by one timer that ajoute arms and that
 * ends once it finds none left.
 */
#include "sound/enfants_suivis.hpp"

#include <algorithm>

#include "common/protege.hpp"
#include "sound/son.hpp"

namespace pimola {

bool EnfantsSuivis::place_libre() {
  recolte();
  return pids_.size() < SCRIPTS_SON_MAX;
}


void EnfantsSuivis::ajoute(pid_t pid) {
  pids_.push_back(pid);
  if (minuteur_ == 0) minuteur_ = g_timeout_add(periode_ms_, on_minuteur, this);
}


bool EnfantsSuivis::suivi(pid_t pid) {
  recolte();
  return std::find(pids_.begin(), pids_.end(), pid) != pids_.end();
}


// A pid that fini_ accepts may be reaped, its number free for reuse, so it leaves the list at
// once.
void EnfantsSuivis::recolte() { std::erase_if(pids_, fini_); }


gboolean EnfantsSuivis::on_minuteur(gpointer donnees) noexcept {
  auto* enfants = static_cast<EnfantsSuivis*>(donnees);
  protege(enfants->nom_, [&] { enfants->recolte(); });
  if (!enfants->pids_.empty()) return G_SOURCE_CONTINUE;
  // Without this zero the next ajoute would arm no timer.
  enfants->minuteur_ = 0;
  return G_SOURCE_REMOVE;
}

}  // namespace pimola
