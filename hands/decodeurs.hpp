// The three decoders behind decode_image, each reading an open file from its
// start. Each one reads the picture's size from its header, refuses it above
// PIXELS_MAX before any pixel buffer, and hands its rows to a Reducteur.
#pragma once

#include <gio/gio.h>

#include <optional>

#include "hands/decodage.hpp"
#include "hands/reduction.hpp"

namespace pimola::decodeurs {

// Each one gives nothing once annulation is cancelled, checked between rows,
// scans and records. The picture comes out as stored, its Exif orientation
// (PNG, JPEG) in ImageDecodee::orientation, for decode_image to apply.
std::optional<ImageDecodee> decode_png(int fd, int cote, GCancellable* annulation);
std::optional<ImageDecodee> decode_jpeg(int fd, int cote, GCancellable* annulation);
std::optional<ImageDecodee> decode_gif(int fd, int cote, GCancellable* annulation);

// Whether a picture of that size, read from its header, may be decoded.
bool taille_permise(std::int64_t largeur, std::int64_t hauteur);

// The fit of a picture stored at that size, in stored pixels: the fit of the
// picture as it stands once its orientation is applied, turned back when the
// orientation swaps width and height.
Taille ajustee_stockee(Taille stockee, int cote, int orientation);

// The decoded picture once the reducer holds every row; nothing when memory
// for it runs out.
std::optional<ImageDecodee> termine(Taille vraie, int reduction, Reducteur& reducteur, int orientation = 1);

// Reads up to n bytes, retrying after a signal; -1 on an error.
long lit(int fd, void* tampon, unsigned long n);

}  // namespace pimola::decodeurs
