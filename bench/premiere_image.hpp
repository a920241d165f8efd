// The moment a window's first frame is painted, for the start-up benchmarks:
// the same hook in the game and in the minimal window, so that both are timed
// to the same event. The line printed is the wall clock in microseconds, then
// the window's width and height; the driver that started the process takes
// its own start time off.
#pragma once

#include <gtk/gtk.h>

#include <cstdio>

namespace pimola::bench {

inline void apres_peinture(GdkFrameClock* horloge, gpointer app) noexcept {
  const long long maintenant = g_get_real_time();
  GtkWindow* fenetre = gtk_application_get_active_window(GTK_APPLICATION(app));
  const int largeur = fenetre ? gtk_widget_get_width(GTK_WIDGET(fenetre)) : 0;
  const int hauteur = fenetre ? gtk_widget_get_height(GTK_WIDGET(fenetre)) : 0;
  std::printf("%lld %d %d\n", maintenant, largeur, hauteur);
  std::fflush(stdout);
  g_signal_handlers_disconnect_by_func(horloge, reinterpret_cast<gpointer>(apres_peinture), app);
  g_application_quit(G_APPLICATION(app));
}

inline void sur_fenetre_realisee(GtkWidget* fenetre, gpointer app) noexcept {
  g_signal_connect(gtk_widget_get_frame_clock(fenetre), "after-paint", G_CALLBACK(apres_peinture),
                   app);
}

// Watches the first window the application opens.
inline void sur_fenetre_ajoutee(GtkApplication* app, GtkWindow* fenetre, gpointer) noexcept {
  g_signal_connect(fenetre, "realize", G_CALLBACK(sur_fenetre_realisee), app);
}

inline void guette_premiere_image(GApplication* app) {
  g_signal_connect(app, "window-added", G_CALLBACK(sur_fenetre_ajoutee), nullptr);
}

}  // namespace pimola::bench
