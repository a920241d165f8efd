// The settings menu: its controls bound to the window's actions, keyboard
// focus on opening, the chosen pictures folder and the effects of the level,
// random position, mode and language actions; the pupils' drop-down. Every effect writes the
// settings at once, then does its work.
#include "app/pimola-window-private.hpp"

#include "common/protege.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/pimola-menu.hpp"
#include "hands/bibliotheque.hpp"

using namespace pimola;

namespace {

// The entries of a drop-down, as strings.
void pose_entrees(GtkDropDown* liste, const std::vector<std::string>& entrees) {
  std::vector<const char*> chaines;
  for (const auto& entree : entrees) chaines.push_back(entree.c_str());
  chaines.push_back(nullptr);
  g_autoptr(GtkStringList) modele = gtk_string_list_new(chaines.data());
  gtk_drop_down_set_model(liste, G_LIST_MODEL(modele));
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
  GVariant* (*etat)(GtkDropDown* liste, guint entree);  // nothing for an entry without a state
  guint (*entree)(GtkDropDown* liste, GVariant* etat);
};

const LienListe LIEN_MODE{
    "mode", [](GtkDropDown*, guint i) { return g_variant_new_string(i == 1 ? "objets" : "mains"); },
    [](GtkDropDown*, GVariant* etat) {
      return guint{std::string_view(g_variant_get_string(etat, nullptr)) == "objets"};
    }};

const LienListe LIEN_NIVEAU{
    "level", [](GtkDropDown*, guint i) { return g_variant_new_int32(static_cast<gint32>(i) + 1); },
    [](GtkDropDown*, GVariant* etat) { return static_cast<guint>(std::max(g_variant_get_int32(etat) - 1, 0)); }};

const LienListe LIEN_LANGUE{
    "language",
    [](GtkDropDown*, guint i) {
      return i < LANGUE_NOMS.size() ? g_variant_new_string(std::string(LANGUE_NOMS[i].first).c_str())
                                    : nullptr;
    },
    [](GtkDropDown*, GVariant* etat) { return position_langue(g_variant_get_string(etat, nullptr)); }};


// The pupils' entries are "—" (nobody, the state "") and then the names, as
// the drop-down's own list holds them.
std::string nom_entree(GtkDropDown* liste, guint i) {
  g_autoptr(GtkStringObject) entree = GTK_STRING_OBJECT(g_list_model_get_item(gtk_drop_down_get_model(liste), i));
  return entree ? gtk_string_object_get_string(entree) : "";
}

guint entree_eleve(GtkDropDown* liste, GVariant* etat) {
  const std::string_view nom = g_variant_get_string(etat, nullptr);
  const guint n = g_list_model_get_n_items(gtk_drop_down_get_model(liste));
  for (guint i = 1; i < n && !nom.empty(); ++i)
    if (nom_entree(liste, i) == nom) return i;
  return 0;
}

const LienListe LIEN_ELEVE{
    "pupil",
    [](GtkDropDown* liste, guint i) {
      if (i == GTK_INVALID_LIST_POSITION) return static_cast<GVariant*>(nullptr);
      return g_variant_new_string(i == 0 ? "" : nom_entree(liste, i).c_str());
    },
    entree_eleve};

constexpr const char* PERSONNE = "\u2014";


const LienListe& lien_de(GtkDropDown* liste) {
  return *static_cast<const LienListe*>(g_object_get_data(G_OBJECT(liste), "pimola-lien"));
}


void selectionne_etat(GtkDropDown* liste, GAction* action) {
  g_autoptr(GVariant) etat = g_action_get_state(action);
  gtk_drop_down_set_selected(liste, lien_de(liste).entree(liste, etat));
}


// A choice the action refuses leaves the entry of the state in force selected.
void on_liste_choisie(GtkDropDown* liste, GParamSpec*, PimolaWindow* self) noexcept {
  protege("on_liste_choisie", [&] {
    const LienListe& lien = lien_de(liste);
    if (GVariant* etat = lien.etat(liste, gtk_drop_down_get_selected(liste)))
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



// New entries for a drop-down bound to an action: the action's state stays
// selected, and replacing the entries asks the action for nothing.
void renomme_entrees(PimolaWindow* self, GtkDropDown* liste, const std::vector<std::string>& entrees) {
  g_signal_handlers_block_matched(liste, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                  reinterpret_cast<gpointer>(on_liste_choisie), nullptr);
  pose_entrees(liste, entrees);
  selectionne_etat(liste, g_action_map_lookup_action(G_ACTION_MAP(self), lien_de(liste).action));
  g_signal_handlers_unblock_matched(liste, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                    reinterpret_cast<gpointer>(on_liste_choisie), nullptr);
}


void lie_etiquettes(PimolaMenu* m) {
  lie_etiquette(GTK_WIDGET(m->mode), GTK_WIDGET(m->label_mode));
  lie_etiquette(GTK_WIDGET(m->niveau), GTK_WIDGET(m->label_niveau));
  gtk_accessible_update_relation(GTK_ACCESSIBLE(m->niveau), GTK_ACCESSIBLE_RELATION_DESCRIBED_BY,
                                 m->niveau_desc, nullptr, -1);
  lie_etiquette(GTK_WIDGET(m->position), GTK_WIDGET(m->label_position));
  lie_etiquette(GTK_WIDGET(m->voix), GTK_WIDGET(m->label_voix));
  lie_etiquette(GTK_WIDGET(m->langue), GTK_WIDGET(m->label_langue));
  lie_etiquette(GTK_WIDGET(m->eleve), GTK_WIDGET(m->label_eleve));
}


// A class of 25 is found by typing the first letters of a name.
void cherche_par_nom(GtkDropDown* liste) {
  g_autoptr(GtkExpression) nom = gtk_property_expression_new(GTK_TYPE_STRING_OBJECT, nullptr, "string");
  gtk_drop_down_set_expression(liste, nom);
  gtk_drop_down_set_enable_search(liste, TRUE);
}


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
  if (!_menu) _remplit_popover();
}


// Every control takes its state from the actions, which hold the record's,
// so filling the menu writes nothing and starts nothing.
void _PimolaWindow::_remplit_popover() {
  _menu = pimola_menu_new();
  std::vector<std::string> niveaux, langues;
  for (int n = 1; n <= NIVEAU_MAX; ++n) niveaux.push_back(std::to_string(n));
  for (const auto& [code, nom] : LANGUE_NOMS) langues.emplace_back(nom);
  pose_entrees(_menu->niveau, niveaux);
  pose_entrees(_menu->langue, langues);
  pose_entrees(_menu->mode, {t("mode_mains"), t("mode_objets")});
  lie_liste(this, GTK_WIDGET(_menu->mode), LIEN_MODE);
  lie_liste(this, GTK_WIDGET(_menu->niveau), LIEN_NIVEAU);
  lie_liste(this, GTK_WIDGET(_menu->langue), LIEN_LANGUE);
  pose_entrees(_menu->eleve, {PERSONNE});
  cherche_par_nom(_menu->eleve);
  lie_liste(this, GTK_WIDGET(_menu->eleve), LIEN_ELEVE);
  _pose_eleves_menu();
  _etiquette_menu();
  lie_etiquettes(_menu);
  gtk_popover_set_child(_popover, GTK_WIDGET(_menu));
}


// The menu's texts in the window's language, set again in place after a
// change of language.
void _PimolaWindow::_etiquette_menu() {
  if (!_menu) return;
  const auto ecrit = [this](GtkLabel* label, std::string_view cle) {
    gtk_label_set_text(label, t(cle).c_str());
  };
  ecrit(_menu->label_mode, "menu_mode");
  ecrit(_menu->astuce, "astuce_echap");
  renomme_entrees(this, _menu->mode, {t("mode_mains"), t("mode_objets")});
  gtk_button_set_label(_menu->dossier, t("menu_dossier_images").c_str());
  ecrit(_menu->label_niveau, "menu_niveau");
  ecrit(_menu->niveau_desc, cle_niveau(niveau(etat->config)));
  ecrit(_menu->label_position, "menu_position_aleatoire");
  ecrit(_menu->label_voix, "menu_voix");
  ecrit(_menu->label_langue, "menu_langue");
  ecrit(_menu->label_eleve, "menu_eleve");
  gtk_button_set_label(_menu->resultats, t("resultats").c_str());
  gtk_button_set_label(_menu->a_propos, t("a_propos").c_str());
  gtk_button_set_label(_menu->enregistrer_voix, t("menu_enregistrer_voix").c_str());
  _montre_verrous();
  _montre_voix_disponible(GTK_WIDGET(_menu->voix));
}


// Runs at each opening, once the menu is on screen and before the next key is
// handled: the keys that follow F10 act on the menu's first control and on.
void _PimolaWindow::_focus_premier_controle_popover() {
  GtkWidget* enfant = gtk_popover_get_child(_popover);
  if (enfant) gtk_widget_child_focus(enfant, GTK_DIR_TAB_FORWARD);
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
  if (_menu) gtk_label_set_text(_menu->niveau_desc, t(cle_niveau(n)).c_str());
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
  _maj_titre();
  gtk_button_set_label(_bouton_rejouer, t("rejouer").c_str());
  _etiquette_menu();
  _nomme_controles();
  _maj_entete();
  _montre_consigne();
}


// The pupils' names as the record gives them, after "—"; the pupil chosen
// stays selected.
void _PimolaWindow::_pose_eleves_menu() {
  if (!_menu) return;
  std::vector<std::string> entrees{PERSONNE};
  for (std::string& nom : eleves(etat->config)) entrees.push_back(std::move(nom));
  renomme_entrees(this, _menu->eleve, entrees);
}
