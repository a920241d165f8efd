// The settings menu: its fourteen settings elements and the About button,
// keyboard focus on opening, the pictures folder dialog and the handlers of
// level, random position, voice, mode and language. Every handler writes the
// settings at once, then does its effect.
#include "app/pimola-window-private.hpp"

#include "common/protege.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "hands/bibliotheque.hpp"

using namespace pimola;

namespace {

GtkWidget* etiquette(const std::string& texte) {
  GtkWidget* label = gtk_label_new(texte.c_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  return label;
}


void petit_et_pale(GtkWidget* label) {
  gtk_widget_add_css_class(label, "dim-label");
  gtk_widget_add_css_class(label, "caption");
}


// A row whose first label takes the free width, pushing its partner to the end.
GtkWidget* rangee(const std::string& texte, GtkWidget* partenaire) {
  GtkWidget* boite = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
  GtkWidget* label = etiquette(texte);
  gtk_widget_set_hexpand(label, TRUE);
  gtk_box_append(GTK_BOX(boite), label);
  gtk_box_append(GTK_BOX(boite), partenaire);
  return boite;
}


GtkWidget* liste_deroulante(const std::vector<std::string>& entrees, guint choisie) {
  std::vector<const char*> chaines;
  for (const auto& entree : entrees) chaines.push_back(entree.c_str());
  chaines.push_back(nullptr);
  GtkWidget* liste = gtk_drop_down_new_from_strings(chaines.data());
  gtk_drop_down_set_selected(GTK_DROP_DOWN(liste), choisie);
  return liste;
}


guint position_langue(std::string_view code) {
  for (guint i = 0; i < LANGUE_NOMS.size(); ++i)
    if (LANGUE_NOMS[i].first == code) return i;
  return 0;  // a code outside the eight shows French, the first entry
}


void on_mode(GtkDropDown* liste, GParamSpec*, PimolaWindow* self) noexcept {
  protege("on_mode", [&] { self->_on_mode_change(liste); });
}
void on_niveau(GtkDropDown* liste, GParamSpec*, PimolaWindow* self) noexcept {
  protege("on_niveau", [&] { self->_on_niveau_change(liste); });
}
void on_position(GtkSwitch* interrupteur, GParamSpec*, PimolaWindow* self) noexcept {
  protege("on_position", [&] { self->_on_position_change(interrupteur); });
}
void on_voix(GtkSwitch* interrupteur, GParamSpec*, PimolaWindow* self) noexcept {
  protege("on_voix", [&] { self->_on_voix_change(interrupteur); });
}
void on_langue(GtkDropDown* liste, GParamSpec*, PimolaWindow* self) noexcept {
  protege("on_langue", [&] {
    const guint i = gtk_drop_down_get_selected(liste);
    if (i < LANGUE_NOMS.size()) self->_choisir_langue(LANGUE_NOMS[i].first);
  });
}
void on_dossier(PimolaWindow* self) noexcept {
  protege("on_dossier", [&] { self->_choisir_dossier_images(); });
}


void relie(GtkWidget* controle, const char* signal, GCallback gestion, PimolaWindow* self) {
  g_signal_connect_object(controle, signal, gestion, self, GConnectFlags(0));
}


std::string cle_niveau(int n) { return "niveau_desc_" + std::to_string(n); }


void ajoute(GtkWidget* boite, GtkWidget* enfant) { gtk_box_append(GTK_BOX(boite), enfant); }


// A screen reader names the control by the label that shows its purpose. A
// drop-down takes the keyboard focus on a button of its own, which some
// toolkit versions leave unnamed: it gets the same label.
void lie_etiquette(GtkWidget* controle, GtkWidget* label) {
  gtk_accessible_update_relation(GTK_ACCESSIBLE(controle), GTK_ACCESSIBLE_RELATION_LABELLED_BY,
                                 label, nullptr, -1);
  if (!GTK_IS_DROP_DOWN(controle)) return;
  for (GtkWidget* w = gtk_widget_get_first_child(controle); w; w = gtk_widget_get_next_sibling(w))
    if (GTK_IS_BUTTON(w))
      gtk_accessible_update_relation(GTK_ACCESSIBLE(w), GTK_ACCESSIBLE_RELATION_LABELLED_BY, label,
                                     nullptr, -1);
}


void separe(GtkWidget* boite) { ajoute(boite, gtk_separator_new(GTK_ORIENTATION_HORIZONTAL)); }


GtkWidget* boite_menu() {
  GtkWidget* boite = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
  gtk_widget_set_margin_top(boite, 10);
  gtk_widget_set_margin_bottom(boite, 10);
  gtk_widget_set_margin_start(boite, 10);
  gtk_widget_set_margin_end(boite, 10);
  gtk_widget_set_size_request(boite, 260, -1);
  return boite;
}


void remplit_mode(PimolaWindow* self, GtkWidget* boite) {
  GtkWidget* astuce = gtk_label_new(self->t("astuce_echap").c_str());
  petit_et_pale(astuce);
  GtkWidget* rang = rangee(self->t("menu_mode"), astuce);
  ajoute(boite, rang);
  GtkWidget* mode = liste_deroulante({self->t("mode_mains"), self->t("mode_objets")},
                                     mode_objets(self->etat->config) ? 1 : 0);
  lie_etiquette(mode, gtk_widget_get_first_child(rang));
  relie(mode, "notify::selected", G_CALLBACK(on_mode), self);
  ajoute(boite, mode);
}


void remplit_dossier(PimolaWindow* self, GtkWidget* boite) {
  GtkWidget* dossier = gtk_button_new_with_label(self->t("menu_dossier_images").c_str());
  g_signal_connect_object(dossier, "clicked", G_CALLBACK(on_dossier), self, G_CONNECT_SWAPPED);
  ajoute(boite, dossier);
}


// "1" to NIVEAU_MAX, the entries of the level drop-down.
std::vector<std::string> noms_niveaux() {
  std::vector<std::string> noms;
  for (int n = 1; n <= NIVEAU_MAX; ++n) noms.push_back(std::to_string(n));
  return noms;
}


void remplit_niveau(PimolaWindow* self, GtkWidget* boite) {
  GtkWidget* label = etiquette(self->t("menu_niveau"));
  ajoute(boite, label);
  const int n = niveau(self->etat->config);
  GtkWidget* liste = liste_deroulante(noms_niveaux(), static_cast<guint>(n - 1));
  lie_etiquette(liste, label);
  relie(liste, "notify::selected", G_CALLBACK(on_niveau), self);
  ajoute(boite, liste);
  self->_label_niveau_desc = GTK_LABEL(etiquette(self->t(cle_niveau(n))));
  gtk_label_set_wrap(self->_label_niveau_desc, TRUE);
  petit_et_pale(GTK_WIDGET(self->_label_niveau_desc));
  ajoute(boite, GTK_WIDGET(self->_label_niveau_desc));
  gtk_accessible_update_relation(GTK_ACCESSIBLE(liste), GTK_ACCESSIBLE_RELATION_DESCRIBED_BY,
                                 self->_label_niveau_desc, nullptr, -1);
}


// A switch at the end of a row labelled with the text of `cle`, in the state
// the record gives, named by that label for a screen reader.
void remplit_interrupteur(PimolaWindow* self, GtkWidget* boite, std::string_view cle, bool actif,
                          GCallback gestion) {
  GtkWidget* interrupteur = gtk_switch_new();
  gtk_widget_set_valign(interrupteur, GTK_ALIGN_CENTER);
  gtk_switch_set_active(GTK_SWITCH(interrupteur), actif);
  relie(interrupteur, "notify::active", gestion, self);
  GtkWidget* rang = rangee(self->t(cle), interrupteur);
  lie_etiquette(interrupteur, gtk_widget_get_first_child(rang));
  ajoute(boite, rang);
}


void remplit_position(PimolaWindow* self, GtkWidget* boite) {
  remplit_interrupteur(self, boite, "menu_position_aleatoire", position_aleatoire(self->etat->config),
                       G_CALLBACK(on_position));
}


// The voice switch sits right after the random-position row.
void remplit_voix(PimolaWindow* self, GtkWidget* boite) {
  remplit_interrupteur(self, boite, "menu_voix", voix_active(self->etat->config), G_CALLBACK(on_voix));
}


void remplit_langue(PimolaWindow* self, GtkWidget* boite) {
  GtkWidget* label = etiquette(self->t("menu_langue"));
  ajoute(boite, label);
  std::vector<std::string> noms;
  for (const auto& [code, nom] : LANGUE_NOMS) noms.emplace_back(nom);
  GtkWidget* liste = liste_deroulante(noms, position_langue(self->etat->lang));
  lie_etiquette(liste, label);
  relie(liste, "notify::selected", G_CALLBACK(on_langue), self);
  ajoute(boite, liste);
}

gboolean relache_ancien_menu(gpointer) noexcept { return G_SOURCE_REMOVE; }


void on_ouvre_menu(GtkMenuButton*, gpointer donnees) noexcept {
  protege("on_ouvre_menu", [&] { static_cast<PimolaWindow*>(donnees)->_assure_menu(); });
}

}  // namespace


// Nobody opens the menu before the game shows: its content is built once the
// first frame is painted, so that the game shows sooner, or when it opens
// first, if that comes earlier.
void _PimolaWindow::_prepare_menu() {
  gtk_menu_button_set_create_popup_func(_menu_toggle, on_ouvre_menu, this, nullptr);
  etat->menu.demande(GTK_WIDGET(this), [this] { _assure_menu(); });
}


void _PimolaWindow::_assure_menu() {
  if (!gtk_popover_get_child(_popover)) _remplit_popover();
}


// Every control takes its state from the record before its handler is
// connected, so filling the menu writes nothing and starts nothing.
void _PimolaWindow::_remplit_popover() {
  GtkWidget* boite = boite_menu();
  remplit_mode(this, boite);
  separe(boite);
  remplit_dossier(this, boite);
  separe(boite);
  remplit_niveau(this, boite);
  separe(boite);
  remplit_position(this, boite);
  remplit_voix(this, boite);
  separe(boite);
  remplit_langue(this, boite);
  separe(boite);
  ajoute(boite, _construit_bouton_a_propos());
  // A change of language refills the menu from within the drop-down's own
  // notification: the old content lives on until the main loop is idle, so
  // that the drop-down can finish its work after the handler returns.
  if (GtkWidget* ancien = gtk_popover_get_child(_popover))
    g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, relache_ancien_menu, g_object_ref(ancien),
                    g_object_unref);
  gtk_popover_set_child(_popover, boite);
}


namespace {

gboolean on_focus_idle(gpointer donnees) noexcept {
  auto* self = static_cast<PimolaWindow*>(donnees);
  const bool encore = protege("on_focus_idle", [&] { return self->_focus_premier_controle_popover(); }, false);
  return encore ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

}  // namespace


void _PimolaWindow::_focus_popover_au_show() {
  // The window is kept alive until the idle callback has run.
  g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, on_focus_idle, g_object_ref(this), g_object_unref);
}


// Runs once per opening: the keyboard then acts on the menu.
bool _PimolaWindow::_focus_premier_controle_popover() {
  GtkWidget* enfant = gtk_popover_get_child(_popover);
  if (enfant) gtk_widget_child_focus(enfant, GTK_DIR_TAB_FORWARD);
  return false;
}


void _PimolaWindow::_on_dossier_choisi(const std::optional<std::filesystem::path>& dossier) {
  if (!dossier) return;
  change_dossier_images(etat->config, *dossier);
  sauvegarde_config(etat->config, etat->options.chemins);
  etat->images = scan_images(*dossier);
  _nouvelle_serie();
}


void _PimolaWindow::_on_niveau_change(GtkDropDown* liste) {
  const int n = static_cast<int>(gtk_drop_down_get_selected(liste)) + 1;
  change_niveau(etat->config, n);
  sauvegarde_config(etat->config, etat->options.chemins);
  gtk_label_set_text(_label_niveau_desc, t(cle_niveau(n)).c_str());
  _nouvelle_serie();
}


void _PimolaWindow::_on_position_change(GtkSwitch* interrupteur) {
  change_position_aleatoire(etat->config, gtk_switch_get_active(interrupteur));
  sauvegarde_config(etat->config, etat->options.chemins);
}


void _PimolaWindow::_on_mode_change(GtkDropDown* liste) {
  change_mode_objets(etat->config, gtk_drop_down_get_selected(liste) != 0);
  sauvegarde_config(etat->config, etat->options.chemins);
  _nouvelle_serie();
}


// Every visible text is said again in the new language and the state of the
// series is kept: the header line and the instruction line show what they
// showed, whether instruction, feedback word, no-pictures message or score.
void _PimolaWindow::_choisir_langue(std::string_view code) {
  etat->lang = std::string(code);
  change_langue(etat->config, etat->lang);
  sauvegarde_config(etat->config, etat->options.chemins);
  gtk_window_set_title(GTK_WINDOW(this), t("title").c_str());
  gtk_button_set_label(_bouton_rejouer, t("rejouer").c_str());
  _remplit_popover();
  _nomme_controles();
  _maj_entete();
  _montre_consigne();
}
