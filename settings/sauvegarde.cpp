// Saving the settings file: through a temporary file of our own and a
// rename, written where a link points, with the old file's permission bits,
// never over a file this program refuses to read, and never over anything
// but a regular file.
#include "common/descripteur.hpp"
#include "common/nom_unique.hpp"
#include "settings/config.hpp"
#include "settings/lecture.hpp"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>

namespace pimola {

namespace {

namespace fs = std::filesystem;

// What follows the file's name in the name of a temporary file of a save,
// before the six letters or digits GLib puts in place of the X's. A name no
// person gives a file, so that clearing old ones never takes one of the user's.
constexpr std::string_view MARQUE_TEMPORAIRE = ".sauvegarde-pimola-";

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


// A save killed before its rename leaves its temporary file; one older than
// a minute belongs to no save still running, so it goes.
void retire_restes(const fs::path& fichier) {
  constexpr int ENTREES_MAX = 10000;  // a crowded folder costs no more than this
  const std::string prefixe = fichier.filename().string() + std::string(MARQUE_TEMPORAIRE);
  const auto limite = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  std::error_code erreur;
  fs::directory_iterator it(fichier.parent_path(), erreur);
  for (int n = 0; !erreur && it != fs::directory_iterator() && n < ENTREES_MAX; it.increment(erreur), ++n) {
    if (!nom_unique_de(it->path().filename().string(), prefixe)) continue;
    std::error_code e;
    if (fs::is_regular_file(fs::symlink_status(it->path(), e)) && fs::last_write_time(it->path(), e) < limite && !e)
      fs::remove(it->path(), e);
  }
}


// Whether the file holds something the start did not read although it may be
// the user's: too large, nested too deep, a number past a double, but also a
// hand-edited file with a typo, text that is not UTF-8 or a file this account
// cannot read. Saving over it would lose every member it holds. An empty file
// holds nothing to lose.
bool est_refuse(const fs::path& fichier, const struct stat& etat) {
  if (static_cast<std::uintmax_t>(etat.st_size) > TAILLE_MAX_FICHIER) return true;
  const std::optional<std::string> texte = lit_fichier_utf8(fichier);
  if (!texte) return etat.st_size > 0;
  return !texte->empty() && lit_objet_json(*texte).issue != ObjetLu::Issue::objet;
}


// Such a file stays as "pimola.conf.bak" (a second name for the same file),
// and while that name is taken nothing is saved.
bool garde_si_refuse(const fs::path& fichier, const struct stat& etat, const fs::path& copie) {
  if (!est_refuse(fichier, etat)) return true;
  struct stat deja {};
  if (lstat(copie.c_str(), &deja) == 0) return false;
  return link(fichier.c_str(), copie.c_str()) == 0;
}


bool ecrit_tout(int fd, const std::string& texte) {
  for (std::size_t ecrit = 0; ecrit < texte.size();) {
    const ssize_t n = write(fd, texte.data() + ecrit, texte.size() - ecrit);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    ecrit += static_cast<std::size_t>(n);
  }
  return true;
}


// Written and flushed to disk before the rename: a crash or a full disk
// never leaves a half-written file, and the temporary file goes when
// anything fails. `mode` is the old file's, or nullopt for a new file (the
// umask then narrows 0666).
void ecrit_fichier(const fs::path& fichier, const std::string& texte, std::optional<mode_t> mode) {
  std::string modele = fichier.string() + std::string(MARQUE_TEMPORAIRE) + "XXXXXX";
  const Descripteur d(g_mkstemp_full(modele.data(), O_WRONLY | O_CLOEXEC, 0666));
  if (d.get() < 0) return;
  const bool ok = ecrit_tout(d.get(), texte) && (!mode || fchmod(d.get(), *mode) == 0) && fsync(d.get()) == 0 &&
                  rename(modele.c_str(), fichier.c_str()) == 0;
  if (!ok) g_unlink(modele.c_str());
}


void sauvegarde(const Reglages& reglages, const CheminsUtilisateur& c) {
  std::error_code erreur;
  fs::create_directories(c.config_dir, erreur);
  const std::optional<fs::path> fichier = fichier_vise(c.config_file);
  if (erreur || !fichier) return;
  retire_restes(*fichier);
  struct stat etat {};
  const bool existe = stat(fichier->c_str(), &etat) == 0;
  if (!existe && errno != ENOENT) return;
  // A link to a device, a folder or a pipe: that is not ours to replace.
  if (existe && !S_ISREG(etat.st_mode)) return;
  if (existe && !garde_si_refuse(*fichier, etat, c.config_dir / "pimola.conf.bak")) return;
  const std::string texte = ecrit_config(reglages);
  // A text the next start would refuse is not written.
  if (texte.size() > TAILLE_MAX_FICHIER) return;
  ecrit_fichier(*fichier, texte, existe ? std::optional<mode_t>(etat.st_mode & 07777) : std::nullopt);
}

}  // namespace


void sauvegarde_config(const Reglages& reglages, const CheminsUtilisateur& c) {
  try {
    sauvegarde(reglages, c);
  } catch (...) {
    // A failed write changes nothing on disk and nothing in memory.
  }
}

}  // namespace pimola
