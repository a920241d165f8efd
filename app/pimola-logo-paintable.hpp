// The logo file is drawn at twice the header bar's scale so it stays sharp on
// high-density screens; this paintable shows it at its intended logical height.
#pragma once

#include <gtk/gtk.h>

G_BEGIN_DECLS

#define PIMOLA_TYPE_LOGO_PAINTABLE (pimola_logo_paintable_get_type())
G_DECLARE_FINAL_TYPE(PimolaLogoPaintable, pimola_logo_paintable, PIMOLA, LOGO_PAINTABLE, GObject)

// A paintable of `hauteur` logical pixels high, as wide as the texture's
// aspect ratio asks, that draws the whole texture into whatever size it gets.
GdkPaintable* pimola_logo_paintable_new(GdkTexture* texture, int hauteur);

G_END_DECLS
