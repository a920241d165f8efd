// Scanning a pictures folder against the least any scan must do: list the
// folder's names once and sort them, both repeated in one warm process.
// bench_scan times the first scan of a fresh process, which the report bars.
#include <benchmark/benchmark.h>

#include "bench/dossiers.hpp"
#include "hands/bibliotheque.hpp"

namespace pimola::bench {

namespace {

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
