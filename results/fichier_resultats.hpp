// The results file: records appended one whole line at a time, never
// rewritten, and read back from its end without ever blocking or swallowing
// a huge file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "common/chemins.hpp"
#include "results/serie_enregistree.hpp"

namespace pimola {

// Only the last 16 MiB of a file are read: some 20,000 series, years of
// daily play; anything before is still in the file, untouched.
inline constexpr std::size_t LECTURE_MAX_RESULTATS = 16 * 1024 * 1024;

// Appends the record as one line, with one write in append mode, making the
// file (mode 0644) and its folders when missing. When the file does not end
// with a line feed (a line cut short), the new line starts with one, so the
// cut line stays as it was and is skipped on reading. False when nothing
// could be written there: a folder or file that cannot be written, or
// anything but a regular file (a link to one is followed).
bool ajoute_resultat(const std::filesystem::path& fichier, const SerieEnregistree& serie);
bool ajoute_resultat(const CheminsUtilisateur& chemins, const SerieEnregistree& serie);

// The records of the file in their order; lines that are not records are
// skipped. Nothing for a missing or unreadable file, a folder, a FIFO or a
// device. Of a file over LECTURE_MAX_RESULTATS, the lines that start within
// its last LECTURE_MAX_RESULTATS bytes.
std::vector<SerieEnregistree> lit_resultats(const std::filesystem::path& fichier);
std::vector<SerieEnregistree> lit_resultats(const CheminsUtilisateur& chemins);

}  // namespace pimola
