/*
 * Finds the settings menu's controls by their position. The box's children are listed first, then
 * those of the rows that hold several controls, and the pointers are filled from fixed indexes. An
 * entry added to the menu or moved in it means changing the counts and indexes here.
 */
#include "tests/app/outils_menu.hpp"

namespace pimola::essai {

ControlesMenu controles_menu(PimolaWindow* fenetre) {
  ControlesMenu m;
  // The content comes once the window's first frame is painted.
  itere_jusqu_a([&] { return gtk_popover_get_child(fenetre->_popover) != nullptr; });
  m.boite = gtk_popover_get_child(fenetre->_popover);
  m.elements = enfants(m.boite);
  // With another number of children the indexes would point at the wrong controls, so only the box
  // and the list are filled and the other pointers stay null.
  if (m.elements.size() != 20) return m;
  if (GTK_IS_BUTTON(m.elements.back())) m.a_propos = GTK_BUTTON(m.elements.back());
  if (GTK_IS_BUTTON(m.elements[18])) m.resultats = GTK_BUTTON(m.elements[18]);
  const auto rangee_mode = enfants(m.elements[0]);
  const auto rangee_position = enfants(m.elements[9]);
  const auto rangee_voix = enfants(m.elements[10]);
  const auto rangee_eleve = enfants(m.elements[17]);
  // About and Results may already be set when this returns early; the other controls are still
  // null.
  if (rangee_mode.size() != 2 || rangee_position.size() != 2 || rangee_voix.size() != 2 ||
      rangee_eleve.size() != 3)
    return m;
  m.label_mode = GTK_LABEL(rangee_mode[0]);
  m.astuce = GTK_LABEL(rangee_mode[1]);
  m.mode = GTK_DROP_DOWN(m.elements[1]);
  m.dossier = GTK_BUTTON(m.elements[3]);
  m.label_niveau = GTK_LABEL(m.elements[5]);
  m.niveau = GTK_DROP_DOWN(m.elements[6]);
  m.niveau_desc = GTK_LABEL(m.elements[7]);
  m.label_position = GTK_LABEL(rangee_position[0]);
  m.position = GTK_SWITCH(rangee_position[1]);
  m.label_voix = GTK_LABEL(rangee_voix[0]);
  m.voix = GTK_SWITCH(rangee_voix[1]);
  m.enregistrer_voix = GTK_BUTTON(m.elements[11]);
  m.label_langue = GTK_LABEL(m.elements[13]);
  m.langue = GTK_DROP_DOWN(m.elements[14]);
  m.label_eleve = GTK_LABEL(m.elements[16]);
  m.eleve = GTK_DROP_DOWN(rangee_eleve[0]);
  m.ajouter_eleve = GTK_BUTTON(rangee_eleve[1]);
  m.retirer_eleve = GTK_BUTTON(rangee_eleve[2]);
  return m;
}


std::string entree_choisie(GtkDropDown* liste) {
  // With nothing selected the item is null, and the result is an empty string.
  auto* entree = GTK_STRING_OBJECT(gtk_drop_down_get_selected_item(liste));
  return entree ? gtk_string_object_get_string(entree) : "";
}

}  // namespace pimola::essai
