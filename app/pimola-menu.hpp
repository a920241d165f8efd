// The settings menu's content, from its template (ui/pimola-menu.ui): the
// controls in their places, bound to the window's actions. The window fills
// in the texts and the drop-downs' entries (pimola-window-menu.cpp).
#pragma once

#include <gtk/gtk.h>

G_BEGIN_DECLS

#define PIMOLA_TYPE_MENU (pimola_menu_get_type())
G_DECLARE_FINAL_TYPE(PimolaMenu, pimola_menu, PIMOLA, MENU, GtkBox)

G_END_DECLS

struct _PimolaMenu {
  GtkBox parent_instance;

  // Template widgets; the widget tree owns them.
  GtkLabel* label_mode;
  GtkLabel* astuce;
  GtkDropDown* mode;
  GtkButton* dossier;
  GtkLabel* label_niveau;
  GtkDropDown* niveau;
  GtkLabel* niveau_desc;
  GtkLabel* label_position;
  GtkSwitch* position;
  GtkLabel* label_voix;
  GtkSwitch* voix;
  GtkButton* enregistrer_voix;
  GtkLabel* label_langue;
  GtkDropDown* langue;
  GtkLabel* label_eleve;
  GtkDropDown* eleve;
  GtkButton* ajouter_eleve;
  GtkButton* retirer_eleve;
  GtkButton* resultats;
  GtkButton* a_propos;
};

PimolaMenu* pimola_menu_new();
