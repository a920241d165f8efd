// The application object: one running game per desktop session, the style
// sheet, and the window brought to the front at each start.
#pragma once

#include <adwaita.h>

#include <memory>

G_BEGIN_DECLS

#define PIMOLA_TYPE_APP (pimola_app_get_type())
G_DECLARE_FINAL_TYPE(PimolaApp, pimola_app, PIMOLA, APP, AdwApplication)

G_END_DECLS

namespace pimola {

inline constexpr const char* APPLICATION_ID = "org.kavrel.Pimola";

// One rule per line: instruction line, its two feedback colours, header line;
// objects buttons without the theme's padding; the picture that was asked
// for after a mistake, at full strength in a frame of the success colour.
// Newer themes fade a disabled picture itself as well as its disabled button,
// hence the second rule for the picture inside. The theme eases a button's
// outline over 200 ms: on the answer buttons it changes at once, so that the
// green frame is gone, not fading, when the next exercise shows.
inline constexpr const char* CSS =
    ".consigne { font-size: 20pt; font-weight: bold; }\n"
    ".consigne-bravo { color: #1a7f37; }\n"
    ".consigne-erreur { color: #cf222e; }\n"
    ".entete { font-size: 13pt; }\n"
    "button.objet { padding: 0; min-width: 0; min-height: 0; }\n"
    "button.reponse { transition-property: background-color, background, border-radius, filter, opacity; }\n"
    "button.reponse-attendue, button.reponse-attendue:disabled { filter: none; opacity: 1; "
    "outline: 5px solid #1a7f37; outline-offset: -5px; transition: none; }\n"
    "button.reponse-attendue > picture, button.reponse-attendue > picture:disabled { "
    "filter: none; opacity: 1; transition: none; }\n";

// A new application object; tests pass another identifier or other flags so
// that several of them can run at once on one session bus.
PimolaApp* pimola_app_new(const char* id = APPLICATION_ID,
                          GApplicationFlags flags = G_APPLICATION_DEFAULT_FLAGS);

// Registers the application, as the running instance or as a messenger to it.
// Where the session bus refuses the registration, the game still starts, as a
// lone instance. False only when even that fails.
bool enregistre_application(GApplication* app);

struct Debut;

// Asks the application to read the settings and the pictures folder as it
// starts, and to prepare the first exercise's pictures while the toolkit
// starts (app/debut.hpp). Without it, as in tests, the window reads them.
void prepare_au_demarrage(PimolaApp* app);

// What the start prepared, once: the first window takes it. Nothing when
// nothing was prepared or it was already taken.
std::unique_ptr<Debut> prend_debut(PimolaApp* app);

// Runs the game with an empty argument list; the process's status is always 0.
int lance_pimola();

}  // namespace pimola
