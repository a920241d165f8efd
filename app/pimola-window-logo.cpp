// The maker's logo at the leading end of the header bar; a click opens the
// maker's website. No logo file, or one that does not load: no logo, no message.
#include "app/pimola-window-private.hpp"

using namespace pimola;

namespace {

void on_logo_relache(GtkGestureClick*, int, double, double, PimolaWindow* self) noexcept {
  self->_ouvre_site_kavrel();
}

}  // namespace


GtkWidget* _PimolaWindow::_construit_logo_kavrel() {
  const auto chemin = etat->options.cherche_logo();
  if (!chemin) return nullptr;
  g_autoptr(GdkTexture) texture = gdk_texture_new_from_filename(chemin->c_str(), nullptr);
  if (!texture) return nullptr;
  GtkWidget* logo = gtk_picture_new_for_paintable(GDK_PAINTABLE(texture));
  gtk_picture_set_content_fit(GTK_PICTURE(logo), GTK_CONTENT_FIT_CONTAIN);
  gtk_widget_set_size_request(logo, -1, 28);
  gtk_widget_set_tooltip_text(logo, KAVREL_HOTE);
  gtk_widget_set_cursor_from_name(logo, "pointer");
  GtkGesture* clic = gtk_gesture_click_new();
  g_signal_connect_object(clic, "released", G_CALLBACK(on_logo_relache), this, GConnectFlags(0));
  gtk_widget_add_controller(logo, GTK_EVENT_CONTROLLER(clic));
  return logo;
}


// The browser is the desktop's business: the game neither waits nor reports.
void _PimolaWindow::_ouvre_site_kavrel() {
  if (etat->options.ouvre_adresse) {
    etat->options.ouvre_adresse(KAVREL_URL);
    return;
  }
  g_app_info_launch_default_for_uri(KAVREL_URL, nullptr, nullptr);
}
