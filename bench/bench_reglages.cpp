// Reading settings and language files of 1 MiB, the largest the program
// reads, in the worst shapes: many members, one key repeated, wide objects
// nested, long strings, one long list, as many lists as allowed and more,
// nesting past the limit, a
// language file padded or made of letters. Each must read in under 100 ms
// of CPU.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "settings/config.hpp"
#include "settings/lecture.hpp"

namespace {

namespace fs = std::filesystem;
constexpr std::size_t TAILLE = pimola::TAILLE_MAX_FICHIER;

// Members until the text is nearly `TAILLE` long, then the level.
template <typename Membre>
std::string remplit(std::string texte, Membre membre, const char* fin = "\"niveau\": 3}") {
  for (int i = 0;; ++i) {
    const std::string suivant = membre(i);
    if (texte.size() + suivant.size() > TAILLE - 64) return texte + fin;
    texte += suivant;
  }
}

std::string membres_nombreux() {
  return remplit("{", [](int i) { return "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ","; });
}

// Every member has the same key: each folds into the first.
std::string cle_repetee() {
  return remplit("{", [](int i) { return "\"m\":" + std::to_string(i) + ","; });
}

// The members one level down, in a hundred objects of their own.
std::string objets_larges() {
  return remplit("{\"x\": [{", [](int i) {
    return std::string(i % 5000 == 4999 ? "\"z\":0},{" : "") + "\"m" + std::to_string(i) + "\":0,";
  }, "\"z\":0}], \"niveau\": 3}");
}

// Eight strings of 128 KiB, with accented letters and escapes in them.
std::string longues_chaines() {
  const std::string phrase = R"(Clique sur la main droite, \u00e9l\u00e8ve ! \"Bravo\"\n caf)" "\xC3\xA9 ";
  std::string texte = "{\"niveau\": 3";
  for (std::size_t k = 0; k < 8; ++k) {
    texte += ", \"texte" + std::to_string(k) + "\": \"";
    while (texte.size() < (k + 1) * (TAILLE / 8) - 64) texte += phrase;
    texte += "\"";
  }
  return texte + "}";
}

std::string longue_liste() {
  return remplit("{\"liste\": [0.5", [](int) { return ", 0.1000000000000000055511151231257827"; }, "], \"niveau\": 3}");
}

// As many lists as the reader takes, nested as deep as it takes, then
// members to the size limit.
std::string conteneurs_limite() {
  const std::size_t n = pimola::PROFONDEUR_MAX - 2;  // inside the object and the list
  const std::string une = std::string(n, '[') + std::string(n, ']');
  std::string texte = "{\"x\": [";
  for (std::size_t k = 0; k + 2 * n < pimola::CONTENEURS_MAX - 2; k += n) texte += une + ",";
  texte += "[]], ";
  return remplit(texte, [](int i) { return "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ","; });
}

// Lists side by side past the count the reader takes: refused, the defaults
// (level 1) apply.
std::string conteneurs_au_dela() {
  return remplit("{\"niveau\": 3, \"x\": [", [](int) { return "[[[[[[[[]]]]]]]],"; }, "[]]}");
}

// Nested past the limit: refused, the defaults (level 1) apply.
std::string imbrication_au_dela() {
  const std::size_t n = TAILLE / 2 - 32;
  return "{\"niveau\": 3, \"x\": " + std::string(n, '[') + std::string(n, ']') + "}";
}

// The shared language file: a code lost in white space, or only letters.
std::string langue_entouree() { return std::string(TAILLE / 2, ' ') + "DE" + std::string(TAILLE / 2 - 2, '\n'); }
std::string langue_en_lettres() { return std::string(TAILLE, 'e'); }

// A fresh home folder holding the settings file and the language file.
pimola::CheminsUtilisateur home_avec(const std::string& reglages, const std::string& langue) {
  char modele[] = "/tmp/pimola-bench-reglages-XXXXXX";
  const fs::path home = mkdtemp(modele);
  const auto chemins = pimola::CheminsUtilisateur::depuis_home(home, {});
  fs::create_directories(chemins.config_dir);
  fs::create_directories(chemins.language_file.parent_path());
  std::ofstream(chemins.config_file, std::ios::binary) << reglages;
  std::ofstream(chemins.language_file, std::ios::binary) << langue;
  return chemins;
}

void lecture(benchmark::State& etat, std::string (*fabrique)(), int niveau_attendu) {
  const std::string texte = fabrique();
  if (texte.size() > TAILLE) etat.SkipWithError("the file is over the limit");
  const auto chemins = home_avec(texte, "fr");
  for (auto _ : etat) {
    const pimola::Reglages config = pimola::charge_config(chemins);
    if (pimola::niveau(config) != niveau_attendu) etat.SkipWithError("the file was not read as it should");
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

BENCHMARK_CAPTURE(lecture, membres_nombreux_1MiB, membres_nombreux, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lecture, cle_repetee_1MiB, cle_repetee, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lecture, objets_larges_1MiB, objets_larges, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lecture, longues_chaines_1MiB, longues_chaines, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lecture, longue_liste_1MiB, longue_liste, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lecture, conteneurs_limite_1MiB, conteneurs_limite, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lecture, conteneurs_au_dela_1MiB, conteneurs_au_dela, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lecture, imbrication_au_dela_1MiB, imbrication_au_dela, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(langue, langue_entouree_1MiB, langue_entouree, "de")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(langue, langue_en_lettres_1MiB, langue_en_lettres, "fr")->Unit(benchmark::kMillisecond);
