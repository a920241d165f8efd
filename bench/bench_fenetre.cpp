// The game's window under a real display (Xvfb), for two benchmarks:
//   pimola_bench_fenetre demarrage
//     starts the game exactly as its main() does and prints the wall clock
//     (microseconds) at the first painted frame that shows the first
//     exercise;
//   pimola_bench_fenetre serie mains|objets N
//     opens the window on the settings of $HOME, then sets up N exercises of
//     the mode and, after each, prepares the same two pictures (or draws the
//     same two objects) on their own. Prints one line per exercise:
//     "setup_s alone_s frame_s", CPU seconds of the set-up handler, of the two
//     textures alone, and of the frame that shows them (wall seconds);
//   pimola_bench_fenetre clic N
//     opens the window on the settings of $HOME (hands mode), then answers N
//     exercises by clicking the left button as a pupil would. Prints one line
//     per answer: "click_cpu_s click_wall_s frame_cpu_s", the CPU (all
//     threads) and wall seconds from the click to the painted frame that
//     shows the next exercise's pictures (the 1200 ms pause included in the
//     wall time: what is beyond it is what the pupil waits for), and the CPU
//     seconds of one more frame that redraws the whole window unchanged.
// Built beside the game so that it finds the same resources.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/pimola-window-private.hpp"
#include "app/texture.hpp"
#include "bench/premiere_image.hpp"
#include "drawings/objets.hpp"
#include "hands/preparation.hpp"

namespace {

using namespace pimola;

double cpu() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

struct SerieMesuree {
  bool objets = false;
  bool clics = false;
  int n = 0;
  PimolaWindow* fenetre = nullptr;
  int images_peintes = 0;
};

void compte_image(GdkFrameClock*, gpointer donnees) noexcept {
  ++static_cast<SerieMesuree*>(donnees)->images_peintes;
}

// Runs the main loop until one more frame is painted; wall seconds. A redraw
// is asked for, so that a frame comes even when nothing changed.
double attend_image(SerieMesuree& s) {
  const gint64 debut = g_get_monotonic_time();
  gtk_widget_queue_draw(GTK_WIDGET(s.fenetre));
  const int avant = s.images_peintes;
  while (s.images_peintes == avant) g_main_context_iteration(nullptr, TRUE);
  return (g_get_monotonic_time() - debut) / 1e6;
}

// The two textures of the exercise on show, made again on their own.
void refait_textures(PimolaWindow* f, bool objets) {
  const pimola::Serie& serie = f->etat->serie;
  if (objets) {
    const PlanObjets& plan = *serie.plan_objets();
    auto a = genere_texture_objet(plan.left.categorie, plan.left.nom, 200);
    auto b = genere_texture_objet(plan.right.categorie, plan.right.nom, 200);
    return;
  }
  const PlanMains& plan = *serie.plan_mains();
  auto a = charge_texture(plan.left.image, plan.left.angle);
  auto b = charge_texture(plan.right.image, plan.right.angle);
}

// CPU seconds of one more frame of the whole window, content unchanged.
double image_cpu(SerieMesuree& s) {
  const double debut = cpu();
  attend_image(s);
  return cpu() - debut;
}

// One answer: a click on the left button, then the main loop runs (and
// sleeps through the pause) until the next exercise's picture is set and a
// frame has shown it. After the tenth answer the end screen comes instead:
// that answer is not counted and the series is started again.
void mesure_clics(SerieMesuree& s) {
  PimolaWindow* f = s.fenetre;
  for (int fait = 0; fait < s.n;) {
    GdkPaintable* avant = gtk_picture_get_paintable(f->_picture_left);
    const double cpu0 = cpu();
    const gint64 mur0 = g_get_monotonic_time();
    g_signal_emit_by_name(f->button_left, "clicked");
    // No new picture within 10 s (no pictures, objects mode): nothing to time.
    while (gtk_picture_get_paintable(f->_picture_left) == avant) {
      if (g_get_monotonic_time() - mur0 > 10'000'000) return;
      if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
    }
    const int peintes = s.images_peintes;
    while (s.images_peintes == peintes) g_main_context_iteration(nullptr, TRUE);
    const double cpu1 = cpu(), mur = (g_get_monotonic_time() - mur0) / 1e6;
    if (gtk_widget_get_visible(GTK_WIDGET(f->_bouton_rejouer))) {
      g_signal_emit_by_name(f->_bouton_rejouer, "clicked");
      attend_image(s);
      continue;
    }
    std::printf("%.6f %.6f %.6f\n", cpu1 - cpu0, mur, image_cpu(s));
    ++fait;
  }
}

void mesure(SerieMesuree& s) {
  PimolaWindow* f = s.fenetre;
  g_signal_connect(gtk_widget_get_frame_clock(GTK_WIDGET(f)), "after-paint",
                   G_CALLBACK(compte_image), &s);
  attend_image(s);
  if (s.clics) return mesure_clics(s);
  for (int i = 0; i < s.n; ++i) {
    const double t0 = cpu();
    // A new series sets up one exercise of the mode, as often as asked.
    f->_nouvelle_serie();
    // Its pictures are made on workers: the CPU counted is the process's.
    while (f->etat->attend_images) g_main_context_iteration(nullptr, TRUE);
    const double t1 = cpu();
    const double image = attend_image(s);
    const double t2 = cpu();
    refait_textures(f, s.objets);
    const double t3 = cpu();
    std::printf("%.6f %.6f %.6f\n", t1 - t0, t3 - t2, image);
  }
}

void active_serie(GApplication* app, gpointer donnees) noexcept {
  auto& s = *static_cast<SerieMesuree*>(donnees);
  OptionsFenetre options;
  options.graine = 1;
  options.son_script = "/bin/true";
  options.cherche_logo = [] { return std::optional<std::filesystem::path>{}; };
  s.fenetre = pimola_window_new_avec(PIMOLA_APP(app), std::move(options));
  gtk_window_present(GTK_WINDOW(s.fenetre));
  while (!gtk_widget_get_mapped(GTK_WIDGET(s.fenetre))) g_main_context_iteration(nullptr, TRUE);
  mesure(s);
  std::fflush(stdout);
  gtk_window_destroy(GTK_WINDOW(s.fenetre));
  g_application_quit(app);
}

int serie(bool objets, bool clics, int n) {
  SerieMesuree s{objets, clics, n};
  auto app = take_ref(pimola_app_new("org.kavrel.PimolaBenchSerie", G_APPLICATION_NON_UNIQUE));
  g_signal_connect(app.get(), "activate", G_CALLBACK(active_serie), &s);
  return g_application_run(G_APPLICATION(app.get()), 0, nullptr);
}

// The first frame that shows the first exercise: a frame painted while its
// pictures are still being prepared does not count.
void apres_peinture_exercice(GdkFrameClock* horloge, gpointer app) noexcept {
  GtkWindow* fenetre = gtk_application_get_active_window(GTK_APPLICATION(app));
  if (PIMOLA_IS_WINDOW(fenetre) && PIMOLA_WINDOW(fenetre)->etat->attend_images) return;
  g_signal_handlers_disconnect_by_func(horloge, reinterpret_cast<gpointer>(apres_peinture_exercice), app);
  bench::apres_peinture(horloge, app);
}

void sur_fenetre_realisee(GtkWidget* fenetre, gpointer app) noexcept {
  g_signal_connect(gtk_widget_get_frame_clock(fenetre), "after-paint",
                   G_CALLBACK(apres_peinture_exercice), app);
}

void sur_fenetre_ajoutee(GtkApplication* app, GtkWindow* fenetre, gpointer) noexcept {
  g_signal_connect(fenetre, "realize", G_CALLBACK(sur_fenetre_realisee), app);
}

// What main() and lance_pimola() do, with the first frame watched.
int demarrage() {
  g_set_prgname("pimola");
  auto app = take_ref(pimola_app_new());
  prepare_au_demarrage(app.get());
  if (!enregistre_application(G_APPLICATION(app.get()))) return 1;
  g_signal_connect(app.get(), "window-added", G_CALLBACK(sur_fenetre_ajoutee), nullptr);
  return g_application_run(G_APPLICATION(app.get()), 0, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "demarrage") == 0) return demarrage();
  if (argc == 4 && std::strcmp(argv[1], "serie") == 0)
    return serie(std::strcmp(argv[2], "objets") == 0, false, std::atoi(argv[3]));
  if (argc == 3 && std::strcmp(argv[1], "clic") == 0) return serie(false, true, std::atoi(argv[2]));
  std::fprintf(stderr, "usage: %s demarrage | serie mains|objets N | clic N\n", argv[0]);
  return 2;
}
