// Decoding a hand picture file by its content, without ever blocking on
// something that is not a regular file, without rendering anything that is
// not a PNG, JPEG or GIF, and without ever holding a large picture whole:
// rows are shrunk as they come out of the decoder.
#pragma once

#include <gio/gio.h>

#include <cstdint>
#include <filesystem>
#include <optional>

#include "common/image_rgba.hpp"
#include "hands/geometrie.hpp"
#include "hands/pixels.hpp"

namespace pimola {

// Beyond this many pixels, read from the header, a picture is refused before
// any pixel buffer is made.
inline constexpr std::int64_t PIXELS_MAX = 100'000'000;

struct ImageDecodee {
  Taille vraie;       // the size the file's picture truly has, as it stands
  int reduction = 1;  // 1, or 2, 4, 8: a JPEG decoded by its codec at 1/reduction
  int boite_x = 1;    // then shrunk by an integer box of boite_x x boite_y
  int boite_y = 1;
  // Exactly one of the two: the straight pixels as stored (no box applied),
  // or the box-reduced picture, premultiplied.
  ImageRGBA droite;
  ImagePixman premultipliee;
  // The Exif orientation (1..8) still to apply; decode_image applies it and
  // gives 1.
  int orientation = 1;

  // The true picture's extent, in pixels of what was decoded.
  double etendue_x() const { return static_cast<double>(vraie.largeur) / (reduction * boite_x); }
  double etendue_y() const { return static_cast<double>(vraie.hauteur) / (reduction * boite_y); }
};

// Decodes the file, or gives nothing for anything that is not a regular file
// holding a whole PNG, JPEG or GIF of at most PIXELS_MAX pixels. The picture
// comes out no smaller than its fit into cote x cote: a JPEG at the strongest
// reduction of its codec that allows it, then any format by the largest box.
// It stands as an image viewer shows it: turned and mirrored as its Exif
// orientation asks. Once annulation (which may be null) is cancelled, from
// any thread, the decoding stops at its next row and gives nothing.
std::optional<ImageDecodee> decode_image(const std::filesystem::path& chemin, int cote,
                                         GCancellable* annulation = nullptr);

}  // namespace pimola
