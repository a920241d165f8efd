// Hands a picture to GTK without loss: a memory texture of its straight RGBA bytes.
#pragma once

#include <gdk/gdk.h>

#include "common/glib_ptr.hpp"
#include "common/image_rgba.hpp"

namespace pimola {

RefPtr<GdkTexture> texture_depuis_image(ImageRGBA image);

}  // namespace pimola
