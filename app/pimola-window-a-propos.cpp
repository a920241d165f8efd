// The About window, opened by the "about" action (the settings menu's last
// button): the
// version, the maker's website, the game's licence, and the origin and
// licence of the default hand pictures, which are not the maker's own work.
#include "app/pimola-window-private.hpp"

#include <string>

#include "common/protege.hpp"

using namespace pimola;

namespace {

// The default hand pictures are drawn from a third party's emoji set under
// the MIT licence, whose copyright line must travel with them.
constexpr const char* MAINS_TITRE = "Fluent Emoji";
constexpr const char* MAINS_COPYRIGHT =
    "Copyright (c) Microsoft Corporation.\n"
    "Hand pictures made from the \xe2\x80\x9craised-hand\xe2\x80\x9d and "
    "\xe2\x80\x9craised-back-of-hand\xe2\x80\x9d drawings";

}  // namespace


// libadwaita 1.6 deprecates this window for a dialog that 1.2 lacks; the
// window still works there, and one code path serves both.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS
GtkWindow* _PimolaWindow::_ouvre_a_propos() {
  gtk_popover_popdown(_popover);
  GtkWidget* fenetre = adw_about_window_new();
  AdwAboutWindow* a_propos = ADW_ABOUT_WINDOW(fenetre);
  adw_about_window_set_application_name(a_propos, t("title").c_str());
  adw_about_window_set_application_icon(a_propos, ICONE_APPLICATION);
  adw_about_window_set_version(a_propos, PIMOLA_VERSION);
  adw_about_window_set_developer_name(a_propos, KAVREL_NOM);
  adw_about_window_set_website(a_propos, KAVREL_URL);
  adw_about_window_set_copyright(a_propos, (std::string("\xc2\xa9 ") + KAVREL_NOM).c_str());
  adw_about_window_set_license_type(a_propos, GTK_LICENSE_GPL_3_0);
  adw_about_window_add_legal_section(a_propos, MAINS_TITRE, MAINS_COPYRIGHT, GTK_LICENSE_MIT_X11,
                                     nullptr);
  gtk_window_set_transient_for(GTK_WINDOW(fenetre), GTK_WINDOW(this));
  gtk_window_set_modal(GTK_WINDOW(fenetre), TRUE);
  gtk_window_present(GTK_WINDOW(fenetre));
  return GTK_WINDOW(fenetre);
}
G_GNUC_END_IGNORE_DEPRECATIONS
