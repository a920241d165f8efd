// The system-wide settings a school's administrator drops in the system
// configuration folders. Inside the settings library only.
#pragma once

#include "settings/config.hpp"

namespace pimola {

// The names a system-wide file may lock, in the order of the record.
inline constexpr std::string_view NOMS_REGLAGES[] = {"images_dir", "language", "position_aleatoire", "niveau",
                                                     "mode",       "voix",     "eleves"};

// The first "kavrel/pimola.conf" of the system folders: its members of the
// right type and its locks. Anything wrong in it is passed over, member by
// member or whole, with one warning on standard error.
ReglagesSysteme charge_systeme(const CheminsUtilisateur& c);

// The first "kavrel/<nom>" that exists in the system folders.
std::optional<std::filesystem::path> fichier_systeme(const CheminsUtilisateur& c, std::string_view nom);

// A list of pupils' names as the record keeps it: trimmed, non-empty, no
// control character, no repeat, ELEVES_MAX names of NOM_ELEVE_MAX
// characters at most. A value that is not a list gives nullopt.
std::optional<std::vector<std::string>> noms_eleves(const Json& valeur);

}  // namespace pimola
