// The results window for the adults: the history of finished series of one
// pupil or of everybody, summed up, charted and listed, and its CSV export.
#pragma once

#include <adwaita.h>

#include <filesystem>
#include <optional>
#include <string>

#include "common/chemins.hpp"

G_BEGIN_DECLS

#define PIMOLA_TYPE_RESULTS_WINDOW (pimola_results_window_get_type())
G_DECLARE_FINAL_TYPE(PimolaResultsWindow, pimola_results_window, PIMOLA, RESULTS_WINDOW, AdwWindow)

G_END_DECLS

struct OptionsResultats {
  pimola::CheminsUtilisateur chemins;       // where the results file is
  std::string lang = "fr";                  // the interface language
  std::optional<std::string> eleve;         // the pupil shown first; everybody when none
  // Set by the game when a series could not be saved since it last opened
  // this window: the window says so once, at its top.
  bool echec_enregistrement = false;
};

// A new results window over `parent` (may be null); it reads the history in
// a thread, showing a spinner until then. The caller presents it.
PimolaResultsWindow* pimola_results_window_new(GtkWindow* parent, OptionsResultats options);

// Shows one pupil's series, or everybody's (nothing).
void pimola_results_window_choisis_eleve(PimolaResultsWindow* self, const std::optional<std::string>& eleve);

// Writes the CSV of the series shown to `fichier`, replacing it whole (the
// save dialog asked before); false, and a message in the window, when it
// cannot, or before the history is read. The export button's dialog ends here.
bool pimola_results_window_exporte(PimolaResultsWindow* self, const std::filesystem::path& fichier);
