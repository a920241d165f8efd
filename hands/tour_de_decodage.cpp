#include "hands/tour_de_decodage.hpp"

#include <chrono>

namespace pimola {

namespace {

std::timed_mutex tour;

}  // namespace

TourDeDecodage attend_son_tour(GCancellable* annulation) {
  TourDeDecodage verrou(tour, std::defer_lock);
  // The cancellable is looked at between short waits: it has no way to wake
  // a thread waiting on a mutex.
  while (!verrou.try_lock_for(std::chrono::milliseconds(10)))
    if (g_cancellable_is_cancelled(annulation)) break;
  return verrou;
}

}  // namespace pimola
