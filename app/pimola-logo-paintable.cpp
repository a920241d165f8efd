/*
 * Wraps a texture in a paintable whose natural size follows a chosen height rather than the
 * texture's own pixels. Containers ask for the natural width and height to lay it out, then
 * drawing is handed to the texture at whatever size was granted.
 */
#include "app/pimola-logo-paintable.hpp"

struct _PimolaLogoPaintable {
  GObject parent_instance;
  GdkTexture* texture;  // owned
  int hauteur;
};

static void pimola_logo_paintable_iface_init(GdkPaintableInterface* iface);

G_DEFINE_FINAL_TYPE_WITH_CODE(PimolaLogoPaintable, pimola_logo_paintable, G_TYPE_OBJECT,
                              G_IMPLEMENT_INTERFACE(GDK_TYPE_PAINTABLE,
                                                    pimola_logo_paintable_iface_init))


static void logo_snapshot(GdkPaintable* paintable, GdkSnapshot* snapshot, double largeur,
                          double hauteur) noexcept {
  auto* self = PIMOLA_LOGO_PAINTABLE(paintable);
  gdk_paintable_snapshot(GDK_PAINTABLE(self->texture), snapshot, largeur, hauteur);
}


static int logo_largeur(GdkPaintable* paintable) noexcept {
  auto* self = PIMOLA_LOGO_PAINTABLE(paintable);
  const int l = gdk_texture_get_width(self->texture);
  const int h = gdk_texture_get_height(self->texture);
  // Adding half the divisor rounds to the nearest pixel: a texture of 200 by 60 shown 32 high
  // gives 6430 / 60 = 107, where plain division would give 106.
  return h > 0 ? (l * self->hauteur + h / 2) / h : 0;
}


static int logo_hauteur(GdkPaintable* paintable) noexcept {
  return PIMOLA_LOGO_PAINTABLE(paintable)->hauteur;
}


static GdkPaintableFlags logo_drapeaux(GdkPaintable*) noexcept {
  // These flags promise that picture and size stay put, so neither field may change after
  // pimola_logo_paintable_new without dropping them and signalling the change.
  return GdkPaintableFlags(GDK_PAINTABLE_STATIC_CONTENTS | GDK_PAINTABLE_STATIC_SIZE);
}


static void pimola_logo_paintable_iface_init(GdkPaintableInterface* iface) {
  iface->snapshot = logo_snapshot;
  iface->get_intrinsic_width = logo_largeur;
  iface->get_intrinsic_height = logo_hauteur;
  iface->get_flags = logo_drapeaux;
}


static void pimola_logo_paintable_finalize(GObject* objet) {
  g_clear_object(&PIMOLA_LOGO_PAINTABLE(objet)->texture);
  G_OBJECT_CLASS(pimola_logo_paintable_parent_class)->finalize(objet);
}


static void pimola_logo_paintable_class_init(PimolaLogoPaintableClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = pimola_logo_paintable_finalize;
}


static void pimola_logo_paintable_init(PimolaLogoPaintable*) {}


GdkPaintable* pimola_logo_paintable_new(GdkTexture* texture, int hauteur) {
  auto* self = PIMOLA_LOGO_PAINTABLE(g_object_new(PIMOLA_TYPE_LOGO_PAINTABLE, nullptr));
  // Holds a reference of its own, released in finalize; the caller keeps theirs.
  self->texture = GDK_TEXTURE(g_object_ref(texture));
  self->hauteur = hauteur;
  return GDK_PAINTABLE(self);
}
