// Reading one JSON object through the library, with the nesting bounded and
// repeated keys folded in one pass. Inside the settings library only.
#pragma once

#include "settings/config.hpp"

#include <string_view>

namespace pimola {

// Deep enough for anything written by hand, shallow enough that the
// library's recursive copy, compare and write stay far from the stack's end.
inline constexpr std::size_t PROFONDEUR_MAX = 256;
// Lists and objects in one file. Each costs an allocation or two to build
// and to free; a file of a megabyte made of nothing but brackets stays under
// 100 ms this way, and a settings file holds a handful.
inline constexpr std::size_t CONTENEURS_MAX = 100000;

struct ObjetLu {
  enum class Issue { objet, invalide, refuse };
  Issue issue = Issue::invalide;
  Json objet;  // the members, when issue is objet
};

// The text as one JSON object. "invalide": not JSON, not an object, a
// byte-order mark or a NUL byte. "refuse": valid JSON this program does not
// take (nested past PROFONDEUR_MAX, more than CONTENEURS_MAX lists and
// objects, or a number too large for a double),
// which may be the user's and must not be overwritten. A repeated key keeps
// its first place and its last value, at every level.
ObjetLu lit_objet_json(std::string_view texte);

}  // namespace pimola
