// One scan of a pictures folder in a fresh process, as the game does it once
// at start: no earlier run has warmed the heap or the name caches of this
// process. Prints the CPU seconds of the one call.
//   bench_scan scan|liste N   (folder of N entries under the fixture folder)
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/dossiers.hpp"
#include "hands/bibliotheque.hpp"

namespace {

double cpu() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "scan") != 0 && std::strcmp(argv[1], "liste") != 0)) {
    std::fprintf(stderr, "usage: %s scan|liste N\n", argv[0]);
    return 2;
  }
  const auto dossier = pimola::bench::dossier_de(std::atol(argv[2]));
  std::size_t trouves = 0;
  const double debut = cpu();
  if (std::strcmp(argv[1], "scan") == 0) {
    const pimola::Bibliotheque images = pimola::scan_images(dossier);
    for (pimola::Cote cote : {pimola::Cote::gauche, pimola::Cote::droite})
      for (pimola::Nature nature : pimola::TOUTES_NATURES) trouves += images.noms(cote, nature).size();
  } else {
    trouves = pimola::bench::liste_triee(dossier).size();
  }
  const double fin = cpu();
  std::printf("%.6f %zu\n", fin - debut, trouves);
  return 0;
}
