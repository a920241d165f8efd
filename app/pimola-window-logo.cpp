// The maker's logo at the leading end of the header bar; a click opens the
// maker's website. No logo file, or one that does not load: no logo, no message.
#include "app/pimola-sized-paintable.hpp"
#include "app/pimola-window-private.hpp"

#include "common/protege.hpp"

using namespace pimola;

namespace {

constexpr int LOGO_HAUTEUR = 28;

void on_logo_relache(GtkGestureClick*, int, double, double, PimolaWindow* self) noexcept {
  protege("on_logo_relache", [&] { self->_ouvre_site_kavrel(); });
}

}  // namespace


GtkWidget* _PimolaWindow::_construit_logo_kavrel() {
  const auto chemin = etat->options.cherche_logo();
  if (!chemin) return nullptr;
  g_autoptr(GdkTexture) texture = gdk_texture_new_from_filename(chemin->c_str(), nullptr);
  if (!texture) return nullptr;
  // Shown 28 px high whatever the file's own resolution.
  g_autoptr(GdkPaintable) image = pimola_sized_paintable_new(texture, LOGO_HAUTEUR);
  GtkWidget* logo = gtk_picture_new_for_paintable(image);
  gtk_picture_set_content_fit(GTK_PICTURE(logo), GTK_CONTENT_FIT_CONTAIN);
  gtk_widget_set_size_request(logo, -1, LOGO_HAUTEUR);
  // The header bar gives its start as much room as its end (to centre the
  // title): the logo keeps its own size there instead of stretching.
  gtk_widget_set_halign(logo, GTK_ALIGN_START);
  gtk_widget_set_valign(logo, GTK_ALIGN_CENTER);
  gtk_widget_set_tooltip_text(logo, KAVREL_HOTE);
  // Heard as the place it opens, the same in every language.
  gtk_accessible_update_property(GTK_ACCESSIBLE(logo), GTK_ACCESSIBLE_PROPERTY_LABEL, KAVREL_HOTE,
                                 -1);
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
