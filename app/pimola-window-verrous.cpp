// Settings the school locked in the system-wide settings file: their actions
// are disabled, which greys their controls in the menu, and each greyed
// control says in the interface language that the school set it. The record
// keeps the system's value; the user's file never receives it.
#include "app/pimola-window-private.hpp"

#include <array>
#include <string_view>
#include <utility>

using namespace pimola;

namespace {

// Each setting the system file can lock, and its control in the menu.
using Controle = GtkWidget* (*)(PimolaMenu*);
constexpr std::array<std::pair<std::string_view, Controle>, 5> CONTROLES{{
    {"images_dir", [](PimolaMenu* m) { return GTK_WIDGET(m->dossier); }},
    {"language", [](PimolaMenu* m) { return GTK_WIDGET(m->langue); }},
    {"position_aleatoire", [](PimolaMenu* m) { return GTK_WIDGET(m->position); }},
    {"niveau", [](PimolaMenu* m) { return GTK_WIDGET(m->niveau); }},
    {"mode", [](PimolaMenu* m) { return GTK_WIDGET(m->mode); }},
}};

}  // namespace


bool _PimolaWindow::_reglage_verrouille(std::string_view nom) const {
  return verrouille(etat->config, nom);
}


// At construction (the menu is not built yet) and at every relabelling. The
// voice switch has its own rule, which also asks whether a voice speaks
// (pimola-window-voix.cpp), and so do the pupils' buttons
// (pimola-window-eleves.cpp).
void _PimolaWindow::_montre_verrous() {
  for (const auto& [nom, controle] : CONTROLES) {
    const bool verrou = _reglage_verrouille(nom);
    pimola_window_autorise_reglage(this, nom, !verrou);
    if (_menu)
      gtk_widget_set_tooltip_text(controle(_menu), verrou ? t("regle_etablissement").c_str() : nullptr);
  }
  if (_reglage_verrouille("voix")) pimola_window_autorise_reglage(this, "voix", false);
  _maj_actions_eleves();
}
