// Spoken instructions in the window: the instruction is said when an exercise
// shows it, again when the pupil clicks the instruction line, and again in the
// new language after a change of language; one instruction is said at a
// time, so each of these stops the one still speaking, and so does closing
// the window. The "voice" action, bound to the "menu_voix" switch of the
// settings menu, turns this on and off; where no voice speaks the language of
// the texts, the switch says so.
#include "app/pimola-window-private.hpp"

#include "common/protege.hpp"
#include "voice/voix.hpp"

using namespace pimola;

namespace {

DossiersVoix dossiers_de(const OptionsFenetre& options) {
  return options.cherche_voix ? dossiers_voix(options.chemins, options.cherche_voix())
                              : dossiers_voix(options.chemins);
}


// Says the instruction on show, if the voice is on; nothing while the line
// shows feedback, the final score or the no-pictures message.
void dit(PimolaWindow* self, bool repetition) {
  const EtatFenetre& e = *self->etat;
  const Serie& serie = e.serie;
  if (serie.etat() != EtatSerie::question || !serie.cible()) return;
  if (serie.affichage_consigne() != AffichageConsigne::instruction) return;
  if (!voix_active(e.config)) return;
  voix_consignes().dit(e.lang, cle_instruction(*serie.cible(), serie.objets()),
                       dossiers_de(e.options), e.options.son_script, repetition);
}


// A pre-reader who missed the instruction asks for it again; a second click
// just after the first lets the voice go on.
void on_clic_consigne(GtkGestureClick*, int, double, double, PimolaWindow* self) noexcept {
  protege("on_clic_consigne", [&] { dit(self, true); });
}

}  // namespace


void _PimolaWindow::_dit_consigne() { dit(this, false); }


// Looking for the recording and starting the sound script take as long as
// the rest of a set-up, and the player then shares the processor: the
// instruction is said once the frame that shows the set-up is painted (at
// start, the window's first frame) and the window idle. A newer set-up or the
// window's end takes the place of a pending one; the state is read when it
// runs, so it says what is then on show. Texts in another language silence
// the instruction still said in the former one at once.
void _PimolaWindow::_annonce_consigne() {
  voix_consignes().suit_langue(etat->lang);
  etat->voix.demande(GTK_WIDGET(this), [this] { _dit_consigne(); });
}


void _PimolaWindow::_annule_voix() {
  etat->voix.annule();
  voix_consignes().tait();
}


void _PimolaWindow::_ecoute_clic_consigne() {
  GtkGesture* clic = gtk_gesture_click_new();
  g_signal_connect_object(clic, "released", G_CALLBACK(on_clic_consigne), this, GConnectFlags(0));
  gtk_widget_add_controller(GTK_WIDGET(_label_consigne), GTK_EVENT_CONTROLLER(clic));
}


// Where the school locked the voice, or nothing can speak the texts' language
// (no voice shipped, nothing recorded), the switch cannot be used and its
// tooltip says why; the setting itself is kept for when a voice comes.
void _PimolaWindow::_montre_voix_disponible(GtkWidget* interrupteur) {
  const bool verrou = _reglage_verrouille("voix");
  const bool disponible = voix_disponible(etat->lang, dossiers_de(etat->options));
  // The switch is bound to the "voice" action: disabling the action greys it.
  pimola_window_autorise_reglage(this, "voix", !verrou && disponible);
  const char* raison = verrou ? "regle_etablissement" : disponible ? nullptr : "voix_indisponible";
  gtk_widget_set_tooltip_text(interrupteur, raison ? t(raison).c_str() : nullptr);
}


// Switched off, the voice falls silent from the next instruction on; a sound
// already started plays to its end.
bool _PimolaWindow::_change_voix(GVariant* valeur) {
  change_voix(etat->config, g_variant_get_boolean(valeur));
  sauvegarde_config(etat->config, etat->options.chemins);
  return true;
}
