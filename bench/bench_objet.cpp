// One object texture at size 200, for callgrind: run with
//   valgrind --tool=callgrind --toggle-collect=pimola_bench_objet_mesure bench_objet CATEGORY NAME
// The object is first drawn once outside the counted call, so the count holds
// the drawing alone, not the toolkit's first-use set-up.
#include <cstdio>
#include <string>

#include "app/texture.hpp"
#include "drawings/objets.hpp"

extern "C" __attribute__((noinline)) GdkTexture* pimola_bench_objet_mesure(const char* categorie,
                                                                           const char* nom) {
  return pimola::genere_texture_objet(categorie, nom, 200).release();
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s CATEGORY NAME\n", argv[0]);
    return 2;
  }
  auto chauffe = pimola::genere_texture_objet(argv[1], argv[2], 200);
  auto texture = pimola::take_ref(pimola_bench_objet_mesure(argv[1], argv[2]));
  return texture ? 0 : 1;
}
