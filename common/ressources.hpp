// Files installed with the program beside its executable: the default hand
// pictures and the maker's logo; and the first-run copy of those pictures
// into the default pictures folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "common/chemins.hpp"

namespace pimola {

inline constexpr std::string_view MAINS_DEFAUT_DOSSIER = "mains_defaut";

// The folder of the program's own executable, links resolved; nothing when
// the system does not tell it.
std::optional<std::filesystem::path> dossier_programme();

// The first candidate folder joined with nom under which something exists
// (a link counts when its target exists); the kind is not tested.
std::optional<std::filesystem::path> chemin_ressource(std::string_view nom);
std::optional<std::filesystem::path> chemin_ressource(
    std::string_view nom, const std::vector<std::filesystem::path>& candidats);

// Fills the default pictures folder with the default pictures when it is
// missing or has no entry at all; a folder holding anything is never written
// to. The folder then holds the whole set, or, after any failure (silent),
// is as it was.
void installe_images_defaut(const CheminsUtilisateur& c = chemins());
void installe_images_defaut(const std::filesystem::path& default_images_dir,
                            const std::optional<std::filesystem::path>& mains_defaut);

}  // namespace pimola
