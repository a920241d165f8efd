// Shows the results window over a made-up history of three pupils and stays
// up, for tools/screenshots.sh:
//   pimola_vitrine_resultats clair|sombre [language code]
#include <glib-unix.h>

#include <cstdio>

#include "app/pimola-results-window-private.hpp"
#include "results/fichier_resultats.hpp"
#include "tests/app/historique_essai.hpp"
#include "tests/app/outils_fenetre.hpp"

using namespace pimola;
using namespace pimola::essai;

// Fills a temporary home with the sample series before building the window on it, then turns the
// main loop until the window is mapped and its results are read. Printing "pret" signals
// readiness; after that the loop blocks between events until SIGTERM sets the flag.
int main(int argc, char** argv) {
  const std::string style = argc > 1 ? argv[1] : "clair";
  DossierTemporaire home("pimola-vitrine-resultats");
  application();
  adw_style_manager_set_color_scheme(adw_style_manager_get_default(),
                                     style == "sombre" ? ADW_COLOR_SCHEME_FORCE_DARK : ADW_COLOR_SCHEME_FORCE_LIGHT);
  OptionsResultats options;
  options.chemins = CheminsUtilisateur::depuis_home(home.chemin());
  options.lang = argc > 2 ? argv[2] : "fr";
  for (const SerieEnregistree& s : historique_realiste()) ajoute_resultat(options.chemins, s);
  PimolaResultsWindow* fenetre = pimola_results_window_new(nullptr, options);
  gtk_window_set_default_size(GTK_WINDOW(fenetre), 720, 1560);
  gtk_window_present(GTK_WINDOW(fenetre));
  itere_jusqu_a([&] { return gtk_widget_get_mapped(GTK_WIDGET(fenetre)) && fenetre->etat->lu; });
  // The condition never holds, so the loop keeps turning for the whole 500 limit.
  itere_jusqu_a([] { return false; }, 500);
  std::printf("pret\n");
  // Piped stdout is block-buffered: unflushed, the word would stay unseen while the program waits.
  std::fflush(stdout);
  bool fin = false;
  // GLib runs this callback from the main loop, not in signal context, so a plain bool is enough.
  g_unix_signal_add(SIGTERM, +[](gpointer f) -> gboolean {
    *static_cast<bool*>(f) = true;
    return G_SOURCE_REMOVE;
  }, &fin);
  while (!fin) g_main_context_iteration(nullptr, TRUE);
  gtk_window_destroy(GTK_WINDOW(fenetre));
  return 0;
}
