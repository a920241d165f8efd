/*
 * Builds the path of a recording from checked names, and decides from a file's type and content,
 * not from its name, whether it is one of the program's own. Deletion goes through that same
 * check, while the test for an occupied path asks only whether something is there.
 */
#include "recording/voix_enseignant.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <system_error>

#include "common/descripteur.hpp"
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


// The comment header follows the 58-byte first page: well within this.
constexpr std::size_t ENTETE_LU = 4096;

bool enregistrement_present(const std::filesystem::path& fichier) {
  // Non-blocking and without following a link, so that a pipe or a device
  // put under this name costs nothing.
  Descripteur fd(open(fichier.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  struct stat infos {};
  // The type is checked on the open descriptor, so the file examined is the very one read below.
  if (fd.get() < 0 || fstat(fd.get(), &infos) != 0 || !S_ISREG(infos.st_mode)) return false;
  std::string entete(ENTETE_LU, '\0');
  const ssize_t lu = read(fd.get(), entete.data(), entete.size());
  if (lu <= 0) return false;
  entete.resize(static_cast<std::size_t>(lu));
  return entete.compare(0, 4, "OggS") == 0 &&
         entete.find(std::string("COMMENT=") + MARQUE_ENREGISTREMENT) != std::string::npos;
}


bool chemin_occupe(const std::filesystem::path& fichier) {
  std::error_code erreur;
  // Only a missing path counts as free: any other error gives the type none, so a path that cannot
  // be examined is reported as occupied.
  return std::filesystem::symlink_status(fichier, erreur).type() != std::filesystem::file_type::not_found;
}


bool supprime_enregistrement(const std::filesystem::path& fichier) {
  if (!enregistrement_present(fichier)) return false;
  std::error_code erreur;
  // With an error code passed, a failed removal gives false instead of throwing.
  return std::filesystem::remove(fichier, erreur);
}

}  // namespace pimola
