#include "tests/app/clavier_x11.hpp"

#include "tests/app/outils_fenetre.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/x11/gdkx.h>

namespace pimola::essai {

// The toolkit's X11 back end is deprecated in newer versions but still the
// one the virtual display runs: these tests type through it on purpose.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace {

Display* affichage(GtkWindow* fenetre) {
  return gdk_x11_display_get_xdisplay(gtk_widget_get_display(GTK_WIDGET(fenetre)));
}

}  // namespace


bool clavier_x11() { return GDK_IS_X11_DISPLAY(gdk_display_get_default()); }


bool prend_le_clavier(GtkWindow* fenetre) {
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(fenetre));
  XSetInputFocus(affichage(fenetre), gdk_x11_surface_get_xid(surface), RevertToParent,
                 CurrentTime);
  XSync(affichage(fenetre), False);
  return itere_jusqu_a([&] { return gtk_window_is_active(fenetre); });
}

G_GNUC_END_IGNORE_DEPRECATIONS


// GDK's key values are the X key symbols.
bool presse_touche(GtkWindow* fenetre, guint valeur) {
  Display* d = affichage(fenetre);
  const KeyCode code = XKeysymToKeycode(d, valeur);
  if (code == 0) return false;
  XTestFakeKeyEvent(d, code, True, CurrentTime);
  XTestFakeKeyEvent(d, code, False, CurrentTime);
  XSync(d, False);
  return true;
}

}  // namespace pimola::essai
