// Names the system makes unique for temporary files and folders (mkstemp,
// mkdtemp): a prefix of the program's choosing, then six letters or digits.
// Telling such a name by its form lets a later start find what a killed run
// left, and only that.
#pragma once

#include <glib.h>

#include <cstddef>
#include <string_view>

namespace pimola {

inline constexpr std::size_t LETTRES_UNIQUES = 6;

// Whether nom is prefixe followed by exactly six ASCII letters or digits.
inline bool nom_unique_de(std::string_view nom, std::string_view prefixe) {
  if (nom.size() != prefixe.size() + LETTRES_UNIQUES || !nom.starts_with(prefixe)) return false;
  for (std::size_t k = prefixe.size(); k < nom.size(); ++k) {
    if (!g_ascii_isalnum(nom[k])) return false;
  }
  return true;
}

}  // namespace pimola
