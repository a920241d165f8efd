// Series recorded as text, one line per exercise: what was drawn, the answer
// given and the score. The window tests and the rules tests play the same
// table of seeds, levels and modes and compare their lines with the series
// recorded in series_enregistrees.txt, so that a change in the order of the
// draws shows up as a changed line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/plan_mains.hpp"
#include "app/serie.hpp"

namespace pimola::essai {

struct CasEnregistre {
  std::uint64_t graine;
  bool objets;
  int niveau;
  bool position_aleatoire;
};

// Seeds x modes x levels, with both placements in hands mode.
std::vector<CasEnregistre> cas_enregistres();

// The hand pictures of the recorded series: several per side and face, and
// some without a face, so that the picture draw has a real choice.
const std::vector<std::string>& noms_mains_enregistres();

// Two series are played in a row per case: the first all right (so that the
// ending's second success sound takes its draw), the second with mistakes.
inline constexpr int SERIES_PAR_CAS = 2;
bool reponse_juste(int serie, int exercice_n);

std::string titre(const CasEnregistre& cas);
std::string decrit(const PlanMains& plan);
std::string decrit(const PlanObjets& plan);
std::string decrit_reponse(bool juste, int score);
std::string decrit_fin(int score);

// The recorded lines, titles included.
std::vector<std::string> series_enregistrees();

}  // namespace pimola::essai
