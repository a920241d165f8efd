// Reading settings and language files of 8 MiB: many members, long strings,
// one long list, deep nesting, a language file padded or made of letters.
// Each must read in well under 100 ms; the aim is under 50 ms of CPU.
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

// Eight strings of a megabyte, with accented letters and escapes in them.
std::string longues_chaines() {
  const std::string phrase = R"(Clique sur la main droite, \u00e9l\u00e8ve ! \"Bravo\"\n caf)" "\xC3\xA9 ";
  std::string texte = "{\"niveau\": 3";
  for (int k = 0; k < 8; ++k) {
    texte += ", \"texte" + std::to_string(k) + "\": \"";
    while (texte.size() < (k + 1) * (TAILLE / 8) - 64) texte += phrase;
    texte += "\"";
  }
  return texte + "}";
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

// The shared language file: a code lost in white space, or only letters.
std::string langue_entouree() { return std::string(TAILLE / 2, ' ') + "DE" + std::string(TAILLE / 2 - 2, '\n'); }
std::string langue_en_lettres() { return std::string(TAILLE, 'e'); }

// A fresh home folder holding the settings file and the language file.
pimola::CheminsUtilisateur home_avec(const std::string& reglages, const std::string& langue) {
  char modele[] = "/tmp/pimola-bench-reglages-XXXXXX";
  const fs::path home = mkdtemp(modele);
  const auto chemins = pimola::CheminsUtilisateur::depuis_home(home);
  fs::create_directories(chemins.config_dir);
  fs::create_directories(chemins.language_file.parent_path());
  std::ofstream(chemins.config_file, std::ios::binary) << reglages;
  std::ofstream(chemins.language_file, std::ios::binary) << langue;
  return chemins;
}

void lecture(benchmark::State& etat, std::string (*fabrique)()) {
  const std::string texte = fabrique();
  const auto chemins = home_avec(texte, "fr");
  for (auto _ : etat) {
    const pimola::Config config = pimola::charge_config(chemins);
    if (pimola::niveau(config) != 3) etat.SkipWithError("the file was not read");
    benchmark::DoNotOptimize(config);
  }
  etat.SetBytesProcessed(static_cast<std::int64_t>(etat.iterations() * texte.size()));
  fs::remove_all(chemins.config_dir.parent_path().parent_path());
}

void langue(benchmark::State& etat, std::string (*fabrique)(), const char* attendue) {
  const std::string texte = fabrique();
  const auto chemins = home_avec("{}", texte);
  for (auto _ : etat) {
    const std::string code = pimola::langue_systeme(chemins);
    if (code != attendue) etat.SkipWithError("the language file was not read");
    benchmark::DoNotOptimize(code);
  }
  etat.SetBytesProcessed(static_cast<std::int64_t>(etat.iterations() * texte.size()));
  fs::remove_all(chemins.config_dir.parent_path().parent_path());
}

}  // namespace

BENCHMARK_CAPTURE(lecture, membres_nombreux_8MiB, membres_nombreux)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lecture, longues_chaines_8MiB, longues_chaines)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lecture, longue_liste_8MiB, longue_liste)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lecture, imbrication_4M_niveaux_8MiB, imbrication)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(langue, langue_entouree_8MiB, langue_entouree, "de")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(langue, langue_en_lettres_8MiB, langue_en_lettres, "fr")->Unit(benchmark::kMillisecond);
