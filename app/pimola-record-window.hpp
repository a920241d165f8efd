// The window where the teacher records the four instructions in the game's
// language, plays them back and deletes them. The recordings go to the
// teacher's voices folder, where the game looks first.
#pragma once

#include <adwaita.h>

#include <filesystem>
#include <string>

#include "common/chemins.hpp"

G_BEGIN_DECLS

#define PIMOLA_TYPE_RECORD_WINDOW (pimola_record_window_get_type())
G_DECLARE_FINAL_TYPE(PimolaRecordWindow, pimola_record_window, PIMOLA, RECORD_WINDOW, AdwWindow)

G_END_DECLS

namespace pimola {

// What the window is given besides the paths and the language: the tests
// record from a test tone and play through a script of their own.
struct OptionsFenetreEnregistrement {
  std::string source = "autoaudiosrc";   // GStreamer description, fixed by the program
  std::filesystem::path son_script;      // empty: the shared sound script
};

}  // namespace pimola

// A new recording window over `parent` (may be null), shown at once. Its
// buttons are named "enregistrer:<key>", "ecouter:<key>", "supprimer:<key>"
// and the error line "message", for the tests and assistive tools.
GtkWindow* pimola_record_window_new(GtkWindow* parent, const pimola::CheminsUtilisateur& chemins,
                                    std::string lang,
                                    pimola::OptionsFenetreEnregistrement options = {});
