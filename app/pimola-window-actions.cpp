// Everything a user can do, as actions of the window ("win."): answer a side,
// play again, open the menu, the pictures folder, the recording window and
// About, add or remove a pupil, and the settings
// that hold a state (mode, level, random position, voice, language, pupil). The
// menu's controls are bound to them, so that a disabled action greys its
// control; the keys are the application's accelerators (pimola-app.cpp).
#include "app/pimola-window-private.hpp"

#include "common/protege.hpp"

#include <array>
#include <string>

using namespace pimola;

namespace {

PimolaWindow* fenetre(gpointer donnees) { return PIMOLA_WINDOW(donnees); }


std::optional<Slot> slot_nomme(GVariant* parametre) {
  const std::string_view nom = g_variant_get_string(parametre, nullptr);
  if (nom == "left") return Slot::left;
  if (nom == "right") return Slot::right;
  return std::nullopt;
}


void on_answer(GSimpleAction*, GVariant* parametre, gpointer self) noexcept {
  protege("on_answer", [&] {
    if (const auto slot = slot_nomme(parametre)) fenetre(self)->_repond_au_clavier(*slot);
  });
}
void on_replay(GSimpleAction*, GVariant*, gpointer self) noexcept {
  protege("on_replay", [&] { fenetre(self)->_nouvelle_serie(); });
}
void on_menu(GSimpleAction*, GVariant*, gpointer self) noexcept {
  protege("on_menu", [&] { gtk_menu_button_popup(fenetre(self)->_menu_toggle); });
}
void on_pictures_folder(GSimpleAction*, GVariant*, gpointer self) noexcept {
  protege("on_pictures_folder", [&] { fenetre(self)->_choisir_dossier_images(); });
}
void on_about(GSimpleAction*, GVariant*, gpointer self) noexcept {
  protege("on_about", [&] { fenetre(self)->_ouvre_a_propos(); });
}
void on_record_voice(GSimpleAction*, GVariant*, gpointer self) noexcept {
  protege("on_record_voice", [&] { fenetre(self)->_ouvre_enregistrement(); });
}
void on_results(GSimpleAction*, GVariant*, gpointer self) noexcept {
  protege("on_results", [&] { fenetre(self)->_ouvre_resultats(); });
}
void on_add_pupil(GSimpleAction*, GVariant*, gpointer self) noexcept {
  protege("on_add_pupil", [&] { fenetre(self)->_ouvre_ajout_eleve(); });
}
void on_remove_pupil(GSimpleAction*, GVariant*, gpointer self) noexcept {
  protege("on_remove_pupil", [&] { fenetre(self)->_ouvre_retrait_eleve(); });
}


// A setting's new state: the window does its effect only for a valid value
// that differs from the one it holds, then the action takes it. A setting
// that is not allowed keeps its value, whoever asks.
template <auto Effet>
void change_reglage(GSimpleAction* action, GVariant* valeur, gpointer self) noexcept {
  protege("change_reglage", [&] {
    g_autoptr(GVariant) avant = g_action_get_state(G_ACTION(action));
    if (!g_action_get_enabled(G_ACTION(action)) || g_variant_equal(avant, valeur)) return;
    if ((fenetre(self)->*Effet)(valeur)) g_simple_action_set_state(action, valeur);
  });
}


const GActionEntry ACTIONS[] = {
    {"answer", on_answer, "s", nullptr, nullptr, {}},
    {"replay", on_replay, nullptr, nullptr, nullptr, {}},
    {"menu", on_menu, nullptr, nullptr, nullptr, {}},
    {"pictures-folder", on_pictures_folder, nullptr, nullptr, nullptr, {}},
    {"about", on_about, nullptr, nullptr, nullptr, {}},
    {"record-voice", on_record_voice, nullptr, nullptr, nullptr, {}},
    {"results", on_results, nullptr, nullptr, nullptr, {}},
    {"add-pupil", on_add_pupil, nullptr, nullptr, nullptr, {}},
    {"remove-pupil", on_remove_pupil, nullptr, nullptr, nullptr, {}},
    {"mode", nullptr, "s", "'mains'", change_reglage<&_PimolaWindow::_change_mode>, {}},
    {"level", nullptr, "i", "1", change_reglage<&_PimolaWindow::_change_niveau>, {}},
    {"random-position", nullptr, nullptr, "true",
     change_reglage<&_PimolaWindow::_change_position>, {}},
    {"voice", nullptr, nullptr, "true", change_reglage<&_PimolaWindow::_change_voix>, {}},
    {"language", nullptr, "s", "'fr'", change_reglage<&_PimolaWindow::_change_langue>, {}},
    {"pupil", nullptr, "s", "''", change_reglage<&_PimolaWindow::_change_eleve>, {}},
};


// The setting in the settings file that each stateful or setting action changes.
constexpr std::array<std::pair<std::string_view, const char*>, 6> REGLAGES{{
    {"mode", "mode"},
    {"niveau", "level"},
    {"position_aleatoire", "random-position"},
    {"voix", "voice"},
    {"language", "language"},
    {"images_dir", "pictures-folder"},
}};


GSimpleAction* action_simple(PimolaWindow* self, const char* nom) {
  return G_SIMPLE_ACTION(g_action_map_lookup_action(G_ACTION_MAP(self), nom));
}

}  // namespace


// The actions start in the state the record gives, so that binding a control
// to them writes nothing and starts nothing.
void _PimolaWindow::_installe_actions() {
  g_action_map_add_action_entries(G_ACTION_MAP(this), ACTIONS, G_N_ELEMENTS(ACTIONS), this);
  const Reglages& config = etat->config;
  const auto pose = [this](const char* nom, GVariant* valeur) {
    g_simple_action_set_state(action_simple(this, nom), valeur);
  };
  pose("mode", g_variant_new_string(mode_objets(config) ? "objets" : "mains"));
  pose("level", g_variant_new_int32(niveau(config)));
  pose("random-position", g_variant_new_boolean(position_aleatoire(config)));
  pose("voice", g_variant_new_boolean(voix_active(config)));
  pose("language", g_variant_new_string(etat->lang.c_str()));
  pose("pupil", g_variant_new_string(eleve(config).value_or("").c_str()));
}


// The arrow keys answer only when a click could: not while the menu is open,
// not during the pause after an answer nor on the end screen. A disabled
// action leaves the key to the focused widget.
void _PimolaWindow::_maj_reponse_possible() {
  if (!_popover) return;  // the window is going
  const bool possible = !gtk_widget_get_visible(GTK_WIDGET(_popover)) &&
                        gtk_widget_get_sensitive(GTK_WIDGET(_bouton_du_slot(Slot::left)));
  g_simple_action_set_enabled(action_simple(this, "answer"), possible);
}


bool pimola_window_autorise_reglage(PimolaWindow* self, std::string_view reglage, bool autorise) {
  for (const auto& [cle, action] : REGLAGES) {
    if (cle != reglage) continue;
    g_simple_action_set_enabled(action_simple(self, action), autorise);
    return true;
  }
  return false;
}
