// The results in the window: every finished series appended to the pupil's
// history, the time of each answer counted from the first frame that showed
// its exercise, and the results window opened from the menu.
#include "app/pimola-window-private.hpp"

#include "app/pimola-results-window.hpp"
#include "app/releve_serie.hpp"
#include "common/protege.hpp"
#include "results/fichier_resultats.hpp"

using namespace pimola;

namespace {

std::int64_t maintenant_ms() { return g_get_monotonic_time() / 1000; }


// The frame that shows the exercise set up: its time is when the pupil
// could first see it.
gboolean on_image_exercice(GtkWidget* widget, GdkFrameClock* horloge, gpointer) noexcept {
  protege("on_image_exercice", [&] {
    auto* self = PIMOLA_WINDOW(widget);
    self->etat->tick_releve = 0;
    self->etat->releve->montre(self->etat->serie.exercice_n(),
                               gdk_frame_clock_get_frame_time(horloge) / 1000,
                               horodatage_maintenant());
  });
  return G_SOURCE_REMOVE;
}


std::optional<Nature> nature_connue(Nature nature) {
  if (nature == Nature::indifferent) return std::nullopt;
  return nature;
}

}  // namespace


void _PimolaWindow::_releve_recommence() {
  _releve_annule_image();
  etat->releve->recommence();
}


void _PimolaWindow::_releve_annule_image() {
  if (etat->tick_releve) gtk_widget_remove_tick_callback(GTK_WIDGET(this), etat->tick_releve);
  etat->tick_releve = 0;
}


// An exercise shows its pictures: its time starts at the next frame.
void _PimolaWindow::_releve_montre() {
  _releve_annule_image();
  etat->tick_releve = gtk_widget_add_tick_callback(GTK_WIDGET(this), on_image_exercice, nullptr, nullptr);
}


// The answer just given to the exercise on show; at the tenth, the series
// is appended to the results. A failure to write leaves the game playing.
void _PimolaWindow::_releve_reponse(bool juste) {
  _releve_annule_image();
  const Serie& serie = etat->serie;
  if (!serie.cible()) return;
  ExerciceEnregistre exercice{*serie.cible(), juste, 0, std::nullopt, std::nullopt};
  if (!serie.objets() && serie.plan_mains()) {
    exercice.nature = nature_connue(serie.plan_mains()->main_cible().nature);
    exercice.angle = serie.plan_mains()->angle_cible();
  }
  const ContexteSerie contexte{eleve(etat->config), serie.objets() ? ModeSerie::objets : ModeSerie::mains,
                               _reglages().niveau};
  const auto fini = etat->releve->repond(serie.exercice_n(), exercice, maintenant_ms(),
                                         horodatage_maintenant(), contexte);
  if (fini && !ajoute_resultat(etat->options.chemins, *fini)) etat->echec_enregistrement = true;
}


// One results window at a time; it says once that a series could not be saved.
GtkWindow* _PimolaWindow::_ouvre_resultats() {
  if (etat->resultats) {
    gtk_window_present(etat->resultats);
    return etat->resultats;
  }
  OptionsResultats options{etat->options.chemins, etat->lang, eleve(etat->config),
                           etat->echec_enregistrement};
  etat->echec_enregistrement = false;
  etat->resultats = GTK_WINDOW(pimola_results_window_new(GTK_WINDOW(this), std::move(options)));
  g_object_add_weak_pointer(G_OBJECT(etat->resultats), reinterpret_cast<gpointer*>(&etat->resultats));
  gtk_window_present(etat->resultats);
  return etat->resultats;
}


// The results window may outlive this one: it must not clear a pointer of
// the state deleted with it.
void _PimolaWindow::_oublie_resultats() {
  if (etat->resultats)
    g_object_remove_weak_pointer(G_OBJECT(etat->resultats), reinterpret_cast<gpointer*>(&etat->resultats));
  etat->resultats = nullptr;
}
