// The decoders against crafted and large pictures, each measured in a fresh
// child process: CPU time and peak memory (VmHWM) over the warm baseline.
//   bench_decodeurs hostiles FOLDER   the large crafted files: bars 1 s, 30 MB
//   bench_decodeurs progressifs FOLDER progressive photos: two 12-megapixel
//                                     ones prepared at once, as an exercise
//                                     does; the largest that shows, 4:2:0 and
//                                     4:4:4, and the next size up, refused
//   bench_decodeurs annulation FILE...  how long a decode takes to end once
//                                     cancelled half-way (bar 50 ms)
// Writes its pictures into FOLDER, once.
#include <gio/gio.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "hands/decodage.hpp"
#include "hands/preparation.hpp"
#include "tests/reliability/images_fabriquees.hpp"
#include "tests/reliability/images_volumineuses.hpp"
#include "tests/reliability/outils.hpp"

namespace fs = std::filesystem;
using namespace pimola;

namespace {

long vmhwm_ko() {
  std::ifstream statut("/proc/self/status");
  std::string ligne;
  while (std::getline(statut, ligne))
    if (ligne.rfind("VmHWM:", 0) == 0) return std::strtol(ligne.c_str() + 6, nullptr, 10);
  return -1;
}

double cpu_ms() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

bool est_placeholder(const ImageRGBA& canevas) {
  return canevas.pixel(0, 0) == COULEUR_PLACEHOLDER && canevas.pixel(BTN_SIZE / 2, BTN_SIZE / 2) == COULEUR_PLACEHOLDER;
}

// Runs the pictures' preparation in a fresh child, all of them at once on
// their own threads, and prints the figures, with the verdict against the
// bars of a crafted file when asked.
void mesure(const std::string& nom, const std::vector<fs::path>& chemins, bool barres = false) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    prepare_image(std::nullopt);
    const long avant = vmhwm_ko();
    const double debut = cpu_ms();
    std::vector<int> montrees(chemins.size());
    std::vector<std::thread> fils;
    for (std::size_t i = 0; i < chemins.size(); ++i)
      fils.emplace_back([&, i] { montrees[i] = !est_placeholder(prepare_image(chemins[i])); });
    for (auto& f : fils) f.join();
    std::string issue;
    for (int m : montrees) issue += m ? " picture" : " placeholder";
    const double cpu = cpu_ms() - debut, pic_mo = (vmhwm_ko() - avant) / 1024.0;
    std::printf("| %s | %.0f ms | %.1f MB |%s |", nom.c_str(), cpu, pic_mo, issue.c_str());
    if (barres) std::printf(" %s |", cpu < 1000 && pic_mo < 30 ? "met" : "NOT met");
    std::printf("\n");
    std::fflush(stdout);
    _exit(0);
  }
  int statut = 0;
  waitpid(pid, &statut, 0);
}

fs::path ecrit_une_fois(const fs::path& dossier, const std::string& nom, const std::function<std::string()>& octets) {
  const fs::path chemin = dossier / nom;
  if (!fs::exists(chemin)) fiabilite::ecrit_fichier(chemin, octets());
  return chemin;
}

void hostiles(const fs::path& dossier) {
  std::printf("| file | CPU | peak over baseline | result | bar < 1 s, < 30 MB |\n|---|---|---|---|---|\n");
  for (const auto& image : fiabilite::images_volumineuses()) {
    const fs::path chemin = dossier / image.nom;
    if (!fs::exists(chemin)) image.ecris(chemin);
    mesure(image.nom, {chemin}, true);
  }
}

void progressifs(const fs::path& dossier) {
  using fiabilite::jpeg_progressif_photo;
  const auto p12 = ecrit_une_fois(dossier, "progressif_12mp.jpg", [] { return jpeg_progressif_photo(4000, 3000); });
  const auto p12b = ecrit_une_fois(dossier, "progressif_12mp_b.jpg", [] { return jpeg_progressif_photo(4000, 3002); });
  const auto p24 = ecrit_une_fois(dossier, "progressif_24mp_444.jpg", [] { return jpeg_progressif_photo(6000, 4000, true); });
  const auto p54 = ecrit_une_fois(dossier, "progressif_54mp_420.jpg", [] { return jpeg_progressif_photo(9056, 6032); });
  const auto p56 = ecrit_une_fois(dossier, "progressif_56mp_420.jpg", [] { return jpeg_progressif_photo(9120, 6144); });
  const auto p27 = ecrit_une_fois(dossier, "progressif_28mp_444.jpg", [] { return jpeg_progressif_photo(6400, 4368, true); });
  const auto p28 = ecrit_une_fois(dossier, "progressif_29mp_444.jpg", [] { return jpeg_progressif_photo(6400, 4480, true); });
  std::printf("| pictures | CPU | peak over baseline | result |\n|---|---|---|---|\n");
  mesure("one 12 MP 4:2:0", {p12});
  mesure("two 12 MP 4:2:0 at once (an exercise)", {p12, p12b});
  mesure("24 MP 4:4:4", {p24});
  mesure("9056 x 6032 (54.6 MP) 4:2:0", {p54});
  mesure("9120 x 6144 (56.0 MP) 4:2:0", {p56});
  mesure("6400 x 4368 (28.0 MP) 4:4:4", {p27});
  mesure("6400 x 4480 (28.7 MP) 4:4:4", {p28});
}

double cpu_du_fil_ms(clockid_t horloge) {
  timespec t{};
  clock_gettime(horloge, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// A decode on its own thread, cancelled half-way through the time a whole
// decode of the picture takes: the time from the cancel to its return, wall
// and the decoding thread's CPU (the wall time counts the waits of a shared
// machine), worst of five.
void annulation(const fs::path& chemin) {
  const auto debut = std::chrono::steady_clock::now();
  if (!decode_image(chemin, TAILLE_TRAVAIL)) std::fprintf(stderr, "%s: no picture\n", chemin.c_str());
  const auto moitie = (std::chrono::steady_clock::now() - debut) / 2;
  std::vector<double> delais, cpu;
  for (int i = 0; i < 5; ++i) {
    GCancellable* c = g_cancellable_new();
    std::chrono::steady_clock::time_point fin;
    double cpu_fin = 0;
    bool vide = false;
    std::thread fil([&] {
      vide = !decode_image(chemin, TAILLE_TRAVAIL, c);
      fin = std::chrono::steady_clock::now();
      cpu_fin = cpu_du_fil_ms(CLOCK_THREAD_CPUTIME_ID);
    });
    clockid_t horloge{};
    pthread_getcpuclockid(fil.native_handle(), &horloge);
    std::this_thread::sleep_for(moitie);
    const double cpu_annule = cpu_du_fil_ms(horloge);
    const auto annule = std::chrono::steady_clock::now();
    g_cancellable_cancel(c);
    fil.join();
    g_object_unref(c);
    if (!vide) continue;
    delais.push_back(std::chrono::duration<double, std::milli>(fin - annule).count());
    cpu.push_back(cpu_fin - cpu_annule);
  }
  if (delais.empty()) return (void)std::printf("| %s | ended before the cancel | | |\n", chemin.filename().c_str());
  const double pire = *std::max_element(delais.begin(), delais.end());
  const double pire_cpu = *std::max_element(cpu.begin(), cpu.end());
  std::printf("| %s | %.0f ms | %.1f ms | %.1f ms | %s |\n", chemin.filename().c_str(),
              std::chrono::duration<double, std::milli>(moitie * 2).count(), pire, pire_cpu,
              pire_cpu < 50 ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s hostiles|progressifs FOLDER | annulation FILE...\n", argv[0]);
    return 2;
  }
  const std::string mode = argv[1];
  if (mode == "annulation") {
    std::printf("| picture | whole decode | cancel to return, wall | same, CPU | bar < 50 ms |\n"
                "|---|---|---|---|---|\n");
    for (int i = 2; i < argc; ++i) annulation(argv[i]);
    return 0;
  }
  fs::create_directories(argv[2]);
  if (mode == "hostiles") hostiles(argv[2]);
  else if (mode == "progressifs") progressifs(argv[2]);
  else return 2;
  return 0;
}
