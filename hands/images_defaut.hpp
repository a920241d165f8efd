// The first-run copy of the default hand pictures, installed beside the
// program, into the default pictures folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "common/chemins.hpp"

namespace pimola {

inline constexpr std::string_view MAINS_DEFAUT_DOSSIER = "mains_defaut";

// Fills the default pictures folder with the default pictures when it is
// missing or has no entry at all; a folder holding anything is never written
// to. The folder then holds the whole set, or, after any failure (silent),
// is as it was.
void installe_images_defaut(const CheminsUtilisateur& c = chemins());
void installe_images_defaut(const std::filesystem::path& default_images_dir,
                            const std::optional<std::filesystem::path>& mains_defaut);

}  // namespace pimola
