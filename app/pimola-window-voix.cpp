// Spoken instructions in the window: the instruction is said when an exercise
// shows it, again when the pupil clicks the instruction line, and again in the
// new language after a change of language; the "voice" action, bound to the
// "menu_voix" switch of the settings menu, turns this on and off.
#include "app/pimola-window-private.hpp"

#include "common/protege.hpp"
#include "voice/voix.hpp"

using namespace pimola;

namespace {

// A pre-reader who missed the instruction asks for it again.
void on_clic_consigne(GtkGestureClick*, int, double, double, PimolaWindow* self) noexcept {
  protege("on_clic_consigne", [&] { self->_dit_consigne(); });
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
  etat->voix.demande(GTK_WIDGET(this), [this] { _dit_consigne(); });
}


void _PimolaWindow::_annule_voix() { etat->voix.annule(); }


void _PimolaWindow::_ecoute_clic_consigne() {
  GtkGesture* clic = gtk_gesture_click_new();
  g_signal_connect_object(clic, "released", G_CALLBACK(on_clic_consigne), this, GConnectFlags(0));
  gtk_widget_add_controller(GTK_WIDGET(_label_consigne), GTK_EVENT_CONTROLLER(clic));
}


// Switched off, the voice falls silent from the next instruction on; a sound
// already started plays to its end.
bool _PimolaWindow::_change_voix(GVariant* valeur) {
  change_voix(etat->config, g_variant_get_boolean(valeur));
  sauvegarde_config(etat->config, etat->options.chemins);
  return true;
}
