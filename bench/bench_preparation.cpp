// Picture preparation timed beside the decoding floor: the texture of the
// prepared picture (keys "charge_texture/...") on each
// fixture at angle 0 and 30, decode_image alone, and djpeg at the same
// reduced scale on the same file (with the cost of starting djpeg measured on
// a tiny file, so that it can be taken off). Object textures are timed too;
// their instruction counts come from bench_objet under callgrind.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "app/texture.hpp"
#include "bench/lanceur.hpp"
#include "drawings/objets.hpp"
#include "hands/decodage.hpp"
#include "hands/preparation.hpp"

namespace pimola::bench {

namespace {

constexpr std::array<const char*, 4> FIXTURES{"photo_12mp.jpg", "alpha_4mp.png", "anim_1mp.gif",
                                              "petite_300.png"};
constexpr std::array<const char*, 5> SERIE{"serie_640x480.jpg", "serie_1280x960.jpg",
                                           "serie_2016x1512.jpg", "serie_2880x2160.jpg",
                                           "serie_4032x3024.jpg"};

void prepare(benchmark::State& state, const std::string& chemin, double angle) {
  for (auto _ : state) {
    auto texture = texture_depuis_image(prepare_image(std::filesystem::path(chemin), angle));
    if (!texture) state.SkipWithError("no texture");
    benchmark::DoNotOptimize(texture.get());
  }
}

void decode(benchmark::State& state, const std::string& chemin) {
  for (auto _ : state) {
    auto decodee = decode_image(chemin, TAILLE_TRAVAIL);
    if (!decodee) state.SkipWithError("not decoded");
    benchmark::DoNotOptimize(decodee);
  }
}

// The 12-megapixel photo fits 294 at a reduction of 8: djpeg is asked for the
// same scale, writing its pixels nowhere. The time is the child's CPU time.
void djpeg(benchmark::State& state, const std::string& chemin) {
  for (auto _ : state) {
    const double secondes = lance({"djpeg", "-scale", "1/8", "-outfile", "/dev/null", chemin});
    if (secondes < 0) state.SkipWithError("djpeg failed");
    state.SetIterationTime(secondes);
  }
}

void objet(benchmark::State& state, std::string categorie, std::string nom) {
  for (auto _ : state) {
    auto texture = texture_depuis_image(dessine_objet(categorie, nom, 200));
    benchmark::DoNotOptimize(texture.get());
  }
}

void enregistre_objets(std::string_view categorie,
                       const std::vector<std::pair<std::string_view, DrawingOp>>& registre) {
  for (const auto& [nom, operation] : registre)
    benchmark::RegisterBenchmark(
        ("objet/" + std::string(categorie) + "/" + std::string(nom)).c_str(), objet,
        std::string(categorie), std::string(nom))
        ->Unit(benchmark::kMicrosecond);
}

int enregistre() {
  const std::string dossier = fixtures() + "/";
  for (const char* nom : FIXTURES)
    for (double angle : {0.0, 30.0})
      benchmark::RegisterBenchmark(
          ("charge_texture/" + std::string(nom) + "/" + std::to_string(int(angle))).c_str(),
          prepare, dossier + nom, angle)
          ->Unit(benchmark::kMillisecond);
  for (const char* nom : SERIE)
    benchmark::RegisterBenchmark(("serie/" + std::string(nom)).c_str(), prepare, dossier + nom,
                                 0.0)
        ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("decode_image/photo_12mp.jpg", decode, dossier + FIXTURES[0])
      ->Unit(benchmark::kMillisecond);
  // The second photo is the other picture of the exercises the click
  // benchmark answers: its floor counts in that bar.
  for (const char* nom : {"photo_12mp.jpg", "photo2_12mp.jpg", "minuscule_8.jpg"})
    benchmark::RegisterBenchmark(("djpeg_1_8/" + std::string(nom)).c_str(), djpeg, dossier + nom)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  enregistre_objets("formes", FORME_DRAWERS);
  enregistre_objets("images", IMAGE_DRAWERS);
  return 0;
}

const int enregistres = enregistre();

}  // namespace

}  // namespace pimola::bench
