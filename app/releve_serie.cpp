/*
 * Gathers one series in two arrays indexed by n - 1: when each exercise was first shown, and its
 * answer. The answer to the last exercise turns a full set into a record and empties both.
 */
#include "app/releve_serie.hpp"

#include <algorithm>

namespace pimola {

namespace {
bool dans_la_serie(int n) { return n >= 1 && n <= EXERCICES_PAR_SERIE; }
}  // namespace


void ReleveSerie::montre(int n, std::int64_t t_ms, const std::string& maintenant) {
  if (!dans_la_serie(n) || montre_ms_[n - 1]) return;
  montre_ms_[n - 1] = t_ms;
  if (n == 1 && debut_.empty()) debut_ = maintenant;
}


std::optional<SerieEnregistree> ReleveSerie::repond(int n, ExerciceEnregistre exercice,
                                                    std::int64_t t_ms,
                                                    const std::string& maintenant,
                                                    const ContexteSerie& contexte) {
  if (!dans_la_serie(n) || reponses_[n - 1]) return std::nullopt;
  const auto& montre = montre_ms_[n - 1];
  // Shown at 5000 ms and answered at 7300 gives 2300, capped at TEMPS_MAX_MS; a negative gap gives
  // 0.
  exercice.temps_ms = montre ? std::clamp<std::int64_t>(t_ms - *montre, 0, TEMPS_MAX_MS) : 0;
  if (debut_.empty()) debut_ = maintenant;
  reponses_[n - 1] = exercice;
  // If an earlier answer is missing, the last one yields no record, and filling the gap later
  // yields none either.
  if (n != EXERCICES_PAR_SERIE || nb_reponses() != EXERCICES_PAR_SERIE) return std::nullopt;
  std::array<ExerciceEnregistre, EXERCICES_PAR_SERIE> exercices{};
  for (int i = 0; i < EXERCICES_PAR_SERIE; ++i) exercices[i] = *reponses_[i];
  auto serie = nouvelle_serie(debut_, maintenant, contexte.eleve, contexte.mode,
                              contexte.niveau, exercices);
  // Must follow nouvelle_serie, which reads the fields cleared here.
  recommence();
  return serie;
}


int ReleveSerie::nb_reponses() const {
  return static_cast<int>(std::count_if(reponses_.begin(), reponses_.end(),
                                        [](const auto& r) { return r.has_value(); }));
}

}  // namespace pimola
