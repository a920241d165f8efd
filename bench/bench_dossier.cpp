// Scanning a pictures folder against the least any scan must do: list the
// folder's names once and sort them. Folders of 1,000, 10,000 and 100,000
// entries, half of them hand pictures, are made once under the build folder.
#include <benchmark/benchmark.h>
#include <dirent.h>

#include <algorithm>
#include <array>
#include <utility>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/lanceur.hpp"
#include "hands/bibliotheque.hpp"

namespace pimola::bench {

namespace {

// Eight kinds of name, every other one a hand picture: the others miss the
// extension, its case or a side word, or are hidden names.
std::string nom_entree(long i) {
  static const std::array<std::pair<const char*, const char*>, 8> MODELES{{
      {"main_gauche_paume_", ".jpg"}, {"IMG_", ".jpg"},          {"Droite-dos-", ".png"},
      {"notes_", ".txt"},             {"gauche_", ".jpeg"},      {"droite_", ".JPG"},
      {"photo_droite_", ".gif"},      {".cache_gauche_", ".db"}}};
  const auto& [debut, fin] = MODELES[static_cast<std::size_t>(i % 8)];
  return debut + std::to_string(i) + fin;
}

std::filesystem::path dossier_de(long n) {
  const std::filesystem::path dossier =
      std::filesystem::path(fixtures()) / ("dossier_" + std::to_string(n));
  const auto temoin = dossier / ".complet";
  if (std::filesystem::exists(temoin)) return dossier;
  std::filesystem::create_directories(dossier);
  for (long i = 0; i < n; ++i) std::ofstream(dossier / nom_entree(i));
  std::ofstream{temoin};
  return dossier;
}

// readdir, every name kept, one sort: the floor for a sorted scan.
std::vector<std::string> liste_triee(const std::filesystem::path& dossier) {
  std::vector<std::string> noms;
  DIR* d = opendir(dossier.c_str());
  if (!d) return noms;
  while (const dirent* e = readdir(d)) noms.emplace_back(e->d_name);
  closedir(d);
  std::sort(noms.begin(), noms.end());
  return noms;
}

void scan(benchmark::State& state) {
  const auto dossier = dossier_de(state.range(0));
  for (auto _ : state) {
    auto images = scan_images(dossier);
    benchmark::DoNotOptimize(images);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void liste(benchmark::State& state) {
  const auto dossier = dossier_de(state.range(0));
  for (auto _ : state) {
    auto noms = liste_triee(dossier);
    benchmark::DoNotOptimize(noms);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(scan)->Name("scan_images")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(liste)->Name("liste_tri")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace pimola::bench
