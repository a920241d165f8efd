/*
 * Trims a recording to its audible part and levels it, in two stateless passes: the first returns
 * a new buffer, the second rescales its argument in place.
 */
#include "recording/nettoyage.hpp"

#include <algorithm>
#include <cmath>

namespace pimola {

namespace {

bool entendu(float e) { return std::fabs(e) > SEUIL_SILENCE; }

}  // namespace


std::vector<float> rogne_silence(const std::vector<float>& echantillons) {
  const auto premier = std::find_if(echantillons.begin(), echantillons.end(), entendu);
  if (premier == echantillons.end()) return {};
  const auto dernier = std::find_if(echantillons.rbegin(), echantillons.rend(), entendu);
  const auto debut = static_cast<std::size_t>(premier - echantillons.begin());
  // The reverse search counts the silent samples at the end, so this is one past the last audible
  // sample: 10000 samples, the last 3000 silent, give 7000.
  const auto fin = echantillons.size() - static_cast<std::size_t>(dernier - echantillons.rbegin());
  const auto de = debut > MARGE_ECHANTILLONS ? debut - MARGE_ECHANTILLONS : 0;
  const auto a = std::min(echantillons.size(), fin + MARGE_ECHANTILLONS);
  return {echantillons.begin() + static_cast<std::ptrdiff_t>(de),
          echantillons.begin() + static_cast<std::ptrdiff_t>(a)};
}


void normalise(std::vector<float>& echantillons) {
  double carres = 0.0;
  float crete = 0.0f;
  for (const float e : echantillons) {
    carres += static_cast<double>(e) * e;
    crete = std::max(crete, std::fabs(e));
  }
  // Empty or all-zero input ends here, before either division by zero.
  if (crete <= 0.0f) return;
  const double rms = std::sqrt(carres / static_cast<double>(echantillons.size()));
  // The smaller gain wins: an RMS of 0.05 and a peak of 0.5 allow 2 and 1.78, so 1.78 is applied.
  const double gain = std::min(RMS_VISE / rms, static_cast<double>(CRETE_MAX) / crete);
  for (float& e : echantillons) e = static_cast<float>(e * gain);
}

}  // namespace pimola
