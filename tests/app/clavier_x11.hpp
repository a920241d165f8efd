// Real key presses for the window tests, typed by the X server's test
// extension. Kept apart: the X headers define macros (None, Bool) that clash
// with the test framework's names.
#pragma once

#include <gtk/gtk.h>

namespace pimola::essai {

// True when the display is an X display, where keys can be typed.
bool clavier_x11();

// Gives the window the keyboard, as a click on its title would; false when
// the window did not become active.
bool prend_le_clavier(GtkWindow* fenetre);

// Presses and releases the key of a GDK key value (GDK_KEY_Left...), which
// goes to the window that has the keyboard; false when no key of the
// keyboard gives that value.
bool presse_touche(GtkWindow* fenetre, guint valeur);

}  // namespace pimola::essai
