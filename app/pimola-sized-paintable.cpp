/*
 * Wraps a texture in a GdkPaintable that reports a chosen height, and a width in proportion, as
 * its natural size. Widgets can then lay out a large picture at a small size without a scaled copy
 * of it. Texture and height are set once, on creation, and the paintable callbacks only read them.
 */
#include "app/pimola-sized-paintable.hpp"

#include "common/protege.hpp"

using pimola::protege;

struct _PimolaSizedPaintable {
  GObject parent_instance;
  GdkTexture* texture;  // owned
  int hauteur;
};

static void pimola_sized_paintable_iface_init(GdkPaintableInterface* iface);

G_DEFINE_FINAL_TYPE_WITH_CODE(PimolaSizedPaintable, pimola_sized_paintable, G_TYPE_OBJECT,
                              G_IMPLEMENT_INTERFACE(GDK_TYPE_PAINTABLE,
                                                    pimola_sized_paintable_iface_init))


static void sized_snapshot(GdkPaintable* paintable, GdkSnapshot* snapshot, double largeur,
                           double hauteur) noexcept {
  protege("sized_snapshot", [&] {
    auto* self = PIMOLA_SIZED_PAINTABLE(paintable);
    // Fills the size the widget gives, which may differ from the natural one; keeping the
    // proportions is left to the widget.
    gdk_paintable_snapshot(GDK_PAINTABLE(self->texture), snapshot, largeur, hauteur);
  });
}


static int largeur_a_la_hauteur(const PimolaSizedPaintable* self) {
  const int l = gdk_texture_get_width(self->texture);
  const int h = gdk_texture_get_height(self->texture);
  // Adding h / 2 rounds to the nearest pixel instead of down: a 100 by 30 texture at height 20
  // gives (2000 + 15) / 30 = 67, not 66.
  return h > 0 ? (l * self->hauteur + h / 2) / h : 0;
}


static int sized_largeur(GdkPaintable* paintable) noexcept {
  return protege("sized_largeur", [&] { return largeur_a_la_hauteur(PIMOLA_SIZED_PAINTABLE(paintable)); },
                 0);
}


static int sized_hauteur(GdkPaintable* paintable) noexcept {
  return protege("sized_hauteur", [&] { return PIMOLA_SIZED_PAINTABLE(paintable)->hauteur; }, 0);
}


// Promises GTK that neither picture nor size will change, so no invalidation is ever emitted. Code
// that altered either later would have to drop these flags and emit the signals.
static GdkPaintableFlags sized_drapeaux(GdkPaintable*) noexcept {
  return GdkPaintableFlags(GDK_PAINTABLE_STATIC_CONTENTS | GDK_PAINTABLE_STATIC_SIZE);
}


static void pimola_sized_paintable_iface_init(GdkPaintableInterface* iface) {
  iface->snapshot = sized_snapshot;
  iface->get_intrinsic_width = sized_largeur;
  iface->get_intrinsic_height = sized_hauteur;
  iface->get_flags = sized_drapeaux;
}


static void pimola_sized_paintable_finalize(GObject* objet) {
  protege("pimola_sized_paintable_finalize",
          [&] { g_clear_object(&PIMOLA_SIZED_PAINTABLE(objet)->texture); });
  G_OBJECT_CLASS(pimola_sized_paintable_parent_class)->finalize(objet);
}


static void pimola_sized_paintable_class_init(PimolaSizedPaintableClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = pimola_sized_paintable_finalize;
}


static void pimola_sized_paintable_init(PimolaSizedPaintable*) {}


// Takes its own reference to the texture, so the caller keeps its own; the new object belongs to
// the caller.
GdkPaintable* pimola_sized_paintable_new(GdkTexture* texture, int hauteur) {
  auto* self = PIMOLA_SIZED_PAINTABLE(g_object_new(PIMOLA_TYPE_SIZED_PAINTABLE, nullptr));
  self->texture = GDK_TEXTURE(g_object_ref(texture));
  self->hauteur = hauteur;
  return GDK_PAINTABLE(self);
}
