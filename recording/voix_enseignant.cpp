#include "recording/voix_enseignant.hpp"

#include <algorithm>
#include <string>
#include <system_error>

#include "texts/texts.hpp"
#include "voice/voix.hpp"

namespace pimola {

std::optional<std::filesystem::path> fichier_enregistrement(const std::filesystem::path& enseignant,
                                                            std::string_view lang,
                                                            std::string_view cle) {
  if (!est_code_langue(lang)) return std::nullopt;
  if (std::find(CLES_VOIX.begin(), CLES_VOIX.end(), cle) == CLES_VOIX.end()) return std::nullopt;
  return enseignant / std::string(lang) / (std::string(cle) + ".ogg");
}


bool enregistrement_present(const std::filesystem::path& fichier) {
  std::error_code erreur;
  return std::filesystem::is_regular_file(std::filesystem::symlink_status(fichier, erreur));
}


bool supprime_enregistrement(const std::filesystem::path& fichier) {
  if (!enregistrement_present(fichier)) return false;
  std::error_code erreur;
  return std::filesystem::remove(fichier, erreur);
}

}  // namespace pimola
