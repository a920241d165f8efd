// Reading settings files of 8 MiB: many members, one long list, deep
// nesting. Each must read in well under 100 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "settings/config.hpp"

namespace {

namespace fs = std::filesystem;
constexpr std::size_t TAILLE = 8 * 1024 * 1024;

std::string membres_nombreux() {
  std::string texte = "{";
  for (int i = 0; texte.size() < TAILLE - 32; ++i) texte += "\"m" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
  return texte + "\"niveau\": 3}";
}

std::string longue_liste() {
  std::string texte = "{\"niveau\": 3, \"liste\": [0.5";
  while (texte.size() < TAILLE - 4) texte += ", 0.1000000000000000055511151231257827";
  return texte + "]}";
}

std::string imbrication() {
  const std::size_t niveaux = TAILLE / 2 - 32;
  return "{\"niveau\": 3, \"x\": " + std::string(niveaux, '[') + std::string(niveaux, ']') + "}";
}

// A fresh home folder holding one settings file of this text.
pimola::CheminsUtilisateur home_avec(const std::string& texte) {
  char modele[] = "/tmp/pimola-bench-reglages-XXXXXX";
  const fs::path home = mkdtemp(modele);
  const auto chemins = pimola::CheminsUtilisateur::depuis_home(home);
  fs::create_directories(chemins.config_dir);
  std::ofstream(chemins.config_file, std::ios::binary) << texte;
  return chemins;
}

void lecture(benchmark::State& etat, std::string (*fabrique)()) {
  const std::string texte = fabrique();
  const auto chemins = home_avec(texte);
  for (auto _ : etat) {
    const pimola::Config config = pimola::charge_config(chemins);
    if (pimola::niveau(config) != 3) etat.SkipWithError("the file was not read");
    benchmark::DoNotOptimize(config);
  }
  etat.SetBytesProcessed(static_cast<std::int64_t>(etat.iterations() * texte.size()));
  fs::remove_all(chemins.config_dir.parent_path().parent_path());
}

}  // namespace

BENCHMARK_CAPTURE(lecture, membres_nombreux_8MiB, membres_nombreux)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lecture, longue_liste_8MiB, longue_liste)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lecture, imbrication_4M_niveaux_8MiB, imbrication)->Unit(benchmark::kMillisecond);
