// Spoken instructions in the window: the instruction is said when an exercise
// shows it, again when the pupil clicks the instruction line, and again in the
// new language after a change of language; the "menu_voix" switch of the
// settings menu (built with the other settings) turns this on and off.
#include "app/pimola-window-private.hpp"

#include "common/protege.hpp"
#include "voice/voix.hpp"

using namespace pimola;

namespace {

// A pre-reader who missed the instruction asks for it again.
void on_clic_consigne(GtkGestureClick*, int, double, double, PimolaWindow* self) noexcept {
  protege("on_clic_consigne", [&] { self->_dit_consigne(); });
}


// The instruction announced by the last set-up, once the window is idle.
gboolean on_voix_au_repos(gpointer donnees) noexcept {
  auto* self = static_cast<PimolaWindow*>(donnees);
  protege("on_voix_au_repos", [&] {
    self->etat->source_voix = 0;
    self->_dit_consigne();
  });
  return G_SOURCE_REMOVE;
}

// The frame that shows the set-up is being made: the instruction is said once
// it is painted and the window idle.
gboolean on_image_voix(GtkWidget*, GdkFrameClock*, gpointer donnees) noexcept {
  auto* self = static_cast<PimolaWindow*>(donnees);
  protege("on_image_voix", [&] {
    self->etat->rappel_voix = 0;
    self->etat->source_voix = g_idle_add_full(G_PRIORITY_LOW, on_voix_au_repos, self, nullptr);
  });
  return G_SOURCE_REMOVE;
}

}  // namespace


// Says the instruction on show, if the voice is on; nothing while the line
// shows feedback, the final score or the no-pictures message.
void _PimolaWindow::_dit_consigne() {
  const EtatFenetre& e = *etat;
  const Serie& serie = e.serie;
  if (serie.etat() != EtatSerie::question || !serie.cible()) return;
  if (serie.affichage_consigne() != AffichageConsigne::instruction) return;
  if (!voix_active(e.config)) return;
  const DossiersVoix dossiers =
      e.options.cherche_voix
          ? DossiersVoix{e.options.chemins.config_dir / VOIX_DOSSIER, e.options.cherche_voix()}
          : dossiers_voix(e.options.chemins);
  dit_consigne(e.lang, cle_instruction(*serie.cible(), serie.objets()), dossiers,
               e.options.son_script);
}


// Looking for the recording and starting the sound script take as long as
// the rest of a set-up, and the player then shares the processor: the
// instruction is said once the frame that shows the set-up is painted (at
// start, the window's first frame) and the window idle. A newer set-up or the
// window's end takes the place of a pending one; the state is read when it
// runs, so it says what is then on show.
void _PimolaWindow::_annonce_consigne() {
  _annule_voix();
  etat->rappel_voix = gtk_widget_add_tick_callback(GTK_WIDGET(this), on_image_voix, this, nullptr);
}


void _PimolaWindow::_annule_voix() {
  if (etat->rappel_voix) gtk_widget_remove_tick_callback(GTK_WIDGET(this), etat->rappel_voix);
  etat->rappel_voix = 0;
  if (etat->source_voix) g_source_remove(etat->source_voix);
  etat->source_voix = 0;
}


void _PimolaWindow::_ecoute_clic_consigne() {
  GtkGesture* clic = gtk_gesture_click_new();
  g_signal_connect_object(clic, "released", G_CALLBACK(on_clic_consigne), this, GConnectFlags(0));
  gtk_widget_add_controller(GTK_WIDGET(_label_consigne), GTK_EVENT_CONTROLLER(clic));
}


// Switched off, the voice falls silent from the next instruction on; a sound
// already started plays to its end.
void _PimolaWindow::_on_voix_change(GtkSwitch* interrupteur) {
  change_voix(etat->config, gtk_switch_get_active(interrupteur));
  sauvegarde_config(etat->config, etat->options.chemins);
}
