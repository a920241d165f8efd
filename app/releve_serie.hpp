// What a series leaves in the results: the ten answers as they come, each
// with the time from the first frame that showed its exercise, and the record
// once the tenth is given. No widget: the window feeds it what it shows and
// what the pupil answers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "results/serie_enregistree.hpp"

namespace pimola {

// What a record says of the series besides its answers.
struct ContexteSerie {
  std::optional<std::string> eleve;
  ModeSerie mode = ModeSerie::mains;
  int niveau = 1;
};

class ReleveSerie {
public:
  // A new series: whatever was gathered of the one before goes, unrecorded.
  void recommence() { *this = ReleveSerie{}; }

  // Exercise `n` (1 to 10) showed its pictures in a frame at `t_ms` on the
  // monotonic clock; `maintenant` is the date and time of now. Only the first
  // frame counts (a redraw at another density is no new showing); the first
  // exercise's dates the series.
  void montre(int n, std::int64_t t_ms, const std::string& maintenant);

  // The answer to exercise `n` at `t_ms` (its `temps_ms` is worked out here:
  // 0 when no frame showed it yet). The record when this was the tenth answer
  // of a series that had all ten; the releve then starts afresh.
  std::optional<SerieEnregistree> repond(int n, ExerciceEnregistre exercice, std::int64_t t_ms,
                                         const std::string& maintenant,
                                         const ContexteSerie& contexte);

  int nb_reponses() const;

private:
  std::string debut_;
  std::array<std::optional<std::int64_t>, EXERCICES_PAR_SERIE> montre_ms_{};
  std::array<std::optional<ExerciceEnregistre>, EXERCICES_PAR_SERIE> reponses_{};
};

}  // namespace pimola
