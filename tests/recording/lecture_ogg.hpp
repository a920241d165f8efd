// Reads a recording back through GStreamer's Ogg demuxer and Vorbis decoder,
// as any player would: a file that does not decode gives nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace pimola::essai {

// The decoded mono samples at 48 kHz.
std::optional<std::vector<float>> decode_ogg(const std::filesystem::path& fichier);

// True when the file starts as Ogg holding a Vorbis stream.
bool entete_ogg_vorbis(const std::filesystem::path& fichier);

double rms(const std::vector<float>& echantillons);

}  // namespace pimola::essai
