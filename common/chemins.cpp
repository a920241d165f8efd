/*
 * Derives the per-user paths by joining names under a home folder, without touching the disk, and
 * keeps one set for the whole run.
 */
#include "common/chemins.hpp"

#include <glib.h>

namespace pimola {

CheminsUtilisateur CheminsUtilisateur::depuis_home(const std::filesystem::path& home) {
  CheminsUtilisateur c;
  c.config_dir = home / ".config" / "kavrel";
  c.config_file = c.config_dir / "pimola.conf";
  c.language_file = c.config_dir / "language";
  c.default_images_dir = c.config_dir / "mains";
  c.son_oui_dir = c.config_dir / "Bravo" / "OUI";
  c.son_non_dir = c.config_dir / "Bravo" / "NON";
  return c;
}

const CheminsUtilisateur& chemins() {
  // g_get_home_dir reads HOME when it is set, else the account's entry.
  static const CheminsUtilisateur fixes = [] {
    CheminsUtilisateur c = CheminsUtilisateur::depuis_home(g_get_home_dir());
    // The array ends with a null pointer and belongs to GLib, so its strings are copied and not
    // freed here.
    for (const gchar* const* dossier = g_get_system_config_dirs(); *dossier; ++dossier)
      c.dossiers_systeme.emplace_back(*dossier);
    return c;
  }();
  return fixes;
}

}  // namespace pimola
