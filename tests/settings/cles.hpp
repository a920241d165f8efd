// The keys of a settings object as the file is written from it, in its
// order: what a test compares when the order of the members is the point.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "settings/config.hpp"

namespace pimola {

// A record shows in a failed test as the file it writes.
inline void PrintTo(const Reglages& r, std::ostream* os) { *os << ecrit_config(r); }

}  // namespace pimola

namespace pimola::essai {

inline std::vector<std::string> cles(const Json& config) {
  std::vector<std::string> noms;
  for (auto it = config.begin(); it != config.end(); ++it) noms.push_back(it.key());
  return noms;
}

}  // namespace pimola::essai
