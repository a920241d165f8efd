// The settings menu: its controls bound to the window's actions, keyboard
// focus on opening, the chosen pictures folder and the effects of the level,
// random position, mode and language actions. Every effect writes the
// settings at once, then does its work.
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


GtkWidget* liste_deroulante(const std::vector<std::string>& entrees) {
  std::vector<const char*> chaines;
  for (const auto& entree : entrees) chaines.push_back(entree.c_str());
  chaines.push_back(nullptr);
  return gtk_drop_down_new_from_strings(chaines.data());
}


guint position_langue(std::string_view code) {
  for (guint i = 0; i < LANGUE_NOMS.size(); ++i)
    if (LANGUE_NOMS[i].first == code) return i;
  return 0;  // a code outside the eight shows French, the first entry
}


// A drop-down kept in step with a stateful action: choosing an entry asks the
// action for that entry's state, and the action's state selects its entry.
struct LienListe {
  const char* action;
  GVariant* (*etat)(guint entree);  // nothing for an entry without a state
  guint (*entree)(GVariant* etat);
};

const LienListe LIEN_MODE{
    "mode", [](guint i) { return g_variant_new_string(i == 1 ? "objets" : "mains"); },
    [](GVariant* etat) { return guint{std::string_view(g_variant_get_string(etat, nullptr)) == "objets"}; }};

const LienListe LIEN_NIVEAU{
    "level", [](guint i) { return g_variant_new_int32(static_cast<gint32>(i) + 1); },
    [](GVariant* etat) { return static_cast<guint>(std::max(g_variant_get_int32(etat) - 1, 0)); }};

const LienListe LIEN_LANGUE{
    "language",
    [](guint i) {
      return i < LANGUE_NOMS.size() ? g_variant_new_string(std::string(LANGUE_NOMS[i].first).c_str())
                                    : nullptr;
    },
    [](GVariant* etat) { return position_langue(g_variant_get_string(etat, nullptr)); }};


const LienListe& lien_de(GtkDropDown* liste) {
  return *static_cast<const LienListe*>(g_object_get_data(G_OBJECT(liste), "pimola-lien"));
}


void selectionne_etat(GtkDropDown* liste, GAction* action) {
  g_autoptr(GVariant) etat = g_action_get_state(action);
  gtk_drop_down_set_selected(liste, lien_de(liste).entree(etat));
}


// A choice the action refuses leaves the entry of the state in force selected.
void on_liste_choisie(GtkDropDown* liste, GParamSpec*, PimolaWindow* self) noexcept {
  protege("on_liste_choisie", [&] {
    const LienListe& lien = lien_de(liste);
    if (GVariant* etat = lien.etat(gtk_drop_down_get_selected(liste)))
      g_action_group_change_action_state(G_ACTION_GROUP(self), lien.action, etat);
    selectionne_etat(liste, g_action_map_lookup_action(G_ACTION_MAP(self), lien.action));
  });
}


void on_etat_action(GObject* action, GParamSpec*, GtkDropDown* liste) noexcept {
  protege("on_etat_action", [&] { selectionne_etat(liste, G_ACTION(action)); });
}


// The drop-down shows the action's state, is greyed with it, and asks it for
// a change; its handlers go with it.
void lie_liste(PimolaWindow* self, GtkWidget* controle, const LienListe& lien) {
  GtkDropDown* liste = GTK_DROP_DOWN(controle);
  GAction* action = g_action_map_lookup_action(G_ACTION_MAP(self), lien.action);
  g_object_set_data(G_OBJECT(liste), "pimola-lien", const_cast<LienListe*>(&lien));
  selectionne_etat(liste, action);
  g_object_bind_property(action, "enabled", liste, "sensitive", G_BINDING_SYNC_CREATE);
  g_signal_connect_object(action, "notify::state", G_CALLBACK(on_etat_action), liste,
                          GConnectFlags(0));
  g_signal_connect_object(liste, "notify::selected", G_CALLBACK(on_liste_choisie), self,
                          GConnectFlags(0));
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
  GtkWidget* mode = liste_deroulante({self->t("mode_mains"), self->t("mode_objets")});
  lie_etiquette(mode, gtk_widget_get_first_child(rang));
  lie_liste(self, mode, LIEN_MODE);
  ajoute(boite, mode);
}


GtkWidget* bouton_action(const std::string& texte, const char* action) {
  GtkWidget* bouton = gtk_button_new_with_label(texte.c_str());
  gtk_actionable_set_action_name(GTK_ACTIONABLE(bouton), action);
  return bouton;
}


void remplit_niveau(PimolaWindow* self, GtkWidget* boite) {
  GtkWidget* label = etiquette(self->t("menu_niveau"));
  ajoute(boite, label);
  std::vector<std::string> niveaux;
  for (int n = 1; n <= NIVEAU_MAX; ++n) niveaux.push_back(std::to_string(n));
  GtkWidget* liste = liste_deroulante(niveaux);
  lie_etiquette(liste, label);
  lie_liste(self, liste, LIEN_NIVEAU);
  ajoute(boite, liste);
  self->_label_niveau_desc = GTK_LABEL(etiquette(self->t(cle_niveau(niveau(self->etat->config)))));
  gtk_label_set_wrap(self->_label_niveau_desc, TRUE);
  petit_et_pale(GTK_WIDGET(self->_label_niveau_desc));
  ajoute(boite, GTK_WIDGET(self->_label_niveau_desc));
  gtk_accessible_update_relation(GTK_ACCESSIBLE(liste), GTK_ACCESSIBLE_RELATION_DESCRIBED_BY,
                                 self->_label_niveau_desc, nullptr, -1);
}


// A switch at the end of a row labelled with the text of `cle`, bound to the
// action of its setting, named by that label for a screen reader.
void remplit_interrupteur(PimolaWindow* self, GtkWidget* boite, std::string_view cle,
                          const char* action) {
  GtkWidget* interrupteur = gtk_switch_new();
  gtk_widget_set_valign(interrupteur, GTK_ALIGN_CENTER);
  gtk_actionable_set_action_name(GTK_ACTIONABLE(interrupteur), action);
  GtkWidget* rang = rangee(self->t(cle), interrupteur);
  lie_etiquette(interrupteur, gtk_widget_get_first_child(rang));
  ajoute(boite, rang);
}


void remplit_langue(PimolaWindow* self, GtkWidget* boite) {
  GtkWidget* label = etiquette(self->t("menu_langue"));
  ajoute(boite, label);
  std::vector<std::string> noms;
  for (const auto& [code, nom] : LANGUE_NOMS) noms.emplace_back(nom);
  GtkWidget* liste = liste_deroulante(noms);
  lie_etiquette(liste, label);
  lie_liste(self, liste, LIEN_LANGUE);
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
  ajoute(boite, bouton_action(t("menu_dossier_images"), "win.pictures-folder"));
  separe(boite);
  remplit_niveau(this, boite);
  separe(boite);
  remplit_interrupteur(this, boite, "menu_position_aleatoire", "win.random-position");
  // The voice switch sits right after the random-position row.
  remplit_interrupteur(this, boite, "menu_voix", "win.voice");
  separe(boite);
  remplit_langue(this, boite);
  separe(boite);
  ajoute(boite, bouton_action(t("a_propos"), "win.about"));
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


bool _PimolaWindow::_change_niveau(GVariant* valeur) {
  const int n = g_variant_get_int32(valeur);
  if (n < 1 || n > NIVEAU_MAX) return false;
  change_niveau(etat->config, n);
  sauvegarde_config(etat->config, etat->options.chemins);
  if (_label_niveau_desc) gtk_label_set_text(_label_niveau_desc, t(cle_niveau(n)).c_str());
  _nouvelle_serie();
  return true;
}


bool _PimolaWindow::_change_position(GVariant* valeur) {
  change_position_aleatoire(etat->config, g_variant_get_boolean(valeur));
  sauvegarde_config(etat->config, etat->options.chemins);
  return true;
}


bool _PimolaWindow::_change_mode(GVariant* valeur) {
  const std::string_view mode = g_variant_get_string(valeur, nullptr);
  if (mode != "mains" && mode != "objets") return false;
  change_mode_objets(etat->config, mode == "objets");
  sauvegarde_config(etat->config, etat->options.chemins);
  _nouvelle_serie();
  return true;
}


// One of the eight languages only.
bool _PimolaWindow::_change_langue(GVariant* valeur) {
  const std::string_view code = g_variant_get_string(valeur, nullptr);
  for (const auto& [langue, nom] : LANGUE_NOMS)
    if (langue == code) {
      _choisir_langue(code);
      return true;
    }
  return false;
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
