// Who plays: the current pupil, chosen in the settings menu through the
// "pupil" action, shown in the window's title and written with every finished
// series; the names added through a short dialog and the current one removed
// after a confirmation ("add-pupil", "remove-pupil"). A school that locks the
// list ("eleves") gives the names: the pupils still choose theirs, nobody
// adds or removes one.
#include "app/pimola-window-private.hpp"

#include <algorithm>
#include <string>

#include "common/protege.hpp"

using namespace pimola;

namespace {

constexpr const char* REPONSE_AJOUT = "add";
constexpr const char* REPONSE_RETRAIT = "remove";
constexpr const char* REPONSE_ANNULE = "cancel";


void autorise_action(PimolaWindow* self, const char* nom, bool active) {
  g_simple_action_set_enabled(G_SIMPLE_ACTION(g_action_map_lookup_action(G_ACTION_MAP(self), nom)), active);
}


// libadwaita 1.6 deprecates the message dialog for one that 1.2 lacks; the
// dialog still works there, and one code path serves both.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

AdwMessageDialog* dialogue_de(GtkWidget* enfant) { return ADW_MESSAGE_DIALOG(gtk_widget_get_root(enfant)); }


// The add button takes only a name the list would take whole.
void on_nom_change(GtkEditable* entree, PimolaWindow* self) noexcept {
  protege("on_nom_change", [&] {
    const bool valable = nouveau_nom_eleve(self->etat->config, gtk_editable_get_text(entree)).has_value();
    adw_message_dialog_set_response_enabled(dialogue_de(GTK_WIDGET(entree)), REPONSE_AJOUT, valable);
  });
}


// Enter adds the name, as the add button would, when that button could.
void on_nom_valide(GtkEntry* entree, gpointer) noexcept {
  protege("on_nom_valide", [&] {
    AdwMessageDialog* dialogue = dialogue_de(GTK_WIDGET(entree));
    if (!adw_message_dialog_get_response_enabled(dialogue, REPONSE_AJOUT)) return;
    adw_message_dialog_response(dialogue, REPONSE_AJOUT);
    gtk_window_close(GTK_WINDOW(dialogue));
  });
}


void on_reponse_ajout(AdwMessageDialog* dialogue, const char* reponse, PimolaWindow* self) noexcept {
  protege("on_reponse_ajout", [&] {
    if (std::string_view(reponse) != REPONSE_AJOUT) return;
    GtkWidget* entree = adw_message_dialog_get_extra_child(dialogue);
    self->_ajoute_eleve(gtk_editable_get_text(GTK_EDITABLE(entree)));
  });
}


void on_reponse_retrait(AdwMessageDialog* dialogue, const char* reponse, PimolaWindow* self) noexcept {
  protege("on_reponse_retrait", [&] {
    const auto* nom = static_cast<const char*>(g_object_get_data(G_OBJECT(dialogue), "pimola-eleve"));
    if (std::string_view(reponse) == REPONSE_RETRAIT && nom) self->_retire_eleve(nom);
  });
}


// A dialog of the window with a cancel answer and one other, `reponse`.
AdwMessageDialog* dialogue_nouveau(PimolaWindow* self, const std::string& titre, const char* reponse,
                                   const std::string& texte, AdwResponseAppearance apparence) {
  auto* dialogue = ADW_MESSAGE_DIALOG(adw_message_dialog_new(GTK_WINDOW(self), titre.c_str(), nullptr));
  adw_message_dialog_add_response(dialogue, REPONSE_ANNULE, self->t("annuler").c_str());
  adw_message_dialog_add_response(dialogue, reponse, texte.c_str());
  adw_message_dialog_set_response_appearance(dialogue, reponse, apparence);
  adw_message_dialog_set_close_response(dialogue, REPONSE_ANNULE);
  return dialogue;
}

}  // namespace


GtkWindow* _PimolaWindow::_ouvre_ajout_eleve() {
  gtk_popover_popdown(_popover);
  AdwMessageDialog* dialogue = dialogue_nouveau(this, t("eleve_nouveau"), REPONSE_AJOUT,
                                                t("eleve_ajouter_bouton"), ADW_RESPONSE_SUGGESTED);
  adw_message_dialog_set_default_response(dialogue, REPONSE_AJOUT);
  adw_message_dialog_set_response_enabled(dialogue, REPONSE_AJOUT, FALSE);
  GtkWidget* entree = gtk_entry_new();
  gtk_entry_set_placeholder_text(GTK_ENTRY(entree), t("eleve_nom").c_str());
  nomme(entree, t("eleve_nom"));
  adw_message_dialog_set_extra_child(dialogue, entree);
  g_signal_connect_object(entree, "changed", G_CALLBACK(on_nom_change), this, GConnectFlags(0));
  g_signal_connect(entree, "activate", G_CALLBACK(on_nom_valide), nullptr);
  g_signal_connect_object(dialogue, "response", G_CALLBACK(on_reponse_ajout), this, GConnectFlags(0));
  gtk_window_present(GTK_WINDOW(dialogue));
  gtk_widget_grab_focus(entree);
  return GTK_WINDOW(dialogue);
}


// The name removed is the one shown when the dialog opened.
GtkWindow* _PimolaWindow::_ouvre_retrait_eleve() {
  const std::optional<std::string> nom = eleve(etat->config);
  if (!nom) return nullptr;
  gtk_popover_popdown(_popover);
  // The name heads the dialog, the question goes in its body: a heading the
  // length of the question does not wrap in newer libadwaita and would be cut.
  AdwMessageDialog* dialogue =
      dialogue_nouveau(this, *nom, REPONSE_RETRAIT, t("eleve_retirer_bouton"), ADW_RESPONSE_DESTRUCTIVE);
  const std::string texte = t("eleve_retirer_question") + "\n" + t("eleve_retirer_detail");
  adw_message_dialog_set_body(dialogue, texte.c_str());
  adw_message_dialog_set_default_response(dialogue, REPONSE_ANNULE);
  g_object_set_data_full(G_OBJECT(dialogue), "pimola-eleve", g_strdup(nom->c_str()), g_free);
  g_signal_connect_object(dialogue, "response", G_CALLBACK(on_reponse_retrait), this, GConnectFlags(0));
  gtk_window_present(GTK_WINDOW(dialogue));
  return GTK_WINDOW(dialogue);
}

G_GNUC_END_IGNORE_DEPRECATIONS


// A pupil added is the one who plays next.
bool _PimolaWindow::_ajoute_eleve(std::string_view saisi) {
  const std::optional<std::string> nom = nouveau_nom_eleve(etat->config, saisi);
  if (!nom) return false;
  std::vector<std::string> liste = eleves(etat->config);
  liste.push_back(*nom);
  change_eleves(etat->config, std::move(liste));
  sauvegarde_config(etat->config, etat->options.chemins);
  _pose_eleves_menu();
  g_action_group_change_action_state(G_ACTION_GROUP(this), "pupil", g_variant_new_string(nom->c_str()));
  _maj_actions_eleves();
  return true;
}


// The results already saved under that name stay as they are.
void _PimolaWindow::_retire_eleve(const std::string& nom) {
  std::vector<std::string> liste = eleves(etat->config);
  const auto place = std::find(liste.begin(), liste.end(), nom);
  if (_reglage_verrouille("eleves") || place == liste.end()) return;
  liste.erase(place);
  change_eleves(etat->config, std::move(liste));
  sauvegarde_config(etat->config, etat->options.chemins);
  _pose_eleves_menu();
  if (!eleve(etat->config))
    g_action_group_change_action_state(G_ACTION_GROUP(this), "pupil", g_variant_new_string(""));
  _maj_actions_eleves();
}


// "" chooses nobody; any other name must be on the list. Another pupil's
// series starts afresh: the unfinished one would be written under a name
// that did not play it.
bool _PimolaWindow::_change_eleve(GVariant* valeur) {
  const std::string nom = g_variant_get_string(valeur, nullptr);
  const std::vector<std::string> liste = eleves(etat->config);
  if (!nom.empty() && std::find(liste.begin(), liste.end(), nom) == liste.end()) return false;
  change_eleve(etat->config, nom.empty() ? std::nullopt : std::optional(nom));
  sauvegarde_config(etat->config, etat->options.chemins);
  _maj_titre();
  _maj_actions_eleves();
  _nouvelle_serie();
  return true;
}


// "Pimola — Léa" while a pupil plays, else "Pimola".
void _PimolaWindow::_maj_titre() {
  std::string titre = t("title");
  if (const auto nom = eleve(etat->config)) titre += " \u2014 " + *nom;
  gtk_window_set_title(GTK_WINDOW(this), titre.c_str());
}


// A locked list takes no name and loses none; a full one takes none; only
// the pupil chosen can be removed.
void _PimolaWindow::_maj_actions_eleves() {
  const bool libre = !_reglage_verrouille("eleves");
  autorise_action(this, "add-pupil", libre && eleves(etat->config).size() < ELEVES_MAX);
  autorise_action(this, "remove-pupil", libre && eleve(etat->config).has_value());
  if (!_menu) return;
  const std::string verrou = t("regle_etablissement");
  const std::pair<GtkButton*, std::string> boutons[] = {{_menu->ajouter_eleve, t("eleve_ajouter")},
                                                        {_menu->retirer_eleve, t("eleve_retirer")}};
  for (const auto& [bouton, nom] : boutons) {
    nomme(GTK_WIDGET(bouton), nom);
    gtk_widget_set_tooltip_text(GTK_WIDGET(bouton), (libre ? nom : verrou).c_str());
  }
}


void pimola_window_maj_titre(PimolaWindow* self) { self->_maj_titre(); }
