// Runs the default main context until a condition holds or a deadline passes:
// the tests never sleep a fixed time.
#pragma once

#include <chrono>
#include <functional>

namespace pimola::essai {

// True when `condition` held before the deadline.
bool attend(const std::function<bool()>& condition, std::chrono::milliseconds delai);

// Dispatches whatever is ready now on the default main context, without waiting.
void vide_boucle();

}  // namespace pimola::essai
