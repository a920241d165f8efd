// The orientation a photo's Exif block gives, read by a small reader of that
// one tag: a phone stores its photos as the sensor saw them and says in the
// tag how a viewer must turn (and for some, mirror) them to stand upright.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace pimola {

// The Exif values: 1 as stored, 2 mirrored left to right, 3 turned half a
// turn, 4 mirrored top to bottom, 5 mirrored about the main diagonal, 6 to be
// turned a quarter turn clockwise, 7 mirrored about the other diagonal, 8 to
// be turned a quarter turn counter-clockwise.
inline constexpr int ORIENTATION_DROITE = 1;

// The orientation (tag 0x0112 of the first directory) of a TIFF-structured
// Exif block, either byte order, starting at its "II" or "MM" header; a JPEG
// APP1 block's "Exif\0\0" prefix is allowed before it. Anything malformed,
// out of bounds or out of 1..8 gives ORIENTATION_DROITE. Reads only within
// the block and at most one directory.
int orientation_exif(std::span<const std::uint8_t> bloc);

}  // namespace pimola
