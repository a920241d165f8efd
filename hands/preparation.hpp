// A hand picture made ready for a button: fitted into the working square,
// tilted or turned when asked, centred on a transparent BTN_SIZE square. Without a
// usable file, the opaque light-grey placeholder. The result is pixels; the
// window hands them to the toolkit (app/texture.hpp).
#pragma once

#include <gio/gio.h>

#include <filesystem>
#include <optional>
#include <variant>

#include "common/image_rgba.hpp"
#include "hands/pixels.hpp"

namespace pimola {

inline constexpr int BTN_SIZE = 368;
inline constexpr int TAILLE_TRAVAIL = 294;  // 368 * 0.8 rounded down
inline constexpr Rgba COULEUR_PLACEHOLDER{221, 221, 221, 255};

// The most device pixels per logical pixel a picture is made for: a larger
// scale factor gets pictures at this one, stretched by GTK.
inline constexpr int ECHELLE_MAX = 4;

// The BTN_SIZE x BTN_SIZE canvas; angle in degrees, positive counter-clockwise,
// any value. A whole multiple of 90 moves the fitted picture's pixels
// exactly; any other angle turns it with the resampler onto a grown canvas,
// fitted again into the square when it outgrows it, so that the whole turned
// picture always shows.
// For a screen of `echelle` device pixels per logical pixel, the same canvas
// made with echelle times as many pixels each way (736 x 736 at 2), every
// size and position of the picture multiplied by it; 1 is exactly the canvas
// of a plain screen. Once annulation (which may be null) is cancelled, from
// any thread, the decoding stops and the placeholder comes back at once: the
// caller drops it.
ImageRGBA prepare_image(const std::optional<std::filesystem::path>& chemin, double angle = 0.0,
                        int echelle = 1, GCancellable* annulation = nullptr);

// The picture as it is laid on the canvas, fitted and turned: its exact
// straight pixels, or premultiplied once resampled, so that it goes back to
// straight pixels only as it is laid, with no straight copy in between; its
// size is the placed size. Nothing when the file gives no picture.
using APoser = std::variant<std::monostate, ImageRGBA, ImagePixman>;
APoser a_poser(const std::filesystem::path& chemin, double angle, int echelle = 1,
               GCancellable* annulation = nullptr);

// Lays the picture on the canvas at (x, y) with its own alpha as the mask:
// each channel, alpha included, becomes canvas + (picture - canvas) * alpha / 255,
// rounded to nearest. Parts outside the canvas are left out.
void pose_avec_masque(ImageRGBA& canevas, const ImageRGBA& image, int x, int y);

}  // namespace pimola
