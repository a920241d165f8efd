// Cutting silence and setting the level, on samples made by hand.
#include "recording/nettoyage.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace pimola {
namespace {

std::vector<float> signal(std::size_t silence_avant, std::size_t son, std::size_t silence_apres,
                          float amplitude) {
  std::vector<float> v(silence_avant, 0.001f);
  for (std::size_t i = 0; i < son; ++i) v.push_back(i % 2 ? amplitude : -amplitude);
  v.insert(v.end(), silence_apres, -0.001f);
  return v;
}


TEST(Nettoyage, LeSilenceEstCoupeAuxDeuxBoutsAvecSaMarge) {
  const std::size_t M = MARGE_ECHANTILLONS;
  struct Cas { std::size_t avant, son, apres, attendu; };
  for (const Cas& c : {Cas{3 * M, 1000, 3 * M, 1000 + 2 * M},   // both margins kept
                       Cas{M / 2, 1000, 3 * M, M / 2 + 1000 + M},  // less silence than the margin
                       Cas{0, 1000, 0, 1000},                   // nothing to cut
                       Cas{5 * M, 1, 0, 1 + M}}) {              // one loud sample at the end
    const auto rogne = rogne_silence(signal(c.avant, c.son, c.apres, 0.5f));
    EXPECT_EQ(rogne.size(), c.attendu) << c.avant << "/" << c.son << "/" << c.apres;
  }
}


TEST(Nettoyage, RienQueDuSilenceNeLaisseRien) {
  EXPECT_TRUE(rogne_silence(signal(10000, 0, 10000, 0.0f)).empty());
  EXPECT_TRUE(rogne_silence(std::vector<float>(5000, SEUIL_SILENCE)).empty());
  EXPECT_TRUE(rogne_silence({}).empty());
}


double rms(const std::vector<float>& v) {
  double s = 0;
  for (float e : v) s += static_cast<double>(e) * e;
  return std::sqrt(s / static_cast<double>(v.size()));
}


TEST(Nettoyage, LeNiveauEstRameneAuMemeQuelleQueSoitLaDistance) {
  for (float amplitude : {0.03f, 0.3f, 1.0f}) {
    auto v = signal(0, 4800, 0, amplitude);
    normalise(v);
    EXPECT_NEAR(rms(v), RMS_VISE, 1e-4) << amplitude;
  }
}


TEST(Nettoyage, UneCreteNeDepassePasSaLimite) {
  // A click in a quiet recording: the peak, not the mean, sets the gain.
  std::vector<float> v(48000, 0.0f);
  v[100] = 0.5f;
  normalise(v);
  const float crete = *std::max_element(v.begin(), v.end());
  EXPECT_NEAR(crete, CRETE_MAX, 1e-5);
  std::vector<float> muet(100, 0.0f);
  normalise(muet);
  EXPECT_TRUE(std::all_of(muet.begin(), muet.end(), [](float e) { return e == 0.0f; }));
}

}  // namespace
}  // namespace pimola
