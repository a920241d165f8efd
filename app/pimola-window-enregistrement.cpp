// The "Record my voice…" button of the menu opens the window where the
// teacher records the instructions in the window's language; one at a time:
// asked again, the window already open comes to the front.
#include "app/pimola-window-private.hpp"

#include "app/pimola-record-window.hpp"

using namespace pimola;

namespace {

// The recording window open over this one, if any.
GtkWindow* enregistrement_ouvert(GtkWindow* parent) {
  GListModel* fenetres = gtk_window_get_toplevels();
  for (guint i = 0; i < g_list_model_get_n_items(fenetres); ++i) {
    g_autoptr(GObject) objet = G_OBJECT(g_list_model_get_item(fenetres, i));
    GtkWindow* fenetre = GTK_WINDOW(objet);
    if (PIMOLA_IS_RECORD_WINDOW(fenetre) && gtk_window_get_transient_for(fenetre) == parent)
      return fenetre;
  }
  return nullptr;
}

}  // namespace


GtkWindow* _PimolaWindow::_ouvre_enregistrement() {
  gtk_popover_popdown(_popover);
  if (GtkWindow* ouverte = enregistrement_ouvert(GTK_WINDOW(this))) {
    gtk_window_present(ouverte);
    return ouverte;
  }
  return pimola_record_window_new(GTK_WINDOW(this), etat->options.chemins, etat->lang);
}
