// The first-run copy: with the default settings, hands mode has pictures
// from the very first start, and again after the user empties the folder.
#include <gio/gio.h>

#include "hands/ressources.hpp"

namespace pimola {

namespace {

// True when the folder holds an entry of any kind, and also when it cannot be
// listed: a folder the program cannot read is left alone.
bool dossier_occupe(const std::filesystem::path& dossier) {
  std::error_code erreur;
  std::filesystem::directory_iterator it(dossier, erreur);
  return erreur || it != std::filesystem::directory_iterator();
}

// Content, times, permission bits and extended attributes; a link is followed
// and copied as its target's content. An existing file is not overwritten.
bool copie(const std::filesystem::path& source, const std::filesystem::path& cible) {
  g_autoptr(GFile) de = g_file_new_for_path(source.c_str());
  g_autoptr(GFile) vers = g_file_new_for_path(cible.c_str());
  return g_file_copy(de, vers, G_FILE_COPY_ALL_METADATA, nullptr, nullptr, nullptr, nullptr);
}

void copie_fichiers(const std::filesystem::path& source, const std::filesystem::path& cible) {
  std::error_code erreur;
  std::filesystem::directory_iterator it(source, erreur);
  for (; !erreur && it != std::filesystem::directory_iterator(); it.increment(erreur)) {
    // Regular files only (a link counts by its target); no recursion.
    std::error_code type;
    if (!std::filesystem::is_regular_file(it->path(), type)) continue;
    if (!copie(it->path(), cible / it->path().filename())) return;
  }
}

}  // namespace

void installe_images_defaut(const CheminsUtilisateur& c) {
  installe_images_defaut(c.default_images_dir, chemin_ressource(MAINS_DEFAUT_DOSSIER));
}

void installe_images_defaut(const std::filesystem::path& default_images_dir,
                            const std::optional<std::filesystem::path>& mains_defaut) {
  std::error_code erreur;
  if (std::filesystem::is_directory(default_images_dir, erreur) &&
      dossier_occupe(default_images_dir))
    return;
  if (!mains_defaut || !std::filesystem::is_directory(*mains_defaut, erreur)) return;
  std::filesystem::create_directories(default_images_dir, erreur);
  if (erreur) return;
  copie_fichiers(*mains_defaut, default_images_dir);
}

}  // namespace pimola
