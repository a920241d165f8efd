// The way pictures were prepared before they were decoded row by row: the
// whole picture decoded at full size by the picture library, premultiplied,
// then fitted with the cubic kernel stretched over the whole reduction. The
// streamed decoders are held to it.
#pragma once

#include <filesystem>
#include <optional>

#include "common/image_rgba.hpp"

namespace pimola::essai {

// The picture at full size, straight RGBA; nothing when it does not decode.
std::optional<ImageRGBA> decode_pleine_taille(const std::filesystem::path& chemin);

// The picture as it is laid on the canvas, fitted (and tilted when asked)
// from its full-size pixels.
std::optional<ImageRGBA> a_poser_pleine_taille(const std::filesystem::path& chemin, double angle);

// Writes the picture as an 8-bit RGBA PNG, interlaced (Adam7) when asked.
void ecrit_png(const ImageRGBA& image, const std::filesystem::path& chemin, bool entrelace);

}  // namespace pimola::essai
