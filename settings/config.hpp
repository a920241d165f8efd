// The settings record: five keys first ("images_dir", "language",
// "position_aleatoire", "niveau", "mode"), then whatever else the settings
// file held, kept in its order and written back unchanged.
#pragma once

#include "common/chemins.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace pimola {

using Config = nlohmann::ordered_json;

// The five defaults; "images_dir" is the default pictures folder as an
// absolute path.
Config config_defaut(const CheminsUtilisateur& c = chemins());

// The defaults merged with the settings file, "niveau" and "mode" corrected.
// A missing, unreadable or invalid file gives the defaults; nothing is written.
Config charge_config(const CheminsUtilisateur& c = chemins());

// Replaces the settings file with the whole record through a temporary file,
// so that a failed write leaves the previous file whole. Never throws and
// reports nothing.
void sauvegarde_config(const Config& config, const CheminsUtilisateur& c = chemins());

// The exact text of the settings file for this record.
std::string ecrit_config(const Config& config);

// The code named by the shared language file, or "fr".
std::string langue_systeme(const CheminsUtilisateur& c = chemins());

// How a record's values are taken.
// nullopt = not set (null, false, 0, "", [], {}); a non-empty string as it
// is; any other value "fr".
std::optional<std::string> langue_config(const Config& config);
// langue_config, else the shared language file.
std::string langue_interface(const Config& config, const CheminsUtilisateur& c = chemins());
bool position_aleatoire(const Config& config);
// A string value literally (the empty string names the current folder, ".");
// anything else the default pictures folder.
std::filesystem::path dossier_images(const Config& config, const CheminsUtilisateur& c = chemins());
int niveau(const Config& config);        // 1..4 (1 for anything else)
bool mode_objets(const Config& config);  // true only for exactly "objets"

}  // namespace pimola
