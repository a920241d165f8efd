// The soak driver: the real game window plays a long run of exercises in
// each mode, answers given as clicks on its buttons and each advance run at
// once, and prints the resident memory every 100 exercises. Started by
// tools/soak.sh under a virtual display; exit status 1 when memory keeps
// growing after the warm-up.
#include <adwaita.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/pimola-window-private.hpp"
#include "hands/images_defaut.hpp"

namespace {

using namespace pimola;

constexpr int ECHANTILLON = 100;
constexpr int CROISSANCE_MAX_KO = 8 * 1024;  // after the warm-up, over the whole run

long vmrss_ko() {
  std::ifstream status("/proc/self/status");
  std::string ligne;
  while (std::getline(status, ligne))
    if (ligne.rfind("VmRSS:", 0) == 0) return std::stol(ligne.substr(6));
  return -1;
}

void itere_en_attente() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

// Lets the window draw one frame, so that textures are really uploaded.
void attend_une_image(PimolaWindow* fenetre) {
  GdkFrameClock* horloge = gtk_widget_get_frame_clock(GTK_WIDGET(fenetre));
  if (!horloge) return;
  const gint64 avant = gdk_frame_clock_get_frame_counter(horloge);
  gtk_widget_queue_draw(GTK_WIDGET(fenetre));
  const gint64 limite = g_get_monotonic_time() + 200'000;
  while (gdk_frame_clock_get_frame_counter(horloge) == avant && g_get_monotonic_time() < limite)
    g_main_context_iteration(nullptr, TRUE);
}

// Clicks the button of the slot that shows the target (or the other one).
void repond(PimolaWindow* f, bool juste, bool objets) {
  const bool gauche_cible = f->etat->serie.cote_slot().left == f->etat->serie.cible();
  const bool gauche = gauche_cible == juste;
  GtkButton* bouton = objets ? (gauche ? f->button_left_obj : f->button_right_obj)
                             : (gauche ? f->button_left : f->button_right);
  // "clicked", as a pointer click emits it. gtk_widget_activate (the keyboard
  // path) would hold the answer back 250 ms to show the button pressed.
  g_signal_emit_by_name(bouton, "clicked");
}

// The exercise set up shows once its pictures are back from their workers.
void attend_les_images(PimolaWindow* f) {
  while (f->etat->attend_images) g_main_context_iteration(nullptr, TRUE);
}

// What the advance timer does when it fires, run now instead of 1.2 s later.
void avance(PimolaWindow* f) {
  const guint source = f->etat->source_enchainement;
  if (!source) return;
  GSource* s = g_main_context_find_source_by_id(nullptr, source);
  if (s) g_source_set_ready_time(s, 0);
  while (f->etat->source_enchainement) g_main_context_iteration(nullptr, TRUE);
  attend_les_images(f);
}

// Plays n exercises; returns the memory samples, and counts the series the
// end screen closed.
std::vector<long> joue(PimolaWindow* f, int n, bool objets, Hasard& hasard, int& series) {
  std::vector<long> echantillons;
  for (int i = 1; i <= n; ++i) {
    if (gtk_widget_get_visible(GTK_WIDGET(f->_bouton_rejouer))) {
      ++series;
      g_signal_emit_by_name(f->_bouton_rejouer, "clicked");
      attend_les_images(f);
    }
    repond(f, hasard.reel() < 0.7, objets);
    itere_en_attente();
    attend_une_image(f);
    avance(f);
    itere_en_attente();
    if (i % ECHANTILLON == 0) {
      echantillons.push_back(vmrss_ko());
      std::printf("%s %5d exercises  VmRSS %ld kB\n", objets ? "objets" : "mains ", i, echantillons.back());
      std::fflush(stdout);
    }
  }
  return echantillons;
}

void ecrit(const std::filesystem::path& chemin, const std::string& texte) {
  std::ofstream(chemin) << texte;
}

bool joue_mode(PimolaApp* app, const CheminsUtilisateur& c, const std::filesystem::path& script,
               bool objets, int n) {
  ecrit(c.config_file, std::string("{\"mode\": \"") + (objets ? "objets" : "mains") +
                           "\", \"niveau\": 4, \"position_aleatoire\": true}");
  OptionsFenetre options;
  options.chemins = c;
  options.graine = 2024;
  options.son_script = script;
  PimolaWindow* f = pimola_window_new_avec(app, options);
  gtk_window_present(GTK_WINDOW(f));
  while (!gtk_widget_get_mapped(GTK_WIDGET(f))) g_main_context_iteration(nullptr, TRUE);
  attend_les_images(f);
  Hasard hasard(7);
  int series = 0;
  const std::vector<long> e = joue(f, n, objets, hasard, series);
  gtk_window_destroy(GTK_WINDOW(f));
  itere_en_attente();
  // Warm-up: the first fifth of the run (caches, fonts, the first textures).
  const long apres_chauffe = e.at(e.size() / 5), fin = e.back();
  std::printf("%s: %d series played; VmRSS after warm-up %ld kB, at the end %ld kB, growth %ld kB\n",
              objets ? "objets" : "mains", series, apres_chauffe, fin, fin - apres_chauffe);
  // Every click answered and every advance ran: one end screen a series.
  return series == n / NB_EXERCICES - 1 && fin - apres_chauffe <= CROISSANCE_MAX_KO;
}

}  // namespace


int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 2000;
  g_autofree char* home = g_dir_make_tmp("pimola-soak-XXXXXX", nullptr);
  g_setenv("HOME", home, TRUE);
  const auto c = CheminsUtilisateur::depuis_home(home);
  std::filesystem::create_directories(c.son_oui_dir);
  std::filesystem::create_directories(c.son_non_dir);
  ecrit(c.son_oui_dir / "oui.ogg", "");
  ecrit(c.son_non_dir / "non.ogg", "");
  const std::filesystem::path script = std::filesystem::path(home) / "son.sh";
  ecrit(script, "#!/bin/sh\nexit 0\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  installe_images_defaut(c.default_images_dir, std::filesystem::path(PIMOLA_SOURCE_DIR) / "mains_defaut");

  adw_init();
  const auto app = take_ref(pimola_app_new("org.kavrel.Pimola.Endurance", G_APPLICATION_NON_UNIQUE));
  g_application_register(G_APPLICATION(app.get()), nullptr, nullptr);
  const bool mains = joue_mode(app.get(), c, script, false, n);
  const bool objets = joue_mode(app.get(), c, script, true, n);
  std::error_code ignoree;
  std::filesystem::remove_all(home, ignoree);
  return mains && objets ? 0 : 1;
}
