// The keys of a settings record, in its order: what a test compares when the
// order of the members is the point.
#pragma once

#include <string>
#include <vector>

#include "settings/config.hpp"

namespace pimola::essai {

inline std::vector<std::string> cles(const Config& config) {
  std::vector<std::string> noms;
  for (auto it = config.begin(); it != config.end(); ++it) noms.push_back(it.key());
  return noms;
}

}  // namespace pimola::essai
