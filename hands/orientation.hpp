// A decoded picture turned and mirrored as its Exif orientation asks, so that
// it stands as an image viewer shows it. Done on the decoded picture, already
// shrunk near its fit, so that it costs a copy of a small picture.
#pragma once

#include "hands/decodage.hpp"

namespace pimola {

// Whether the orientation (1..8) swaps width and height: a quarter turn.
bool orientation_transpose(int orientation);

// The picture as a viewer shows it: its pixels moved, and its true size and
// box swapped for a quarter turn. Orientation 1, or any value out of 1..8,
// leaves it as it is. False when memory for the turned copy runs out.
bool oriente(ImageDecodee& decodee, int orientation);

}  // namespace pimola
