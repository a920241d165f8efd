// Spoken instructions in the window: the instruction is said when an exercise
// shows it, again when the pupil clicks the instruction line, and again in the
// new language after a change of language; the "menu_voix" switch of the
// settings menu turns this on and off.
#include "app/pimola-window-private.hpp"

#include <exception>

#include "voice/voix.hpp"

using namespace pimola;

namespace {

// No exception may reach the toolkit: saying is never worth more than silence.
template <typename Action>
void sans_exception(const char* quoi, Action action) noexcept {
  try {
    action();
  } catch (const std::exception& erreur) {
    g_warning("%s: %s", quoi, erreur.what());
  } catch (...) {
    g_warning("%s failed", quoi);
  }
}


void on_voix(GtkSwitch* interrupteur, GParamSpec*, PimolaWindow* self) noexcept {
  sans_exception("voice switch", [&] { self->_on_voix_change(interrupteur); });
}


// A pre-reader who missed the instruction asks for it again.
void on_clic_consigne(GtkGestureClick*, int, double, double, PimolaWindow* self) noexcept {
  sans_exception("instruction click", [&] { self->_dit_consigne(); });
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


void _PimolaWindow::_ecoute_clic_consigne() {
  GtkGesture* clic = gtk_gesture_click_new();
  g_signal_connect_object(clic, "released", G_CALLBACK(on_clic_consigne), this, GConnectFlags(0));
  gtk_widget_add_controller(GTK_WIDGET(_label_consigne), GTK_EVENT_CONTROLLER(clic));
}


// The voice switch sits right after the random-position row; its state comes
// from the record before its handler is connected.
void _PimolaWindow::_remplit_voix(GtkWidget* boite) {
  GtkWidget* interrupteur = gtk_switch_new();
  gtk_widget_set_valign(interrupteur, GTK_ALIGN_CENTER);
  gtk_switch_set_active(GTK_SWITCH(interrupteur), voix_active(etat->config));
  g_signal_connect_object(interrupteur, "notify::active", G_CALLBACK(on_voix), this,
                          GConnectFlags(0));
  GtkWidget* rangee = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
  GtkWidget* label = gtk_label_new(t("menu_voix").c_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  gtk_widget_set_hexpand(label, TRUE);
  gtk_box_append(GTK_BOX(rangee), label);
  gtk_box_append(GTK_BOX(rangee), interrupteur);
  gtk_box_append(GTK_BOX(boite), rangee);
}


// Switched off, the voice falls silent from the next instruction on; a sound
// already started plays to its end.
void _PimolaWindow::_on_voix_change(GtkSwitch* interrupteur) {
  change_voix(etat->config, gtk_switch_get_active(interrupteur));
  sauvegarde_config(etat->config, etat->options.chemins);
}
