/*
 * Builds the menu from its template when an instance is created, and fills the fields of the
 * struct with the widgets found there.
 */
#include "app/pimola-menu.hpp"

#include "app/ressources.hpp"

G_DEFINE_FINAL_TYPE(PimolaMenu, pimola_menu, GTK_TYPE_BOX)


static void pimola_menu_dispose(GObject* objet) {
  // Lets go of the template's children before the parent class disposes of the rest.
  gtk_widget_dispose_template(GTK_WIDGET(objet), PIMOLA_TYPE_MENU);
  G_OBJECT_CLASS(pimola_menu_parent_class)->dispose(objet);
}


#define ENFANT(nom) gtk_widget_class_bind_template_child(classe, PimolaMenu, nom)

static void pimola_menu_class_init(PimolaMenuClass* klass) {
  G_OBJECT_CLASS(klass)->dispose = pimola_menu_dispose;
  GtkWidgetClass* classe = GTK_WIDGET_CLASS(klass);
  // The template is looked up by path in the resources, so they must be registered first.
  pimola::enregistre_ressources();
  gtk_widget_class_set_template_from_resource(classe, "/org/kavrel/Pimola/ui/pimola-menu.ui");
  // Each name must be both a field of the struct and an id in the template.
  ENFANT(label_mode);
  ENFANT(astuce);
  ENFANT(mode);
  ENFANT(dossier);
  ENFANT(label_niveau);
  ENFANT(niveau);
  ENFANT(niveau_desc);
  ENFANT(label_position);
  ENFANT(position);
  ENFANT(label_voix);
  ENFANT(voix);
  ENFANT(enregistrer_voix);
  ENFANT(label_langue);
  ENFANT(langue);
  ENFANT(label_eleve);
  ENFANT(eleve);
  ENFANT(ajouter_eleve);
  ENFANT(retirer_eleve);
  ENFANT(resultats);
  ENFANT(a_propos);
}

#undef ENFANT


static void pimola_menu_init(PimolaMenu* self) { gtk_widget_init_template(GTK_WIDGET(self)); }


PimolaMenu* pimola_menu_new() { return PIMOLA_MENU(g_object_new(PIMOLA_TYPE_MENU, nullptr)); }
