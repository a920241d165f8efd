// The record of one finished series, as the results file keeps it: one JSON
// object a line, its members always in the same order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/domaine.hpp"

namespace pimola {

inline constexpr int EXERCICES_PAR_SERIE = 10;
// The levels a record may name; the game offers 1 to 6.
inline constexpr int NIVEAU_ENREGISTRE_MAX = 6;
// A whole day: an answer slower than that is no answer a pupil gave.
inline constexpr std::int64_t TEMPS_MAX_MS = 24LL * 3600 * 1000;

enum class ModeSerie { mains, objets };

struct ExerciceEnregistre {
  Cote cible = Cote::gauche;
  bool juste = false;
  std::int64_t temps_ms = 0;          // from the first frame that showed it to the answer
  std::optional<Nature> nature;       // hands mode: paume or dos; none when the name gives none
  std::optional<int> angle;           // hands mode: whole degrees, clockwise positive

  bool operator==(const ExerciceEnregistre&) const = default;
};

struct SerieEnregistree {
  std::string debut;                  // local date and time with offset, 2026-12-15T09:31:07+01:00
  std::string fin;
  std::optional<std::string> eleve;
  ModeSerie mode = ModeSerie::mains;
  int niveau = 1;
  int score = 0;
  std::array<ExerciceEnregistre, EXERCICES_PAR_SERIE> exercices{};

  bool operator==(const SerieEnregistree&) const = default;
};

// The record of a series just finished, its score counted from its answers;
// `debut` and `fin` as horodatage_maintenant gave them at the first picture
// and at the tenth answer.
SerieEnregistree nouvelle_serie(std::string debut, std::string fin, std::optional<std::string> eleve,
                                ModeSerie mode, int niveau,
                                const std::array<ExerciceEnregistre, EXERCICES_PAR_SERIE>& exercices);

// "mains" or "objets".
std::string_view mot(ModeSerie mode);

// The date and time of now, local, with its offset, to the second.
std::string horodatage_maintenant();

// Whether the text is a date and time in exactly that form, and a real one.
bool est_horodatage(std::string_view texte);

// The JSON line of a record, without its line feed. In objects mode "nature"
// and "angle" are null whatever the exercises hold.
std::string ligne_json(const SerieEnregistree& serie);

// The record a line holds, or nothing when the line is not exactly a record:
// every member present once, of its type and within its range, no other
// member, the score equal to the right answers.
std::optional<SerieEnregistree> lit_ligne(std::string_view ligne);

}  // namespace pimola
