// One multi-scan JPEG decode at a time in the process: such a picture keeps
// every block's coefficients (up to 160 MiB), and an exercise prepares its
// two pictures at once on two threads.
#pragma once

#include <gio/gio.h>

#include <mutex>

namespace pimola {

using TourDeDecodage = std::unique_lock<std::timed_mutex>;

// Waits for the turn, held until the lock is let go; a lock that holds
// nothing when annulation is cancelled while waiting.
TourDeDecodage attend_son_tour(GCancellable* annulation);

}  // namespace pimola
