// The picture that prepare_image lays on the canvas, in straight pixels, so
// that a test or a fuzz target can look at its size and pixels. Header only:
// the fuzz targets include it without the tests' libraries.
#pragma once

#include <filesystem>
#include <optional>
#include <utility>
#include <variant>

#include "hands/pixels.hpp"
#include "hands/preparation.hpp"

namespace pimola {

// Fitted and turned as prepare_image does it; its size is the placed size.
// Nothing when the file gives no picture.
inline std::optional<ImageRGBA> image_a_poser(const std::filesystem::path& chemin, double angle, int echelle = 1) {
  APoser image = a_poser(chemin, angle, echelle);
  if (auto* droite = std::get_if<ImageRGBA>(&image)) return std::move(*droite);
  if (auto* premultipliee = std::get_if<ImagePixman>(&image)) return depremultiplie(premultipliee->get());
  return std::nullopt;
}

}  // namespace pimola
