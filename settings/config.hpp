// The settings record: five keys first ("images_dir", "language",
// "position_aleatoire", "niveau", "mode"), then "voix" once it has been set,
// then whatever else the settings file held, kept in its order and written
// back unchanged, every number as it was read. The window changes it only
// through the setters below.
#pragma once

#include "common/chemins.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pimola {

using Config = nlohmann::ordered_json;

// The five defaults; "images_dir" is the default pictures folder as an
// absolute path.
Config config_defaut(const CheminsUtilisateur& c = chemins());

// The defaults merged with the settings file, "niveau" and "mode" corrected.
// A missing, unreadable or invalid file gives the defaults; nothing is written.
Config charge_config(const CheminsUtilisateur& c = chemins());

// Replaces the settings file with the whole record through a temporary file,
// so that a failed write leaves the previous file whole. A link is written
// through to its target, whose permission bits stay. A file too large to be
// read is first kept as "pimola.conf.bak" (no save while that name is taken).
// Never throws and reports nothing.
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
inline constexpr int NIVEAU_MAX = 4;
int niveau(const Config& config);        // 1..NIVEAU_MAX (1 for anything else)
bool mode_objets(const Config& config);  // true only for exactly "objets"
// Spoken instructions: on unless the record holds "voix" false.
bool voix_active(const Config& config);

// The setters: the only way the window changes the record.
// A folder whose path is not valid UTF-8 is used for this run but not
// written: the file keeps the folder it had, which still names a folder.
void change_dossier_images(Config& config, const std::filesystem::path& dossier);
void change_langue(Config& config, std::string_view code);
void change_position_aleatoire(Config& config, bool aleatoire);
void change_niveau(Config& config, int niveau);  // 1..4
void change_mode_objets(Config& config, bool objets);
// Sets "voix", placed right after the five keys.
void change_voix(Config& config, bool active);

}  // namespace pimola
