#include "common/chemins.hpp"

#include <glib.h>

namespace pimola {

CheminsUtilisateur CheminsUtilisateur::depuis_home(const std::filesystem::path& home,
                                                   std::vector<std::filesystem::path> dossiers_systeme) {
  CheminsUtilisateur c;
  c.config_dir = home / ".config" / "kavrel";
  c.config_file = c.config_dir / "pimola.conf";
  c.language_file = c.config_dir / "language";
  c.default_images_dir = c.config_dir / "mains";
  c.son_oui_dir = c.config_dir / "Bravo" / "OUI";
  c.son_non_dir = c.config_dir / "Bravo" / "NON";
  c.resultats_file = home / ".local" / "share" / "kavrel" / "pimola" / "resultats.jsonl";
  c.dossiers_systeme = std::move(dossiers_systeme);
  return c;
}


std::vector<std::filesystem::path> CheminsUtilisateur::dossiers_systeme_glib() {
  std::vector<std::filesystem::path> dossiers;
  for (const gchar* const* d = g_get_system_config_dirs(); d && *d; ++d) dossiers.emplace_back(*d);
  return dossiers;
}


const CheminsUtilisateur& chemins() {
  // g_get_home_dir reads HOME when it is set, else the account's entry.
  static const CheminsUtilisateur fixes = [] {
    CheminsUtilisateur c = CheminsUtilisateur::depuis_home(g_get_home_dir());
    c.resultats_file = std::filesystem::path(g_get_user_data_dir()) / "kavrel" / "pimola" / "resultats.jsonl";
    return c;
  }();
  return fixes;
}

}  // namespace pimola
