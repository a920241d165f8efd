// The pictures folders the scan benchmarks read: 1,000, 10,000 or 100,000
// entries, half of them hand pictures, made once under the fixture folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pimola::bench {

// The folder of n entries, made on first use.
std::filesystem::path dossier_de(long n);

// readdir, every name kept, one sort: the floor for a sorted scan.
std::vector<std::string> liste_triee(const std::filesystem::path& dossier);

}  // namespace pimola::bench
