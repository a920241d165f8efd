// Every text the game puts on screen, in its eight languages, and the lookup
// that falls back to French for an unknown language or a missing text.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace pimola {

inline constexpr std::size_t NB_LANGUES = 8;
inline constexpr std::size_t NB_CLES = 72;

// Language code -> the language's own name, in the drop-down's order
// (fr, en, es, de, it, nl, oc, co). The names are never translated.
extern const std::array<std::pair<std::string_view, std::string_view>, NB_LANGUES> LANGUE_NOMS;

// One language's texts: (key, text) in the fixed key order.
using TableTextes = std::array<std::pair<std::string_view, std::string_view>, NB_CLES>;

// Language code -> its texts, the codes in the order of LANGUE_NOMS.
// French comes first and is the language every lookup falls back to.
extern const std::array<std::pair<std::string_view, TableTextes>, NB_LANGUES> TRANSLATIONS;

// The numbers a text may show: "{n}" the exercise number, "{s}" the score.
struct ValeursTexte {
  std::optional<long long> n;
  std::optional<long long> s;
};

// The text of `cle` in `lang` (exact case), else in French; braces kept.
std::string texte(std::string_view lang, std::string_view cle);

// The same, with "{n}" and "{s}" replaced by the values given; a placeholder
// whose value is not given stays as it is.
std::string texte(std::string_view lang, std::string_view cle, const ValeursTexte& valeurs);

// True for one of the eight codes, exact case.
bool est_code_langue(std::string_view code);

}  // namespace pimola
