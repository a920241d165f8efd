// The system-wide settings a school's administrator drops in the system
// configuration folders. Inside the settings library only.
#pragma once

#include "settings/config.hpp"

namespace pimola {

// The record's members in file order: the five settings proper, written
// with their default when the user has none; "voix" and "eleves", which a
// system-wide file may set and lock as well; "eleve", each account's own.
struct Membre {
  const char* nom;
  std::optional<Json> Reglages::*valeur;
};
inline constexpr Membre MEMBRES[] = {
    {"images_dir", &Reglages::images_dir}, {"language", &Reglages::language},
    {"position_aleatoire", &Reglages::position_aleatoire}, {"niveau", &Reglages::niveau},
    {"mode", &Reglages::mode}, {"voix", &Reglages::voix}, {"eleves", &Reglages::eleves},
    {"eleve", &Reglages::eleve}};
inline constexpr std::size_t NB_AVEC_DEFAUT = 5;
inline constexpr std::size_t NB_DU_SYSTEME = 7;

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
