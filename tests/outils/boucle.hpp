// Running the default main context until a condition holds, for tests that
// wait on what the main loop delivers (signals, timers, child watches).
#pragma once

#include <glib.h>

#include <functional>

namespace pimola::essai {

// Runs the default main context until `condition` holds (true) or `delai_us`
// has passed (false). It blocks between events, waking every 20 ms even when
// nothing happens to look at the condition and the clock.
bool tourne_jusqu_a(const std::function<bool()>& condition, gint64 delai_us);

}  // namespace pimola::essai
