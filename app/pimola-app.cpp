#include "app/pimola-app.hpp"

#include "app/debut.hpp"
#include "app/pimola-window.hpp"
#include "common/glib_ptr.hpp"
#include "common/protege.hpp"

#include <initializer_list>
#include <utility>
#include <vector>

struct _PimolaApp {
  AdwApplication parent_instance;
  bool prepare_debut;    // read and prepare at start, for the first window
  pimola::Debut* debut;  // owned; nothing once the first window took it
};

G_DEFINE_FINAL_TYPE(PimolaApp, pimola_app, ADW_TYPE_APPLICATION)


static void charge_style() {
  g_autoptr(GtkCssProvider) fournisseur = gtk_css_provider_new();
#if GTK_CHECK_VERSION(4, 12, 0)
  gtk_css_provider_load_from_string(fournisseur, pimola::CSS);
#else
  gtk_css_provider_load_from_data(fournisseur, pimola::CSS, -1);
#endif
  gtk_style_context_add_provider_for_display(gdk_display_get_default(),
                                             GTK_STYLE_PROVIDER(fournisseur),
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}


// Closing every window ends the game.
static void on_quit(GSimpleAction*, GVariant*, gpointer app) noexcept {
  pimola::protege("on_quit", [&] {
    std::vector<pimola::RefPtr<GtkWindow>> fenetres;
    for (GList* l = gtk_application_get_windows(GTK_APPLICATION(app)); l; l = l->next)
      fenetres.push_back(pimola::make_ref(GTK_WINDOW(l->data)));
    for (const auto& fenetre : fenetres) gtk_window_destroy(fenetre.get());
  });
}


// The keys of the actions: F10 opens the menu, as in every application of
// the desktop; the arrow keys, of the main keyboard or the keypad, answer the
// picture on their side.
static void pose_actions(GtkApplication* app) {
  static const GActionEntry quitter[] = {{"quit", on_quit, nullptr, nullptr, nullptr, {}}};
  g_action_map_add_action_entries(G_ACTION_MAP(app), quitter, G_N_ELEMENTS(quitter), app);
  const auto touches = [app](const char* action, std::initializer_list<const char*> liste) {
    std::vector<const char*> accels(liste);
    accels.push_back(nullptr);
    gtk_application_set_accels_for_action(app, action, accels.data());
  };
  touches("app.quit", {"<Control>q"});
  touches("win.menu", {"F10"});
  touches("win.answer::left", {"Left", "KP_Left"});
  touches("win.answer::right", {"Right", "KP_Right"});
}


// Before the toolkit starts, which takes most of the start-up: the first
// pictures are then prepared on the other processors meanwhile.
static void pimola_app_startup(GApplication* app) {
  PimolaApp* self = PIMOLA_APP(app);
  if (self->prepare_debut)
    pimola::protege("pimola_app_startup", [&] {
      self->debut = pimola::commence_debut(pimola::chemins(), pimola::echelle_probable()).release();
    });
  G_APPLICATION_CLASS(pimola_app_parent_class)->startup(app);
  pimola::protege("pimola_app_startup", charge_style);
  pimola::protege("pimola_app_startup", [&] { pose_actions(GTK_APPLICATION(app)); });
}


static void montre_fenetre(GApplication* app) {
  GtkWindow* fenetre = gtk_application_get_active_window(GTK_APPLICATION(app));
  if (!fenetre) fenetre = GTK_WINDOW(pimola_window_new(PIMOLA_APP(app)));
  pimola_window_maj_titre(PIMOLA_WINDOW(fenetre));
  gtk_window_present(fenetre);
}


static void pimola_app_activate(GApplication* app) {
  pimola::protege("pimola_app_activate", [&] { montre_fenetre(app); });
}


static void pimola_app_finalize(GObject* objet) {
  pimola::protege("pimola_app_finalize", [&] { delete PIMOLA_APP(objet)->debut; });
  G_OBJECT_CLASS(pimola_app_parent_class)->finalize(objet);
}


static void pimola_app_class_init(PimolaAppClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = pimola_app_finalize;
  GApplicationClass* app_class = G_APPLICATION_CLASS(klass);
  app_class->startup = pimola_app_startup;
  app_class->activate = pimola_app_activate;
}


static void pimola_app_init(PimolaApp* self) {
  self->prepare_debut = false;
  self->debut = nullptr;
}


namespace pimola {

PimolaApp* pimola_app_new(const char* id, GApplicationFlags flags) {
  return PIMOLA_APP(g_object_new(PIMOLA_TYPE_APP, "application-id", id, "flags", flags, nullptr));
}


bool enregistre_application(GApplication* app) {
  if (g_application_register(app, nullptr, nullptr)) return true;
  // A bus that is there but refuses the name: play alone, without claiming it.
  g_application_set_flags(app, static_cast<GApplicationFlags>(g_application_get_flags(app) |
                                                               G_APPLICATION_NON_UNIQUE));
  if (g_application_register(app, nullptr, nullptr)) return true;
  // A bus that refuses even the game's object: play alone, away from the bus.
  g_application_set_application_id(app, nullptr);
  return g_application_register(app, nullptr, nullptr);
}


void prepare_au_demarrage(PimolaApp* app) { app->prepare_debut = true; }


std::unique_ptr<Debut> prend_debut(PimolaApp* app) {
  return std::unique_ptr<Debut>(std::exchange(app->debut, nullptr));
}


int lance_pimola() {
  auto app = take_ref(pimola_app_new());
  prepare_au_demarrage(app.get());
  // Registration done by hand first, so that a refusal of the bus falls back
  // to a lone instance instead of ending the run; run() then reuses it.
  if (!enregistre_application(G_APPLICATION(app.get()))) return 0;
  g_application_run(G_APPLICATION(app.get()), 0, nullptr);
  return 0;
}

}  // namespace pimola
