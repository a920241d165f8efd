// The history as a spreadsheet opens it: one row per exercise.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "results/serie_enregistree.hpp"

namespace pimola {

// A cell as RFC 4180 has it: quoted, with its quotes doubled, when it holds a
// comma, a quote or a line break. A free text that a spreadsheet would take
// for a formula (starting with = + - @, a tab or a carriage return) is
// written after an apostrophe, so that a pupil's name never runs as one.
std::string cellule_csv(std::string_view texte, bool texte_libre);

// A header row, then per exercise: date (the series' start), pupil, mode,
// level, exercise number 1-10, side asked, "1" right or "0" wrong, time in
// ms, face, angle; CRLF after every row.
std::string export_csv(const std::vector<SerieEnregistree>& series);

}  // namespace pimola
