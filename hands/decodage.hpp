// Decoding a hand picture file by its content, without ever blocking on
// something that is not a regular file and without letting a huge picture
// allocate its full size.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <filesystem>
#include <optional>

#include "common/glib_ptr.hpp"
#include "common/image_rgba.hpp"
#include "hands/geometrie.hpp"

namespace pimola {

// Beyond this many pixels a picture is refused before it is decoded.
inline constexpr std::int64_t PIXELS_MAX = 100'000'000;
// A picture that cannot be decoded reduced (all but JPEG) is refused beyond
// this many: decoding and fitting it would freeze the window for seconds and
// take hundreds of megabytes, and a GIF of a few bytes can claim that size.
inline constexpr std::int64_t PIXELS_MAX_SANS_REDUCTION = 16'000'000;

struct ImageDecodee {
  RefPtr<GdkPixbuf> pixbuf;  // first frame, stored orientation, 8 bits a channel
  Taille vraie;              // the size the file's picture truly has
  int reduction;             // 1, or 2, 4, 8: the pixbuf is ceil(vraie / reduction)
};

// Decodes the file, or gives nothing for anything that is not a regular file
// holding a decodable picture of at most PIXELS_MAX pixels. A JPEG is decoded
// at the strongest reduction that still leaves it at least as large as its
// fit into cote x cote; the reduced size is then exactly ceil(vraie / reduction).
std::optional<ImageDecodee> decode_image(const std::filesystem::path& chemin, int cote);

// The pixbuf's pixels as straight RGBA; a pixbuf without alpha gets 255.
ImageRGBA image_depuis_pixbuf(GdkPixbuf* pixbuf);

}  // namespace pimola
