#include "voice/voix.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "common/descripteur.hpp"
#include "common/ressources.hpp"
#include "sound/son.hpp"
#include "texts/texts.hpp"

namespace pimola {

namespace {

namespace fs = std::filesystem;

// A recording is named by its format; its first bytes must say the same, so
// that a stray file under the right name is not handed to the player.
struct Format {
  std::string_view extension;
  std::string_view signature;
};
constexpr Format OGG{".ogg", "OggS"};
constexpr Format WAV{".wav", "RIFF"};


bool fichier_ordinaire(const struct stat& etat) { return S_ISREG(etat.st_mode); }


// A regular file (links followed) that can be opened and starts with the
// format's signature. Only a regular file is opened, and without blocking, so
// that a FIFO, a device or a file swapped for one in between never holds the
// game up; the check is made again on what was opened.
bool enregistrement_utilisable(const fs::path& chemin, const Format& format) {
  struct stat etat {};
  if (::stat(chemin.c_str(), &etat) != 0 || !fichier_ordinaire(etat)) return false;
  const Descripteur f(::open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (f.get() < 0 || ::fstat(f.get(), &etat) != 0 || !fichier_ordinaire(etat)) return false;
  const auto taille = format.signature.size();
  if (etat.st_size < static_cast<off_t>(taille)) return false;
  char tete[8] = {};
  return ::pread(f.get(), tete, taille, 0) == static_cast<ssize_t>(taille) &&
         std::memcmp(tete, format.signature.data(), taille) == 0;
}


// The code and the key as the game's own tables spell them, so that no path is
// ever made of anything else; nothing for a value outside those tables.
std::optional<std::string_view> code_connu(std::string_view lang) {
  for (const auto& [code, nom] : LANGUE_NOMS)
    if (code == lang) return code;
  return std::nullopt;
}


std::optional<std::string_view> cle_connue(std::string_view cle) {
  const auto trouvee = std::find(CLES_VOIX.begin(), CLES_VOIX.end(), cle);
  if (trouvee == CLES_VOIX.end()) return std::nullopt;
  return *trouvee;
}


std::optional<fs::path> premier_utilisable(const fs::path& dossier, std::string_view cle,
                                           std::initializer_list<Format> formats) {
  for (const Format& format : formats) {
    fs::path chemin = dossier / (std::string(cle) + std::string(format.extension));
    if (enregistrement_utilisable(chemin, format)) return chemin;
  }
  return std::nullopt;
}

}  // namespace


DossiersVoix dossiers_voix(const CheminsUtilisateur& c) {
  return DossiersVoix{c.config_dir / VOIX_DOSSIER, chemin_ressource(VOIX_DOSSIER)};
}


std::optional<fs::path> fichier_voix(std::string_view lang, std::string_view cle,
                                     const DossiersVoix& dossiers) {
  const auto code = code_connu(lang);
  const auto nom = cle_connue(cle);
  if (!code || !nom) return std::nullopt;
  const fs::path langue{std::string(*code)};
  if (auto enregistre = premier_utilisable(dossiers.enseignant / langue, *nom, {OGG, WAV}))
    return enregistre;
  if (!dossiers.livrees) return std::nullopt;
  return premier_utilisable(*dossiers.livrees / langue, *nom, {WAV});
}


void dit_consigne(std::string_view lang, std::string_view cle, const DossiersVoix& dossiers,
                  const fs::path& script) {
  // An instruction unsaid is never worth stopping the game for.
  try {
    if (auto fichier = fichier_voix(lang, cle, dossiers)) joue_fichier(*fichier, script);
  } catch (...) {
  }
}

}  // namespace pimola
