// The three decoders behind decode_image, each reading an open file from its
// start. Each one reads the picture's size from its header, refuses it above
// PIXELS_MAX before any pixel buffer, and hands its rows to a Reducteur.
#pragma once

#include <optional>

#include "hands/decodage.hpp"
#include "hands/reduction.hpp"

namespace pimola::decodeurs {

std::optional<ImageDecodee> decode_png(int fd, int cote);
std::optional<ImageDecodee> decode_jpeg(int fd, int cote);
std::optional<ImageDecodee> decode_gif(int fd, int cote);

// Whether a picture of that size, read from its header, may be decoded.
bool taille_permise(std::int64_t largeur, std::int64_t hauteur);

// The decoded picture once the reducer holds every row; nothing when memory
// for it runs out.
std::optional<ImageDecodee> termine(Taille vraie, int reduction, Reducteur& reducteur);

// Reads up to n bytes, retrying after a signal; -1 on an error.
long lit(int fd, void* tampon, unsigned long n);

}  // namespace pimola::decodeurs
