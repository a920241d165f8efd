// Per-user locations shared with the maker's other games, fixed once at start
// from the home folder (HOME when set, else the account's home folder); the
// results live in the user's data folder (XDG_DATA_HOME when set); the
// system configuration folders are those a school's administrator fills.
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
  std::filesystem::path resultats_file;      // <data dir>/kavrel/pimola/resultats.jsonl
  // The system configuration folders (XDG_CONFIG_DIRS, by default /etc/xdg),
  // where a school puts what the whole room shares.
  std::vector<std::filesystem::path> dossiers_systeme;

  // Every location under `home`, the data folder as its default .local/share.
  static CheminsUtilisateur depuis_home(const std::filesystem::path& home,
                                        std::vector<std::filesystem::path> dossiers_systeme = dossiers_systeme_glib());
  // XDG_CONFIG_DIRS as GLib reads it (by default /etc/xdg).
  static std::vector<std::filesystem::path> dossiers_systeme_glib();
};

// The locations of this run, computed on first use and never again.
const CheminsUtilisateur& chemins();

}  // namespace pimola
