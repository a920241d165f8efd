// What a teacher's recording goes through between the microphone and the
// file: the silence before and after the words cut off, and the level brought
// to the same loudness whatever the distance to the microphone.
#pragma once

#include <cstddef>
#include <vector>

namespace pimola {

// Mono samples in [-1, 1] at this rate, the only format recorded.
inline constexpr int ENREGISTREMENT_TAUX = 48000;

// A sample at or below this (about -34 dBFS) is taken for silence.
inline constexpr float SEUIL_SILENCE = 0.02f;

// Kept around the words, so that a soft first or last sound is not clipped.
inline constexpr std::size_t MARGE_ECHANTILLONS = ENREGISTREMENT_TAUX / 10;

// The level the words are brought to (root mean square, about -20 dBFS) and
// the peak never passed (about -1 dBFS).
inline constexpr float RMS_VISE = 0.1f;
inline constexpr float CRETE_MAX = 0.89f;

// Cuts the silence at both ends, keeping the margin. Nothing left when every
// sample is silence.
std::vector<float> rogne_silence(const std::vector<float>& echantillons);

// Scales the samples to the aimed level, less if the peak would pass its
// limit. Silence stays silence.
void normalise(std::vector<float>& echantillons);

}  // namespace pimola
