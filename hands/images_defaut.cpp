// The first-run copy: with the default settings, hands mode has pictures
// from the very first start, and again after the user empties the folder.
// The set is copied into a temporary folder beside the default pictures
// folder and renamed into place once whole, so a full disk, a file-size
// limit or a kill leaves either nothing or the whole set.
#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "hands/ressources.hpp"

namespace pimola {

namespace {

namespace fs = std::filesystem;

// True when the folder holds an entry of any kind, and also when it cannot be
// listed: a folder the program cannot read is left alone.
bool dossier_occupe(const fs::path& dossier) {
  std::error_code erreur;
  fs::directory_iterator it(dossier, erreur);
  return erreur || it != fs::directory_iterator();
}


// Content, times, permission bits and extended attributes; a link is followed
// and copied as its target's content.
bool copie(const fs::path& source, const fs::path& cible, GFileCopyFlags options = G_FILE_COPY_NONE) {
  g_autoptr(GFile) de = g_file_new_for_path(source.c_str());
  g_autoptr(GFile) vers = g_file_new_for_path(cible.c_str());
  return g_file_copy(de, vers, static_cast<GFileCopyFlags>(G_FILE_COPY_ALL_METADATA | options), nullptr,
                     nullptr, nullptr, nullptr);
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


fs::path dossier_temporaire(const fs::path& dossier) {
  return dossier.parent_path() / (dossier.filename().string() + ".copie-en-cours");
}


// A folder an earlier version filled in place and a full disk cut short: a
// default picture there is smaller than the one installed.
bool copie_coupee(const fs::path& dossier, const std::vector<fs::path>& fichiers) {
  for (const fs::path& fichier : fichiers) {
    std::error_code e1, e2;
    const fs::path copie = dossier / fichier.filename();
    if (fs::is_regular_file(fs::symlink_status(copie, e1)) && fs::file_size(copie, e1) < fs::file_size(fichier, e2) &&
        !e1 && !e2)
      return true;
  }
  return false;
}


// Finishes such a copy: each missing or cut picture again, through a
// temporary name, so a second cut leaves no worse a file.
void finit_copie_coupee(const fs::path& dossier, const std::vector<fs::path>& fichiers) {
  for (const fs::path& fichier : fichiers) {
    std::error_code e1, e2;
    const fs::path copie_finale = dossier / fichier.filename();
    if (fs::exists(copie_finale, e1) && fs::file_size(copie_finale, e1) >= fs::file_size(fichier, e2)) continue;
    const fs::path temporaire = dossier / (fichier.filename().string() + ".copie-en-cours");
    if (!copie(fichier, temporaire, G_FILE_COPY_OVERWRITE) || rename(temporaire.c_str(), copie_finale.c_str()) != 0) {
      fs::remove(temporaire, e1);
      return;
    }
  }
}


// The whole set into the temporary folder, then one rename; an existing
// empty folder is replaced and its permission bits kept.
void copie_en_une_fois(const fs::path& dossier, const std::vector<fs::path>& fichiers) {
  const fs::path temporaire = dossier_temporaire(dossier);
  std::error_code erreur;
  struct stat etat {};
  const bool existe = stat(dossier.c_str(), &etat) == 0;
  // A folder the user cannot write to stays as it is, as when copying into it.
  if (existe && access(dossier.c_str(), W_OK) != 0) return;
  if (!fs::create_directory(temporaire, erreur) || !copie_tout(fichiers, temporaire) ||
      (existe && chmod(temporaire.c_str(), etat.st_mode & 07777) != 0) ||
      rename(temporaire.c_str(), dossier.c_str()) != 0)
    fs::remove_all(temporaire, erreur);
}

}  // namespace

void installe_images_defaut(const CheminsUtilisateur& c) {
  installe_images_defaut(c.default_images_dir, chemin_ressource(MAINS_DEFAUT_DOSSIER));
}

void installe_images_defaut(const fs::path& default_images_dir, const std::optional<fs::path>& mains_defaut) {
  std::error_code erreur;
  const fs::path dossier = dossier_reel(default_images_dir);
  // What a copy cut short by a kill left; the copy is then done again.
  fs::remove_all(dossier_temporaire(dossier), erreur);
  const bool source = mains_defaut && fs::is_directory(*mains_defaut, erreur);
  const std::vector<fs::path> fichiers = source ? fichiers_du_jeu(*mains_defaut) : std::vector<fs::path>{};
  if (fs::is_directory(dossier, erreur) && dossier_occupe(dossier)) {
    if (copie_coupee(dossier, fichiers)) finit_copie_coupee(dossier, fichiers);
    return;
  }
  if (!source) return;
  fs::create_directories(dossier.parent_path(), erreur);
  if (!erreur) copie_en_une_fois(dossier, fichiers);
}

}  // namespace pimola
