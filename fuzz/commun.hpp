// What every fuzz target needs around the code it feeds: a private folder on
// a memory file system for the files it writes, and a check that stops the
// run with a message a person can read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "common/chemins.hpp"

namespace pimola::fuzz {

// This process's own folder, made once and reused by every input.
const std::filesystem::path& dossier_fuzz();

// The per-user locations of a home in that folder, its configuration
// folder made.
pimola::CheminsUtilisateur chemins_fuzz();

// Replaces the file with exactly these bytes.
void ecrit_octets(const std::filesystem::path& chemin, std::string_view octets);

// Aborts (a finding for the fuzzer) with the message when the condition fails.
void exige(bool condition, const char* message);

inline std::string_view vue(const std::uint8_t* donnees, std::size_t taille) {
  return {reinterpret_cast<const char*>(donnees), taille};
}

}  // namespace pimola::fuzz
