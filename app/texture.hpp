// Hands a picture to GTK without loss: a memory texture of its straight RGBA bytes.
#pragma once

#include <gdk/gdk.h>

#include <filesystem>
#include <optional>
#include <string_view>

#include "common/glib_ptr.hpp"
#include "common/image_rgba.hpp"

namespace pimola {

RefPtr<GdkTexture> texture_depuis_image(ImageRGBA image);

// A hand picture prepared for its button (the placeholder without a usable
// file), at the screen's scale factor.
RefPtr<GdkTexture> charge_texture(const std::optional<std::filesystem::path>& chemin, double angle = 0.0,
                                  int echelle = 1);

// An object drawn on a size x size square.
RefPtr<GdkTexture> genere_texture_objet(std::string_view categorie, std::string_view nom, int size);

}  // namespace pimola
