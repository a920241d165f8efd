// The game's one window: it holds the whole game state for the program's
// lifetime and runs the series in its widgets.
#pragma once

#include <adwaita.h>

#include <string>
#include <string_view>

#include "app/pimola-app.hpp"

G_BEGIN_DECLS

#define PIMOLA_TYPE_WINDOW (pimola_window_get_type())
G_DECLARE_FINAL_TYPE(PimolaWindow, pimola_window, PIMOLA, WINDOW, AdwApplicationWindow)

G_END_DECLS

// A new window of the application, its first exercise already set up.
PimolaWindow* pimola_window_new(PimolaApp* app);

// Titles the window: "Pimola", followed by the name of the pupil who plays.
void pimola_window_maj_titre(PimolaWindow* self);

// The text of a key in the window's language.
std::string pimola_window_t(PimolaWindow* self, std::string_view cle);

// Lets the user change a setting, named as in the settings file ("mode",
// "niveau", "position_aleatoire", "voix", "language", "images_dir"), or not:
// its control in the menu is then greyed. False for a name that is no setting.
bool pimola_window_autorise_reglage(PimolaWindow* self, std::string_view reglage, bool autorise);
