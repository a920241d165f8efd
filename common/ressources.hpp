// Files installed with the program beside its executable (the default hand
// pictures, the shipped voices, the maker's logo), found by name.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace pimola {

// The folder of the program's own executable, links resolved; nothing when
// the system does not tell it.
std::optional<std::filesystem::path> dossier_programme();

// The first candidate folder joined with nom under which something exists
// (a link counts when its target exists); the kind is not tested.
std::optional<std::filesystem::path> chemin_ressource(std::string_view nom);
std::optional<std::filesystem::path> chemin_ressource(
    std::string_view nom, const std::vector<std::filesystem::path>& candidats);

}  // namespace pimola
