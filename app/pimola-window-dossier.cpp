// The pictures folder dialog of the settings menu. Its completion hands the
// chosen local folder, or nothing, to _on_dossier_choisi.
#include "app/pimola-window-private.hpp"

#include "common/protege.hpp"

#include <system_error>

using namespace pimola;

namespace {

// The folder the dialog starts in: the current pictures folder when it is one.
GFile* dossier_initial(PimolaWindow* self) {
  const auto dossier = dossier_images(self->etat->config, self->etat->options.chemins);
  std::error_code erreur;
  if (!std::filesystem::is_directory(dossier, erreur)) return nullptr;
  return g_file_new_for_path(dossier.c_str());
}


// A folder without a local path (a remote location) counts as no choice.
std::optional<std::filesystem::path> chemin_local(GFile* fichier) {
  if (!fichier) return std::nullopt;
  g_autofree char* chemin = g_file_get_path(fichier);
  if (!chemin) return std::nullopt;
  return std::filesystem::path(chemin);
}

}  // namespace

#if GTK_CHECK_VERSION(4, 10, 0)

namespace {

void on_dossier_fini(GObject* source, GAsyncResult* resultat, gpointer donnees) noexcept {
  auto fenetre = take_ref(static_cast<PimolaWindow*>(donnees));
  g_autoptr(GFile) fichier =
      gtk_file_dialog_select_folder_finish(GTK_FILE_DIALOG(source), resultat, nullptr);
  // Cancelled or failed: nothing changes.
  if (fichier)
    protege("on_dossier_fini", [&] { fenetre->_on_dossier_choisi(chemin_local(fichier)); });
}

}  // namespace


void _PimolaWindow::_choisir_dossier_images() {
  gtk_popover_popdown(_popover);
  g_autoptr(GtkFileDialog) dialogue = gtk_file_dialog_new();
  gtk_file_dialog_set_title(dialogue, t("menu_dossier_images").c_str());
  g_autoptr(GFile) initial = dossier_initial(this);
  if (initial) gtk_file_dialog_set_initial_folder(dialogue, initial);
  gtk_file_dialog_select_folder(dialogue, GTK_WINDOW(this), nullptr, on_dossier_fini,
                                g_object_ref(this));
}

#else

namespace {

// The toolkit before the asynchronous file dialog: a native folder chooser.
void on_reponse(GtkNativeDialog* dialogue, int reponse, gpointer donnees) noexcept {
  auto fenetre = take_ref(static_cast<PimolaWindow*>(donnees));
  auto garde = take_ref(dialogue);
  if (reponse != GTK_RESPONSE_ACCEPT) return;
  g_autoptr(GFile) fichier = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialogue));
  if (fichier)
    protege("on_reponse", [&] { fenetre->_on_dossier_choisi(chemin_local(fichier)); });
}

}  // namespace


void _PimolaWindow::_choisir_dossier_images() {
  gtk_popover_popdown(_popover);
  GtkFileChooserNative* dialogue = gtk_file_chooser_native_new(
      t("menu_dossier_images").c_str(), GTK_WINDOW(this), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER,
      nullptr, nullptr);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialogue), TRUE);
  g_autoptr(GFile) initial = dossier_initial(this);
  if (initial) gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialogue), initial, nullptr);
  // The dialog and the window live until the answer comes.
  g_signal_connect(dialogue, "response", G_CALLBACK(on_reponse), g_object_ref(this));
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialogue));
}

#endif
