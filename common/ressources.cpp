#include "common/ressources.hpp"

#include <system_error>

namespace pimola {

std::optional<std::filesystem::path> dossier_programme() {
  // /proc/self/exe names the real file even when the program was started
  // through a symbolic link placed elsewhere. The program is never shipped
  // as a self-unpacking package, so its own folder is the only candidate.
  std::error_code erreur;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", erreur);
  if (erreur || !executable.has_parent_path()) return std::nullopt;
  return executable.parent_path();
}

std::optional<std::filesystem::path> chemin_ressource(std::string_view nom) {
  std::vector<std::filesystem::path> candidats;
  if (auto dossier = dossier_programme()) candidats.push_back(std::move(*dossier));
  return chemin_ressource(nom, candidats);
}

std::optional<std::filesystem::path> chemin_ressource(
    std::string_view nom, const std::vector<std::filesystem::path>& candidats) {
  for (const auto& dossier : candidats) {
    auto chemin = dossier / nom;
    std::error_code erreur;
    if (std::filesystem::exists(chemin, erreur)) return chemin;
  }
  return std::nullopt;
}

}  // namespace pimola
