// Per-user locations shared with the maker's other games, fixed once at start
// from the home folder (HOME when set, else the account's home folder).
#pragma once

#include <filesystem>
#include <vector>

namespace pimola {

struct CheminsUtilisateur {
  std::filesystem::path config_dir;          // ~/.config/kavrel
  std::filesystem::path config_file;         // pimola.conf
  std::filesystem::path language_file;       // shared language file
  std::filesystem::path default_images_dir;  // default pictures folder "mains"
  std::filesystem::path son_oui_dir;         // success bank Bravo/OUI
  std::filesystem::path son_non_dir;         // failure bank Bravo/NON
  // The system configuration folders (XDG_CONFIG_DIRS, by default /etc/xdg),
  // where a school puts what the whole room shares.
  std::vector<std::filesystem::path> dossiers_systeme;

  static CheminsUtilisateur depuis_home(const std::filesystem::path& home);
};

// The locations of this run, computed on first use and never again.
const CheminsUtilisateur& chemins();

}  // namespace pimola
