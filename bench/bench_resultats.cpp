// Opening the results window's history: 10,000 series (some 7 MiB) read,
// checked line by line and summed up, and a file of 16 MiB and more, of
// which the last 16 MiB are read. The bar is 100 ms for 10,000 series.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "results/fichier_resultats.hpp"
#include "results/resume.hpp"

namespace {

namespace fs = std::filesystem;
using namespace pimola;

// A series of a pupil among 25, at a level 1 to 6, with times and angles
// that vary as a real history's do.
SerieEnregistree serie(int n) {
  SerieEnregistree s;
  s.debut = "2026-12-15T09:31:07+01:00";
  s.fin = "2026-12-15T09:32:21+01:00";
  s.eleve = "Élève " + std::to_string(n % 25);
  s.niveau = 1 + n % 6;
  for (int i = 0; i < EXERCICES_PAR_SERIE; ++i) {
    ExerciceEnregistre& e = s.exercices[static_cast<std::size_t>(i)];
    e.cible = (n + i) % 2 ? Cote::gauche : Cote::droite;
    e.juste = (n * 7 + i) % 5 != 0;
    e.temps_ms = 900 + (n * 37 + i * 101) % 2500;
    e.nature = i % 2 ? Nature::paume : Nature::dos;
    e.angle = s.niveau >= 5 ? (n * 13 + i * 90) % 360 : 0;
    s.score += e.juste ? 1 : 0;
  }
  return s;
}


fs::path ecrit_historique(const std::string& nom, std::size_t series) {
  const fs::path chemin = fs::temp_directory_path() / ("pimola-bench-" + std::to_string(getpid()) + "-" + nom);
  std::ofstream sortie(chemin, std::ios::binary | std::ios::trunc);
  for (std::size_t i = 0; i < series; ++i) sortie << ligne_json(serie(static_cast<int>(i))) << '\n';
  return chemin;
}


void lit_et_resume(benchmark::State& etat, std::size_t series) {
  const fs::path chemin = ecrit_historique(std::to_string(series), series);
  std::size_t lues = 0;
  for (auto _ : etat) {
    const std::vector<SerieEnregistree> historique = lit_resultats(chemin);
    const Resume r = resume(historique);
    benchmark::DoNotOptimize(r);
    lues = historique.size();
  }
  etat.counters["series"] = static_cast<double>(lues);
  etat.counters["MiB"] = static_cast<double>(fs::file_size(chemin)) / (1024.0 * 1024.0);
  fs::remove(chemin);
}


void BM_historique_10000(benchmark::State& etat) { lit_et_resume(etat, 10000); }
void BM_historique_30000(benchmark::State& etat) { lit_et_resume(etat, 30000); }

}  // namespace

BENCHMARK(BM_historique_10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_historique_30000)->Unit(benchmark::kMillisecond);
