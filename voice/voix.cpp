#include "voice/voix.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "common/descripteur.hpp"
#include "common/ressources.hpp"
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


// The key as the game's own table spells it, so that no path is ever made of
// anything else; nothing for a value outside the table.
std::optional<std::size_t> indice_cle(std::string_view cle) {
  const auto trouvee = std::find(CLES_VOIX.begin(), CLES_VOIX.end(), cle);
  if (trouvee == CLES_VOIX.end()) return std::nullopt;
  return static_cast<std::size_t>(trouvee - CLES_VOIX.begin());
}


// The other side of the same question: the keys go by pairs, left first.
std::string_view autre_cote(std::size_t indice) { return CLES_VOIX[indice ^ 1U]; }


// ".ogg", ".ogG", ".oGg"... every spelling of the extension, the lower-case
// one first: names are looked up one by one, never by listing the folder.
std::vector<std::string> ecritures(std::string_view extension) {
  std::vector<std::string> toutes;
  const std::size_t lettres = extension.size() - 1;
  for (unsigned masque = 0; masque < (1U << lettres); ++masque) {
    std::string e(extension);
    for (std::size_t i = 0; i < lettres; ++i)
      if (masque & (1U << i)) e[i + 1] = static_cast<char>(std::toupper(e[i + 1]));
    toutes.push_back(std::move(e));
  }
  return toutes;
}


std::optional<fs::path> premier_utilisable(const fs::path& dossier, std::string_view cle,
                                           std::initializer_list<Format> formats) {
  for (const Format& format : formats)
    for (const std::string& extension : ecritures(format.extension)) {
      fs::path chemin = dossier / (std::string(cle) + extension);
      if (enregistrement_utilisable(chemin, format)) return chemin;
    }
  return std::nullopt;
}


// The source's recording of the key, when it holds both sides of the pair.
std::optional<fs::path> paire_complete(const fs::path& dossier, std::size_t indice,
                                       std::initializer_list<Format> formats) {
  auto enregistre = premier_utilisable(dossier, CLES_VOIX[indice], formats);
  if (!enregistre || !premier_utilisable(dossier, autre_cote(indice), formats)) return std::nullopt;
  return enregistre;
}

}  // namespace


DossiersVoix dossiers_voix(const CheminsUtilisateur& c) {
  return dossiers_voix(c, chemin_ressource(VOIX_DOSSIER));
}


DossiersVoix dossiers_voix(const CheminsUtilisateur& c, std::optional<fs::path> livrees) {
  DossiersVoix dossiers{c.config_dir / VOIX_DOSSIER, std::move(livrees), {}};
  for (const fs::path& systeme : c.dossiers_systeme)
    dossiers.partagees.push_back(systeme / "kavrel" / VOIX_DOSSIER);
  return dossiers;
}


std::string_view langue_parlee(std::string_view lang) {
  for (const auto& [code, nom] : LANGUE_NOMS)
    if (code == lang) return code;
  return LANGUE_NOMS.front().first;
}


std::optional<fs::path> fichier_voix(std::string_view lang, std::string_view cle,
                                     const DossiersVoix& dossiers) {
  const auto indice = indice_cle(cle);
  if (!indice) return std::nullopt;
  const fs::path langue{std::string(langue_parlee(lang))};
  if (auto enregistre = paire_complete(dossiers.enseignant / langue, *indice, {OGG, WAV}))
    return enregistre;
  for (const fs::path& partagees : dossiers.partagees)
    if (auto enregistre = paire_complete(partagees / langue, *indice, {OGG, WAV})) return enregistre;
  if (!dossiers.livrees) return std::nullopt;
  return paire_complete(*dossiers.livrees / langue, *indice, {WAV});
}


bool voix_disponible(std::string_view lang, const DossiersVoix& dossiers) {
  return std::any_of(CLES_VOIX.begin(), CLES_VOIX.end(),
                     [&](std::string_view cle) { return fichier_voix(lang, cle, dossiers); });
}


void VoixConsignes::dit(std::string_view lang, std::string_view cle, const DossiersVoix& dossiers,
                        const fs::path& script, bool repetition) {
  // An instruction unsaid is never worth stopping the game for.
  try {
    const auto fichier = fichier_voix(lang, cle, dossiers);
    langue_ = langue_parlee(lang);
    if (fichier) parole_.dit(*fichier, script, repetition);
    else if (!repetition) parole_.tait();
  } catch (...) {
  }
}


void VoixConsignes::suit_langue(std::string_view lang) {
  if (langue_parlee(lang) != langue_) parole_.tait();
}


VoixConsignes& voix_consignes() {
  // Never destroyed: a window may still stop it while the program ends.
  static VoixConsignes* voix = new VoixConsignes;
  return *voix;
}

}  // namespace pimola
