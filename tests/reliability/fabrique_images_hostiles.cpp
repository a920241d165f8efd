// Writes the crafted pictures of the hostile-picture test into the folder
// given, under their case names, leaving out those longer than the fuzzer's
// longest input (tools/fuzz.sh -max_len), which it would cut:
//   fabrique_images_hostiles fuzz/corpus/image
#include <cstdio>
#include <exception>
#include <filesystem>

#include "tests/reliability/images_fabriquees.hpp"
#include "tests/reliability/outils.hpp"

namespace {

constexpr std::size_t TAILLE_MAX_FUZZ = 32768;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  try {
    for (const auto& image : pimola::fiabilite::images_fabriquees())
      if (image.octets.size() <= TAILLE_MAX_FUZZ)
        pimola::fiabilite::ecrit_fichier(std::filesystem::path(argv[1]) / image.nom, image.octets);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
