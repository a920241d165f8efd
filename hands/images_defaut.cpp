// The first-run copy: with the default settings, hands mode has pictures
// from the very first start, and again after the user empties the folder.
// It writes only where nothing of the user's can be: a default pictures
// folder that is missing or has no entry at all. A folder holding anything,
// whatever its names and sizes, is the user's and is never written to.
//
// The set is copied into a folder of the program's own making beside the
// default pictures folder and renamed into place once whole, so a full disk,
// a file-size limit or a kill leaves either nothing or the whole set.
#include "hands/images_defaut.hpp"

#include <fcntl.h>
#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "common/nom_unique.hpp"
#include "common/ressources.hpp"

namespace pimola {

namespace {

namespace fs = std::filesystem;

// The copy's folder is ".<folder>.pimola-" and six letters or digits, a
// unique name made by the system, and its first entry is this file. A folder
// left by a copy a kill cut short is removed at a later start only when it
// bears both the name and this file: a user gives no folder such a name with
// such a file inside by chance, so what goes is certainly the program's own.
constexpr std::string_view MARQUE = ".pimola-copie-en-cours";
constexpr std::string_view SUFFIXE = ".pimola-";

std::string prefixe_temporaire(const fs::path& dossier) {
  return "." + dossier.filename().string() + std::string(SUFFIXE);
}


// True when the folder holds an entry of any kind, and also when it cannot be
// listed: a folder the program cannot read is left alone.
bool dossier_occupe(const fs::path& dossier) {
  std::error_code erreur;
  fs::directory_iterator it(dossier, erreur);
  return erreur || it != fs::directory_iterator();
}


// Missing (nothing at all under that name), or a folder without any entry.
bool place_libre(const fs::path& dossier) {
  std::error_code erreur;
  const fs::file_status etat = fs::symlink_status(dossier, erreur);
  if (etat.type() == fs::file_type::not_found) return true;
  return !erreur && fs::is_directory(etat) && !dossier_occupe(dossier);
}


// Content, times, permission bits and extended attributes; a link is followed
// and copied as its target's content. The target never exists: the copy
// lands in a folder made for it.
bool copie(const fs::path& source, const fs::path& cible) {
  g_autoptr(GFile) de = g_file_new_for_path(source.c_str());
  g_autoptr(GFile) vers = g_file_new_for_path(cible.c_str());
  return g_file_copy(de, vers, G_FILE_COPY_ALL_METADATA, nullptr, nullptr, nullptr, nullptr);
}


// The default pictures: regular files only (a link counts by its target), no
// recursion.
std::vector<fs::path> fichiers_du_jeu(const fs::path& source) {
  std::vector<fs::path> fichiers;
  std::error_code erreur;
  fs::directory_iterator it(source, erreur);
  for (; !erreur && it != fs::directory_iterator(); it.increment(erreur)) {
    std::error_code type;
    if (fs::is_regular_file(it->path(), type)) fichiers.push_back(it->path());
  }
  return fichiers;
}


bool copie_tout(const std::vector<fs::path>& fichiers, const fs::path& cible) {
  for (const fs::path& fichier : fichiers) {
    if (!copie(fichier, cible / fichier.filename())) return false;
  }
  return true;
}


// The folder the copy lands in: a link to a folder stands for its target.
fs::path dossier_reel(const fs::path& dossier) {
  std::error_code erreur;
  const fs::path reel = fs::canonical(dossier, erreur);
  return erreur ? dossier : reel;
}


bool pose_marque(const fs::path& temporaire) {
  const fs::path marque = temporaire / MARQUE;
  const int fd = open(marque.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  close(fd);
  return true;
}


// Empties and removes a copy's folder: only the marker and files named like
// the default pictures go, so a folder holding anything else stays.
void retire_temporaire(const fs::path& temporaire, const std::vector<fs::path>& fichiers) {
  for (const fs::path& fichier : fichiers) unlink((temporaire / fichier.filename()).c_str());
  unlink((temporaire / MARQUE).c_str());
  rmdir(temporaire.c_str());
}


// What a copy cut short by a kill left: only a real folder named like the
// copy's, holding the marker as a regular file, and unchanged for a minute.
// A copy still running (a second game started at the same moment without a
// session bus to make it give way) adds a file every few milliseconds, so
// its folder is never taken for a leftover.
void retire_restes(const fs::path& dossier, const std::vector<fs::path>& fichiers) {
  constexpr int ENTREES_MAX = 10000;  // a crowded folder costs no more than this
  const std::string prefixe = prefixe_temporaire(dossier);
  const auto limite = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  std::error_code erreur;
  fs::directory_iterator it(dossier.parent_path(), erreur);
  for (int n = 0; !erreur && it != fs::directory_iterator() && n < ENTREES_MAX; it.increment(erreur), ++n) {
    std::error_code e;
    if (!nom_unique_de(it->path().filename().string(), prefixe) ||
        !fs::is_directory(fs::symlink_status(it->path(), e)) ||
        !fs::is_regular_file(fs::symlink_status(it->path() / MARQUE, e)) ||
        !(fs::last_write_time(it->path(), e) < limite) || e)
      continue;
    retire_temporaire(it->path(), fichiers);
  }
}


std::optional<fs::path> cree_temporaire(const fs::path& dossier) {
  std::string modele = (dossier.parent_path() / prefixe_temporaire(dossier)).string() + "XXXXXX";
  // Made with 0777 narrowed by the umask, as a plain new folder would be.
  if (!g_mkdtemp_full(modele.data(), 0777)) return std::nullopt;
  return fs::path(modele);
}


// The whole set into the program's folder, then one rename; an existing
// empty folder is replaced and its permission bits kept.
void copie_en_une_fois(const fs::path& dossier, const std::vector<fs::path>& fichiers) {
  struct stat etat {};
  const bool existe = stat(dossier.c_str(), &etat) == 0;
  // A folder the user cannot write to stays as it is, as when copying into it.
  if (existe && access(dossier.c_str(), W_OK) != 0) return;
  const std::optional<fs::path> temporaire = cree_temporaire(dossier);
  if (!temporaire) return;
  const bool pret = pose_marque(*temporaire) && copie_tout(fichiers, *temporaire) &&
                    (!existe || chmod(temporaire->c_str(), etat.st_mode & 07777) == 0) &&
                    unlink((*temporaire / MARQUE).c_str()) == 0;
  // The rename fails, and nothing moves, when anything appeared meanwhile.
  if (!pret || rename(temporaire->c_str(), dossier.c_str()) != 0) retire_temporaire(*temporaire, fichiers);
}

}  // namespace

void installe_images_defaut(const CheminsUtilisateur& c) {
  installe_images_defaut(c.default_images_dir, chemin_ressource(MAINS_DEFAUT_DOSSIER));
}

void installe_images_defaut(const fs::path& default_images_dir, const std::optional<fs::path>& mains_defaut) {
  std::error_code erreur;
  if (!mains_defaut || !fs::is_directory(*mains_defaut, erreur)) return;
  const std::vector<fs::path> fichiers = fichiers_du_jeu(*mains_defaut);
  const fs::path dossier = dossier_reel(default_images_dir);
  if (!dossier.has_filename()) return;
  retire_restes(dossier, fichiers);
  if (!place_libre(dossier)) return;
  fs::create_directories(dossier.parent_path(), erreur);
  if (!erreur) copie_en_une_fois(dossier, fichiers);
}

}  // namespace pimola
