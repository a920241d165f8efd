// Saving the settings file: through a temporary file and a rename, written
// where a link points, with the old file's permission bits, and never over a
// file this program could not read.
#include "common/glib_ptr.hpp"
#include "settings/config.hpp"
#include "settings/lecture_fichier.hpp"

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <system_error>

namespace pimola {

namespace {

namespace fs = std::filesystem;

// Links followed to the file they name (which may not exist yet), at most
// as many as the system itself follows; nullopt for a loop.
std::optional<fs::path> fichier_vise(fs::path chemin) {
  for (int saut = 0; saut < 40; ++saut) {
    std::error_code erreur;
    if (!fs::is_symlink(fs::symlink_status(chemin, erreur))) return chemin;
    const fs::path cible = fs::read_symlink(chemin, erreur);
    if (erreur) return std::nullopt;
    chemin = cible.is_absolute() ? cible : chemin.parent_path() / cible;
  }
  return std::nullopt;
}


// A temporary file of an earlier save: the file's name, a dot and six
// letters or digits, as the save makes them.
bool est_reste_de_sauvegarde(const std::string& nom, const std::string& fichier) {
  if (nom.size() != fichier.size() + 7 || !nom.starts_with(fichier + ".")) return false;
  for (std::size_t k = fichier.size() + 1; k < nom.size(); ++k) {
    if (!g_ascii_isalnum(nom[k])) return false;
  }
  return true;
}


// A save killed before its rename leaves its temporary file; one older than
// a minute belongs to no save still running, so it goes.
void retire_restes(const fs::path& fichier) {
  constexpr int ENTREES_MAX = 10000;  // a crowded folder costs no more than this
  const std::string nom_fichier = fichier.filename().string();
  const auto limite = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  std::error_code erreur;
  fs::directory_iterator it(fichier.parent_path(), erreur);
  for (int n = 0; !erreur && it != fs::directory_iterator() && n < ENTREES_MAX; it.increment(erreur), ++n) {
    if (!est_reste_de_sauvegarde(it->path().filename().string(), nom_fichier)) continue;
    std::error_code e;
    if (fs::is_regular_file(fs::symlink_status(it->path(), e)) && fs::last_write_time(it->path(), e) < limite && !e)
      fs::remove(it->path(), e);
  }
}


// A file the next start would refuse as too large still holds the user's
// data: it stays as "pimola.conf.bak" (a second name for the same file), and
// while that name is taken nothing is saved.
bool garde_si_trop_grand(const fs::path& fichier, const struct stat& etat, const fs::path& copie) {
  if (static_cast<std::uintmax_t>(etat.st_size) <= TAILLE_MAX_FICHIER) return true;
  struct stat deja {};
  if (lstat(copie.c_str(), &deja) == 0) return false;
  return link(fichier.c_str(), copie.c_str()) == 0;
}


bool ecrit_fichier(const fs::path& fichier, const std::string& texte, mode_t mode) {
  // Flushed to disk before the rename: a crash or a full disk never leaves a
  // half-written file, and the temporary file is removed when anything fails.
  GError* brut = nullptr;
  const bool ok = g_file_set_contents_full(
      fichier.c_str(), texte.data(), static_cast<gssize>(texte.size()),
      static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT | G_FILE_SET_CONTENTS_DURABLE),
      static_cast<int>(mode), &brut);
  const GErrorPtr ignoree(brut);
  return ok;
}


void sauvegarde(const Config& config, const CheminsUtilisateur& c) {
  std::error_code erreur;
  fs::create_directories(c.config_dir, erreur);
  const std::optional<fs::path> fichier = fichier_vise(c.config_file);
  if (erreur || !fichier) return;
  retire_restes(*fichier);
  struct stat etat {};
  const bool existe = stat(fichier->c_str(), &etat) == 0 && S_ISREG(etat.st_mode);
  if (existe && !garde_si_trop_grand(*fichier, etat, c.config_dir / "pimola.conf.bak")) return;
  const std::string texte = ecrit_config(config);
  // A text the next start would refuse is not written.
  if (texte.size() > TAILLE_MAX_FICHIER) return;
  const mode_t mode = existe ? (etat.st_mode & 07777) : 0666;
  // The umask narrows a new file's bits; an existing file's are given back.
  if (ecrit_fichier(*fichier, texte, mode) && existe) chmod(fichier->c_str(), mode);
}

}  // namespace


void sauvegarde_config(const Config& config, const CheminsUtilisateur& c) {
  try {
    sauvegarde(config, c);
  } catch (...) {
    // A failed write changes nothing on disk and nothing in memory.
  }
}

}  // namespace pimola
