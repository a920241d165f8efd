/*
 * Builds the results window, loads its history in a worker thread and exports the series on
 * display as CSV. The constructor fills in the texts, shows the loading page and starts a GTask;
 * its callback, back on the main loop, stores the history, rebuilds the drop-down and picks the
 * pupil asked for. From then on the drop-down leads: a new selection filters the history into
 * etat->montrees, which both the view and the export read. The state lives from init to finalize,
 * while dispose cancels a reading still under way.
 */
#include "app/pimola-results-window-private.hpp"

#include <glib/gstdio.h>

#include <algorithm>

#include "app/ressources.hpp"
#include "common/glib_ptr.hpp"
#include "common/protege.hpp"
#include "results/export_csv.hpp"
#include "results/fichier_resultats.hpp"
#include "texts/texts.hpp"

using namespace pimola;

G_DEFINE_FINAL_TYPE(PimolaResultsWindow, pimola_results_window, ADW_TYPE_WINDOW)

std::string _PimolaResultsWindow::t(const char* cle) const { return texte(etat->options.lang, cle); }


// An empty message hides the line, so the same call shows and clears it.
void _PimolaResultsWindow::_dit(const std::string& message) {
  gtk_label_set_text(_message, message.c_str());
  gtk_widget_set_visible(GTK_WIDGET(_message), !message.empty());
}

namespace {

void on_choix_eleve(PimolaResultsWindow* self) noexcept {
  protege("on_choix_eleve", [&] {
    const guint rang = gtk_drop_down_get_selected(self->_choix_eleve);
    const auto& noms = self->etat->noms;
    std::optional<std::string> eleve;
    // Rank 0 is "everybody" and leaves eleve empty; rank 2 is noms[1]. The bounds also cover a
    // drop-down with nothing selected.
    if (rang != GTK_INVALID_LIST_POSITION && rang >= 1 && rang <= noms.size()) eleve = noms[rang - 1];
    // The selection can be notified without the choice changing, for instance when the model is
    // replaced; stopping here avoids filtering and redrawing for nothing.
    if (eleve == self->etat->choix) return;
    self->etat->choix = eleve;
    self->etat->montrees = series_de(self->etat->historique, eleve);
    self->_montre();
  });
}


// The pupils of the history, and the one asked for even before any series.
std::vector<std::string> noms_du_choix(const EtatResultats& etat) {
  std::vector<std::string> noms = eleves_presents(etat.historique);
  const auto& eleve = etat.options.eleve;
  // A pupil asked for who has no series yet still gets an entry, otherwise choosing that name
  // would fall back to everybody. Sorting again puts it in its place among the others.
  if (eleve && std::find(noms.begin(), noms.end(), *eleve) == noms.end()) {
    noms.push_back(*eleve);
    std::sort(noms.begin(), noms.end());
  }
  return noms;
}


void remplis_choix(PimolaResultsWindow* self) {
  EtatResultats& etat = *self->etat;
  // The names are stored before the model changes, so that a selection notified by the change is
  // looked up in the new list. The entries below must keep the order of etat.noms after the first
  // one, since ranks and names are converted by adding or subtracting 1.
  etat.noms = noms_du_choix(etat);
  auto liste = take_ref(gtk_string_list_new(nullptr));
  gtk_string_list_append(liste.get(), self->t("resultats_tout_le_monde").c_str());
  for (const std::string& nom : etat.noms) gtk_string_list_append(liste.get(), nom.c_str());
  gtk_drop_down_set_model(self->_choix_eleve, G_LIST_MODEL(liste.get()));
  gtk_accessible_update_property(GTK_ACCESSIBLE(self->_choix_eleve), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                 self->t("resultats_eleve").c_str(), -1);
  gtk_widget_set_tooltip_text(GTK_WIDGET(self->_choix_eleve), self->t("resultats_eleve").c_str());
}


// Needs etat->options.lang to be set, as t() looks each text up in that language.
void pose_textes(PimolaResultsWindow* self) {
  const std::string titre = self->t("resultats");
  gtk_window_set_title(GTK_WINDOW(self), titre.c_str());
  adw_window_title_set_title(self->_titre, titre.c_str());
  gtk_button_set_label(self->_exporter, self->t("resultats_exporter").c_str());
  adw_status_page_set_title(self->_vide, self->t("resultats_vide_titre").c_str());
  adw_status_page_set_description(self->_vide, self->t("resultats_vide_texte").c_str());
  gtk_label_set_text(self->_titre_recentes, self->t("resultats_recentes").c_str());
}

}  // namespace


#if GTK_CHECK_VERSION(4, 10, 0)
static void on_fichier_choisi(GObject* source, GAsyncResult* resultat, gpointer donnee) noexcept {
  protege("on_fichier_choisi", [&] {
    // Takes over the reference added when the dialog was opened and drops it on return. That
    // reference keeps the window object alive however long the dialog stays open.
    g_autoptr(PimolaResultsWindow) self = PIMOLA_RESULTS_WINDOW(donnee);
    g_autoptr(GFile) fichier = gtk_file_dialog_save_finish(GTK_FILE_DIALOG(source), resultat, nullptr);
    g_autofree char* chemin = fichier ? g_file_get_path(fichier) : nullptr;
    // The path is null when the dialog was cancelled or the file chosen has no local path; nothing
    // is written then.
    if (chemin) pimola_results_window_exporte(self, chemin);
  });
}


static void ouvre_dialogue_export(PimolaResultsWindow* self) {
  g_autoptr(GtkFileDialog) dialogue = gtk_file_dialog_new();
  gtk_file_dialog_set_title(dialogue, self->t("resultats_exporter").c_str());
  gtk_file_dialog_set_initial_name(dialogue, "pimola-resultats.csv");
  gtk_file_dialog_save(dialogue, GTK_WINDOW(self), nullptr, on_fichier_choisi, g_object_ref(self));
}
#else
static void on_fichier_choisi(GtkNativeDialog* dialogue, int reponse, gpointer donnee) noexcept {
  protege("on_fichier_choisi", [&] {
    auto* self = PIMOLA_RESULTS_WINDOW(donnee);
    if (reponse == GTK_RESPONSE_ACCEPT) {
      g_autoptr(GFile) fichier = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialogue));
      g_autofree char* chemin = fichier ? g_file_get_path(fichier) : nullptr;
      if (chemin) pimola_results_window_exporte(self, chemin);
    }
    // A native dialog belongs to the code that created it, not to its parent window, so its
    // reference is released here, after any answer.
    g_object_unref(dialogue);
  });
}


static void ouvre_dialogue_export(PimolaResultsWindow* self) {
  GtkFileChooserNative* dialogue = gtk_file_chooser_native_new(
      self->t("resultats_exporter").c_str(), GTK_WINDOW(self), GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialogue), "pimola-resultats.csv");
  g_signal_connect_object(dialogue, "response", G_CALLBACK(on_fichier_choisi), self, GConnectFlags(0));
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialogue));
}
#endif


static void on_exporter(PimolaResultsWindow* self) noexcept {
  protege("on_exporter", [&] { ouvre_dialogue_export(self); });
}


// The history is read off the main loop: a file of 16 MiB costs a tenth of
// a second, and a slow disk more; the window shows a spinner meanwhile.
static void lit_historique(GTask* tache, gpointer, gpointer donnee, GCancellable*) noexcept {
  protege("lit_historique", [&] {
    const auto* fichier = static_cast<const std::filesystem::path*>(donnee);
    // The list is handed to the task by pointer. The main loop takes it over by propagating the
    // result; otherwise the function given here deletes it.
    auto* historique = new std::vector<SerieEnregistree>(lit_resultats(*fichier));
    g_task_return_pointer(tache, historique,
                          [](gpointer h) { delete static_cast<std::vector<SerieEnregistree>*>(h); });
  });
}


static void on_historique_lu(GObject* source, GAsyncResult* resultat, gpointer) noexcept {
  protege("on_historique_lu", [&] {
    std::unique_ptr<std::vector<SerieEnregistree>> historique(
        static_cast<std::vector<SerieEnregistree>*>(g_task_propagate_pointer(G_TASK(resultat), nullptr)));
    // The task checks its cancellable when the result is propagated, so a cancelled reading gives
    // null even if the thread finished its work.
    if (!historique) return;  // the window went away before
    auto* self = PIMOLA_RESULTS_WINDOW(source);
    EtatResultats& etat = *self->etat;
    etat.historique = std::move(*historique);
    etat.montrees = etat.historique;
    // Must be set before the pupil is chosen below: until then pimola_results_window_choisis_eleve
    // only notes the name in the options and selects nothing.
    etat.lu = true;
    remplis_choix(self);
    gtk_widget_set_sensitive(GTK_WIDGET(self->_choix_eleve), TRUE);
    pimola_results_window_choisis_eleve(self, etat.options.eleve);
    // Still needed after the choice: when everybody is to be shown, the selection stays at 0, no
    // change is notified and on_choix_eleve does not draw the window.
    self->_montre();
  });
}


// The task holds a reference to the window until its callback has run, so `source` is valid there.
// Closing the window therefore cannot free it during the reading, and the cancellable tells the
// callback to leave it alone.
static void commence_lecture(PimolaResultsWindow* self) {
  self->etat->annulation = take_ref(g_cancellable_new());
  g_autoptr(GTask) tache = g_task_new(self, self->etat->annulation.get(), on_historique_lu, nullptr);
  // The thread gets its own copy of the path and never touches the window or its state, which
  // belong to the main loop.
  g_task_set_task_data(tache, new std::filesystem::path(self->etat->options.chemins.resultats_file),
                       [](gpointer f) { delete static_cast<std::filesystem::path*>(f); });
  g_task_run_in_thread(tache, lit_historique);
}


// Dispose can run more than once, and the state must survive it: it is read here each time and
// freed only in finalize. Cancelling twice does no harm.
static void pimola_results_window_dispose(GObject* objet) noexcept {
  auto* self = PIMOLA_RESULTS_WINDOW(objet);
  if (self->etat->annulation) g_cancellable_cancel(self->etat->annulation.get());
  G_OBJECT_CLASS(pimola_results_window_parent_class)->dispose(objet);
}


static void pimola_results_window_finalize(GObject* objet) noexcept {
  delete PIMOLA_RESULTS_WINDOW(objet)->etat;
  G_OBJECT_CLASS(pimola_results_window_parent_class)->finalize(objet);
}


static void pimola_results_window_class_init(PimolaResultsWindowClass* klass) {
  // The resources must be registered before the template is loaded from them, and the chart type
  // before the template is built, because GtkBuilder finds classes by name.
  pimola_enregistre_ressources();
  g_type_ensure(PIMOLA_TYPE_CHART);
  GObjectClass* objet = G_OBJECT_CLASS(klass);
  GtkWidgetClass* widget = GTK_WIDGET_CLASS(klass);
  objet->dispose = pimola_results_window_dispose;
  objet->finalize = pimola_results_window_finalize;
  gtk_widget_class_set_template_from_resource(widget, "/org/kavrel/Pimola/ui/pimola-results-window.ui");
  gtk_widget_class_bind_template_child(widget, PimolaResultsWindow, _titre);
  gtk_widget_class_bind_template_child(widget, PimolaResultsWindow, _choix_eleve);
  gtk_widget_class_bind_template_child(widget, PimolaResultsWindow, _exporter);
  gtk_widget_class_bind_template_child(widget, PimolaResultsWindow, _message);
  gtk_widget_class_bind_template_child(widget, PimolaResultsWindow, _pile);
  gtk_widget_class_bind_template_child(widget, PimolaResultsWindow, _vide);
  gtk_widget_class_bind_template_child(widget, PimolaResultsWindow, _resume);
  gtk_widget_class_bind_template_child(widget, PimolaResultsWindow, _graphique_score);
  gtk_widget_class_bind_template_child(widget, PimolaResultsWindow, _graphique_temps);
  gtk_widget_class_bind_template_child(widget, PimolaResultsWindow, _graphique_angle);
  gtk_widget_class_bind_template_child(widget, PimolaResultsWindow, _titre_recentes);
  gtk_widget_class_bind_template_child(widget, PimolaResultsWindow, _recentes);
  gtk_widget_class_bind_template_callback(widget, on_exporter);
  gtk_widget_class_add_binding_action(widget, GDK_KEY_Escape, GdkModifierType(0), "window.close", nullptr);
}


static void pimola_results_window_init(PimolaResultsWindow* self) {
  // The state must exist from the start, as t() and dispose use it without a test.
  self->etat = new EtatResultats();
  gtk_widget_init_template(GTK_WIDGET(self));
}


// The options are stored first because the texts depend on their language. The drop-down is filled
// at once from the still empty history, with everybody and the pupil asked for, but stays disabled
// with the export button until the reading ends.
PimolaResultsWindow* pimola_results_window_new(GtkWindow* parent, OptionsResultats options) {
  auto* self = PIMOLA_RESULTS_WINDOW(g_object_new(PIMOLA_TYPE_RESULTS_WINDOW, nullptr));
  EtatResultats& etat = *self->etat;
  etat.options = std::move(options);
  if (parent) gtk_window_set_transient_for(GTK_WINDOW(self), parent);
  // Modal only over a parent; alone, the window has nothing to block.
  gtk_window_set_modal(GTK_WINDOW(self), parent != nullptr);
  pose_textes(self);
  remplis_choix(self);
  if (etat.options.echec_enregistrement) self->_dit(self->t("resultats_non_enregistres"));
  g_signal_connect_object(self->_choix_eleve, "notify::selected", G_CALLBACK(on_choix_eleve), self,
                          G_CONNECT_SWAPPED);
  gtk_widget_set_sensitive(GTK_WIDGET(self->_choix_eleve), FALSE);
  gtk_widget_set_sensitive(GTK_WIDGET(self->_exporter), FALSE);
  gtk_stack_set_visible_child_name(self->_pile, "chargement");
  commence_lecture(self);
  return self;
}


// Moves the selection only; on_choix_eleve then filters and redraws, as if the user had chosen.
// With the names Ana and Léa, asking for Léa finds index 1 and selects rank 2. No name, or one not
// in the list, selects rank 0, everybody.
void pimola_results_window_choisis_eleve(PimolaResultsWindow* self, const std::optional<std::string>& eleve) {
  if (!self->etat->lu) {
    self->etat->options.eleve = eleve;  // chosen once the history is read
    return;
  }
  const auto& noms = self->etat->noms;
  const auto trouve = eleve ? std::find(noms.begin(), noms.end(), *eleve) : noms.end();
  const auto rang = trouve == noms.end() ? 0u : static_cast<guint>(trouve - noms.begin()) + 1;
  gtk_drop_down_set_selected(self->_choix_eleve, rang);
}


bool pimola_results_window_exporte(PimolaResultsWindow* self, const std::filesystem::path& fichier) {
  const std::string csv = export_csv(self->etat->montrees);
  // Before the reading ends there are no series to write, and going on would replace an existing
  // file with an export without any.
  if (!self->etat->lu) return false;
  // GLib writes a temporary file and renames it over the target, so a failed export does not leave
  // a half-written CSV.
  const bool ecrit = g_file_set_contents(fichier.c_str(), csv.data(), static_cast<gssize>(csv.size()), nullptr);
  if (!ecrit) self->_dit(self->t("resultats_export_echec"));
  return ecrit;
}
