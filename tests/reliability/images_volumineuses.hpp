// Crafted pictures too large to hold in a test's table, written to disk when
// a test or a benchmark needs them: millions of tiny records, chunks that
// declare gigabytes over a sparse file. Each one would freeze a decoder that
// reads a few bytes per system call, or that reads whatever it skips.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/reliability/images_fabriquees.hpp"

namespace pimola::fiabilite {

struct ImageVolumineuse {
  std::string nom;  // a file name, also the name of the case
  std::function<void(const std::filesystem::path&)> ecris;
  Attendu attendu;
};

std::vector<ImageVolumineuse> images_volumineuses();

}  // namespace pimola::fiabilite
