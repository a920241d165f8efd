// The yardstick for the game's start-up: the least libadwaita window, a
// header bar and two buttons, started the way the game starts (program name,
// registered application, activate) and timed to its first painted frame.
// Given a width and a height, it opens at that size: the game's, so that both
// paint as many pixels.
#include <adwaita.h>

#include <cstdlib>

#include "bench/premiere_image.hpp"

namespace {

int largeur = -1, hauteur = -1;

void active(GApplication* app) noexcept {
  GtkWidget* fenetre = adw_application_window_new(GTK_APPLICATION(app));
  GtkWidget* colonne = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_append(GTK_BOX(colonne), adw_header_bar_new());
  GtkWidget* boutons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  gtk_box_append(GTK_BOX(boutons), gtk_button_new_with_label("Left"));
  gtk_box_append(GTK_BOX(boutons), gtk_button_new_with_label("Right"));
  gtk_box_append(GTK_BOX(colonne), boutons);
  adw_application_window_set_content(ADW_APPLICATION_WINDOW(fenetre), colonne);
  gtk_window_set_default_size(GTK_WINDOW(fenetre), largeur, hauteur);
  gtk_window_present(GTK_WINDOW(fenetre));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3) {
    largeur = std::atoi(argv[1]);
    hauteur = std::atoi(argv[2]);
  }
  g_set_prgname("pimola-bench-minimale");
  g_autoptr(AdwApplication) app =
      adw_application_new("org.kavrel.PimolaBenchMinimale", G_APPLICATION_DEFAULT_FLAGS);
  pimola::bench::guette_premiere_image(G_APPLICATION(app));
  g_signal_connect(app, "activate", G_CALLBACK(active), nullptr);
  return g_application_run(G_APPLICATION(app), 0, nullptr);
}
