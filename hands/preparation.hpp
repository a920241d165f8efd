// A hand picture made ready for a button: fitted into the working square,
// tilted when asked, centred on a transparent BTN_SIZE square. Without a
// usable file, the opaque light-grey placeholder. The result is pixels; the
// window hands them to the toolkit (app/texture.hpp).
#pragma once

#include <gio/gio.h>

#include <filesystem>
#include <optional>

#include "common/image_rgba.hpp"

namespace pimola {

inline constexpr int BTN_SIZE = 368;
inline constexpr int TAILLE_TRAVAIL = 294;  // 368 * 0.8 rounded down
inline constexpr Rgba COULEUR_PLACEHOLDER{221, 221, 221, 255};

// The most device pixels per logical pixel a picture is made for: a larger
// scale factor gets pictures at this one, stretched by GTK.
inline constexpr int ECHELLE_MAX = 4;

// The BTN_SIZE x BTN_SIZE canvas; angle in degrees, positive counter-clockwise.
// For a screen of `echelle` device pixels per logical pixel, the same canvas
// made with echelle times as many pixels each way (736 x 736 at 2), every
// size and position of the picture multiplied by it; 1 is exactly the canvas
// of a plain screen. A cancelled preparation may stop early; what it gives
// then is not to be shown.
ImageRGBA prepare_image(const std::optional<std::filesystem::path>& chemin, double angle = 0.0,
                        int echelle = 1, GCancellable* annulation = nullptr);

// The picture as it is laid on the canvas, fitted and tilted: its size is the
// placed size. Nothing when the file gives no picture.
std::optional<ImageRGBA> image_a_poser(const std::filesystem::path& chemin, double angle,
                                       int echelle = 1);

// Lays the picture on the canvas at (x, y) with its own alpha as the mask:
// each channel, alpha included, becomes canvas + (picture - canvas) * alpha / 255,
// rounded to nearest. Parts outside the canvas are left out.
void pose_avec_masque(ImageRGBA& canevas, const ImageRGBA& image, int x, int y);

}  // namespace pimola
