// A made-up history for the results window: three pupils playing over six
// weeks, climbing the levels, getting right more often and answering faster,
// slower on hands turned further.
#pragma once

#include <vector>

#include "results/serie_enregistree.hpp"

namespace pimola::essai {

std::vector<SerieEnregistree> historique_realiste();

}  // namespace pimola::essai
