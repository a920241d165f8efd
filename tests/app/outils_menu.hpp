// The settings menu's controls, found by their place in the menu box.
#pragma once

#include "tests/app/outils_fenetre.hpp"

namespace pimola::essai {

struct ControlesMenu {
  GtkWidget* boite = nullptr;
  // The settings' fifteen elements, a separator, the pupil's label and row, Results, About.
  std::vector<GtkWidget*> elements;
  GtkLabel* label_mode = nullptr;
  GtkLabel* astuce = nullptr;
  GtkDropDown* mode = nullptr;
  GtkButton* dossier = nullptr;
  GtkLabel* label_niveau = nullptr;
  GtkDropDown* niveau = nullptr;
  GtkLabel* niveau_desc = nullptr;
  GtkLabel* label_position = nullptr;
  GtkSwitch* position = nullptr;
  GtkLabel* label_voix = nullptr;
  GtkSwitch* voix = nullptr;
  GtkButton* enregistrer_voix = nullptr;  // right below the Voice switch
  GtkLabel* label_langue = nullptr;
  GtkDropDown* langue = nullptr;
  GtkLabel* label_eleve = nullptr;
  GtkDropDown* eleve = nullptr;         // "—" and the pupils' names
  GtkButton* ajouter_eleve = nullptr;   // beside it
  GtkButton* retirer_eleve = nullptr;
  GtkButton* resultats = nullptr;  // the one before it, when it is a button
  GtkButton* a_propos = nullptr;  // the menu's last element, when it is a button
};

ControlesMenu controles_menu(PimolaWindow* fenetre);

// The text of a drop-down's selected entry.
std::string entree_choisie(GtkDropDown* liste);

}  // namespace pimola::essai
