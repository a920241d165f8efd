// The results window's parts, shared by its construction, its view and its
// export; the tests read the template widgets.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/pimola-chart.hpp"
#include "app/pimola-results-window.hpp"
#include "common/glib_ptr.hpp"
#include "results/resume.hpp"

struct EtatResultats {
  OptionsResultats options;
  std::vector<pimola::SerieEnregistree> historique;   // the whole file, oldest first
  std::vector<std::string> noms;                      // the drop-down's pupils, after "everybody"
  std::optional<std::string> choix;                   // the pupil shown; everybody when none
  std::vector<pimola::SerieEnregistree> montrees;     // the series of the choice
  bool lu = false;                                    // the history has been read
  pimola::RefPtr<GCancellable> annulation;            // of the reading, when the window goes
};

struct _PimolaResultsWindow {
  AdwWindow parent_instance;

  // Template widgets.
  AdwWindowTitle* _titre;
  GtkDropDown* _choix_eleve;
  GtkButton* _exporter;
  GtkLabel* _message;
  GtkStack* _pile;
  AdwStatusPage* _vide;
  GtkListBox* _resume;
  PimolaChart* _graphique_score;
  PimolaChart* _graphique_temps;
  PimolaChart* _graphique_angle;
  GtkLabel* _titre_recentes;
  GtkListBox* _recentes;

  // Owned.
  EtatResultats* etat;

  std::string t(const char* cle) const;
  void _montre();              // fills every part from etat->montrees
  void _dit(const std::string& message);
};

// How many series the charts and the list show, the most recent.
inline constexpr std::size_t SERIES_RECENTES = 30;

// Numbers as the interface language writes them: "7,4" or "7.4"; "85 %" or "85%".
std::string nombre_texte(const std::string& lang, double valeur, int decimales);
std::string pourcentage_texte(const std::string& lang, double part);
