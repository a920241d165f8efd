// A texture shown at a chosen logical height: the logo file is drawn larger
// than it is shown so it stays sharp on high-density screens, and the pictures
// of a dense screen are made with several device pixels per logical pixel.
#pragma once

#include <gtk/gtk.h>

G_BEGIN_DECLS

#define PIMOLA_TYPE_SIZED_PAINTABLE (pimola_sized_paintable_get_type())
G_DECLARE_FINAL_TYPE(PimolaSizedPaintable, pimola_sized_paintable, PIMOLA, SIZED_PAINTABLE, GObject)

// A paintable of `hauteur` logical pixels high, as wide as the texture's
// aspect ratio asks, that draws the whole texture into whatever size it gets.
GdkPaintable* pimola_sized_paintable_new(GdkTexture* texture, int hauteur);

G_END_DECLS
