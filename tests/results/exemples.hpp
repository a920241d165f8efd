// Records made up for the tests, with every field chosen by the test.
#pragma once

#include <string>

#include "results/serie_enregistree.hpp"

namespace pimola::essai {

// A hands series at level 5 by "Léa", started at `debut`: exercise i asks
// the left side when i is even, palm when i < 5, angle 90 * i, answer time
// 1000 + 100 * i ms, the first `justes` right.
SerieEnregistree serie_mains(int justes, std::string debut = "2026-12-15T09:31:07+01:00");

// An objects series at level 1 by nobody, every answer right in 800 ms.
SerieEnregistree serie_objets();

}  // namespace pimola::essai
