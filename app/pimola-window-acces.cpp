// Every child can play: the controls' names for a screen reader, the arrow
// keys that answer, where keyboard focus goes as a series runs, a window
// height that no state of the series changes, and the picture that was asked
// for, framed in green after a mistake.
#include "app/pimola-window-private.hpp"

#include "common/protege.hpp"

#include <algorithm>
#include <exception>

using namespace pimola;

void pimola::nomme(GtkWidget* controle, const std::string& nom) {
  gtk_accessible_update_property(GTK_ACCESSIBLE(controle), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                 nom.c_str(), -1);
}


namespace {

void on_menu_visible(PimolaWindow* self) noexcept {
  protege("on_menu_visible", [&] { self->_maj_reponse_possible(); });
}

}  // namespace


// Neutral names: "Image 1" and "Image 2" say where a picture is, never which
// side it shows, so the name cannot give the answer away.
void _PimolaWindow::_nomme_controles() {
  const std::string un = t("nom_image", ValeursTexte{1, std::nullopt});
  const std::string deux = t("nom_image", ValeursTexte{2, std::nullopt});
  for (GtkButton* b : {button_left, button_left_obj}) nomme(GTK_WIDGET(b), un);
  for (GtkButton* b : {button_right, button_right_obj}) nomme(GTK_WIDGET(b), deux);
  // The word the no-pictures message uses when it sends the pupil there.
  const std::string configuration = t("menu_configuration");
  nomme(GTK_WIDGET(_menu_toggle), configuration);
  gtk_widget_set_tooltip_text(GTK_WIDGET(_menu_toggle), configuration.c_str());
  // Heard as the description too: newer toolkits no longer make one of the tooltip.
  gtk_accessible_update_property(GTK_ACCESSIBLE(_menu_toggle), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION,
                                 configuration.c_str(), -1);
}


// The pictures inside the buttons say nothing the buttons' names do not.
void _PimolaWindow::_prepare_acces() {
  for (GtkPicture* image : {_picture_left, _picture_right, _picture_left_obj, _picture_right_obj})
    gtk_accessible_update_state(GTK_ACCESSIBLE(image), GTK_ACCESSIBLE_STATE_HIDDEN, TRUE, -1);
  // The arrow keys answer through the "answer" action; it is disabled while
  // the menu is open, so that they move in the menu then.
  g_signal_connect_object(_popover, "notify::visible", G_CALLBACK(on_menu_visible), this,
                          G_CONNECT_SWAPPED);
  _nomme_controles();
  _fixe_hauteur();
}


// The button of the mode of the exercise on show.
GtkButton* _PimolaWindow::_bouton_du_slot(Slot slot) {
  const bool objets = etat->serie.objets();
  if (slot == Slot::left) return objets ? button_left_obj : button_left;
  return objets ? button_right_obj : button_right;
}


// Exactly what a click on that button does, and only when a click could: the
// keys of the open settings menu stay the menu's.
bool _PimolaWindow::_repond_au_clavier(Slot slot) {
  if (gtk_widget_get_visible(GTK_WIDGET(_popover))) return false;
  GtkButton* bouton = _bouton_du_slot(slot);
  if (!gtk_widget_get_mapped(GTK_WIDGET(bouton)) || !gtk_widget_is_sensitive(GTK_WIDGET(bouton)))
    return false;
  g_signal_emit_by_name(bouton, "clicked");
  return true;
}


// Focus moves only when the pupil is in the game: a series that the open
// menu started leaves the keyboard in the menu.
void _PimolaWindow::_place_focus(GtkWidget* cible) {
  if (gtk_widget_get_visible(GTK_WIDGET(_popover))) return;
  gtk_widget_grab_focus(cible);
}


// The game area takes the focus itself while no button of it can.
void _PimolaWindow::_garde_focus_dans_le_jeu() {
  gtk_widget_set_focusable(GTK_WIDGET(_mode_stack), TRUE);
  _place_focus(GTK_WIDGET(_mode_stack));
}


// After an answer both buttons are disabled and would drop the focus out of
// the game, where the next Space could open the menu: the game area holds it
// for the pause instead, and Space or Enter there does nothing.
void _PimolaWindow::_apres_reponse(bool juste) {
  _maj_reponse_possible();
  _garde_focus_dans_le_jeu();
  const Serie& serie = etat->serie;
  if (juste || !serie.cible()) return;
  const Slot slot = serie.cote_slot().left == serie.cible() ? Slot::left : Slot::right;
  gtk_widget_add_css_class(GTK_WIDGET(_bouton_du_slot(slot)), "reponse-attendue");
}


// The next exercise, the no-pictures message or the end screen: the frame of
// the last mistake goes, and the focus is where the next key press is meant.
void _PimolaWindow::_apres_avance() {
  _maj_reponse_possible();
  for (GtkButton* b : {button_left, button_right, button_left_obj, button_right_obj})
    gtk_widget_remove_css_class(GTK_WIDGET(b), "reponse-attendue");
  GtkWidget* gauche = GTK_WIDGET(_bouton_du_slot(Slot::left));
  if (gtk_widget_get_visible(GTK_WIDGET(_bouton_rejouer)))
    _place_focus(GTK_WIDGET(_bouton_rejouer));
  else if (gtk_widget_is_sensitive(gauche))
    _place_focus(gauche);
  else
    _garde_focus_dans_le_jeu();
  // Out of the Tab order again once a button has the focus.
  if (!gtk_widget_has_focus(GTK_WIDGET(_mode_stack)))
    gtk_widget_set_focusable(GTK_WIDGET(_mode_stack), FALSE);
}


namespace {

int hauteur_naturelle(GtkWidget* w) {
  int minimum = 0, naturelle = 0;
  gtk_widget_measure(w, GTK_ORIENTATION_VERTICAL, -1, &minimum, &naturelle, nullptr, nullptr);
  return naturelle;
}

}  // namespace


// The window takes the natural size of its content and must never jump: the
// game's content is given, once, the height of its tallest state. The end
// screen adds the replay button below one line of score; the no-pictures
// message has two lines and no replay button. Every other state is lower.
void _PimolaWindow::_fixe_hauteur() {
  GtkWidget* racine = gtk_widget_get_parent(GTK_WIDGET(_label_consigne));
  GtkWidget* rejouer = GTK_WIDGET(_bouton_rejouer);
  const std::string avant = gtk_label_get_text(_label_consigne);
  const bool rejouer_visible = gtk_widget_get_visible(rejouer);
  gtk_label_set_text(_label_consigne, t("aucune_image").c_str());
  gtk_widget_set_visible(rejouer, FALSE);
  const int deux_lignes = hauteur_naturelle(racine);
  gtk_label_set_text(_label_consigne, t("fin_score", ValeursTexte{std::nullopt, 10}).c_str());
  gtk_widget_set_visible(rejouer, TRUE);
  const int fin = hauteur_naturelle(racine);
  gtk_label_set_text(_label_consigne, avant.c_str());
  gtk_widget_set_visible(rejouer, rejouer_visible);
  // The request leaves out the margins that the measure counts.
  const int marges = gtk_widget_get_margin_top(racine) + gtk_widget_get_margin_bottom(racine);
  gtk_widget_set_size_request(racine, -1, std::max(deux_lignes, fin) - marges);
}
