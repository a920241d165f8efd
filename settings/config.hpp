// The settings record. The user's file gives the five settings
// ("images_dir", "language", "position_aleatoire", "niveau", "mode"), then
// "voix", "eleves" and "eleve" once set, then whatever else it held, kept in
// its order and written back. A school may add a system-wide file that sets
// and locks settings for every account. The window reads the record through
// the readers below and changes it only through the setters.
#pragma once

#include "common/chemins.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pimola {

using Json = nlohmann::ordered_json;

// Levels 1 to NIVEAU_MAX; any other value gives 1.
inline constexpr int NIVEAU_MAX = 6;

// What the first system-wide "kavrel/pimola.conf" sets (only members of the
// right type) and which settings it locks.
struct ReglagesSysteme {
  Json valeurs = Json::object();
  std::vector<std::string> verrous;

  bool operator==(const ReglagesSysteme&) const = default;
};

struct Reglages {
  // The user's own file; an absent member is one the file does not set. Each
  // is kept exactly as read (a hand-edited file may hold any JSON there) and
  // written back that way until changed, but for "niveau" (1..NIVEAU_MAX) and
  // "mode" ("mains" or "objets"), absent when the file's is not valid.
  std::optional<Json> images_dir, language, position_aleatoire, niveau, mode, voix, eleves, eleve;
  Json autres = Json::object();  // the other members, in file order
  std::string images_dir_defaut;  // the default pictures folder, absolute
  // A chosen folder whose path is not UTF-8: used for this run, never written.
  std::optional<std::filesystem::path> dossier_de_la_session;
  ReglagesSysteme systeme;
};

// Two records are the same when they write the same file and take every
// setting the same way: a member the file sets to its default and one it
// leaves out are alike once saved.
bool operator==(const Reglages& a, const Reglages& b);

// The built-in defaults: nothing set, no system-wide file.
Reglages config_defaut(const CheminsUtilisateur& c = chemins());

// The user's settings file and the system-wide one. A missing, unreadable or
// invalid user file gives the defaults; a bad system file is passed over with
// one warning on standard error. Nothing is written.
Reglages charge_config(const CheminsUtilisateur& c = chemins());

// A record from the members of a JSON object as a user's file would hold them
// (niveau and mode taken only when valid); what charge_config does with the file.
Reglages depuis_json(Json objet, const CheminsUtilisateur& c = chemins());
// The object the user's file is written from: the five settings, each as the
// user set it, else its built-in default unless the system-wide file sets or
// locks it; then "voix", "eleves", "eleve" when set; then the other members.
Json en_json(const Reglages& reglages);

// Replaces the settings file with the record through a temporary file, so
// that a failed write leaves the previous file whole. A link is written
// through to its target, whose permission bits stay. A file this program
// refuses although it may be valid (too large, too deep, a number no double
// holds) is first kept as "pimola.conf.bak" (no save while that name is
// taken). Never throws and reports nothing.
void sauvegarde_config(const Reglages& reglages, const CheminsUtilisateur& c = chemins());

// The exact text of the settings file for this record.
std::string ecrit_config(const Reglages& reglages);

// The code named by the shared language file, the user's or else the
// system-wide one, or "fr".
std::string langue_systeme(const CheminsUtilisateur& c = chemins());

// How the record is taken: a locked setting has the system value; else the
// user's value when it counts, else the system value, else the default.
// nullopt = not set (null, false, 0, "", [], {}); a non-empty string as it
// is; any other value "fr".
std::optional<std::string> langue_config(const Reglages& reglages);
// langue_config, else the shared language file.
std::string langue_interface(const Reglages& reglages, const CheminsUtilisateur& c = chemins());
bool position_aleatoire(const Reglages& reglages);
// A string value literally (the empty string names the current folder, ".");
// anything else the default pictures folder.
std::filesystem::path dossier_images(const Reglages& reglages, const CheminsUtilisateur& c = chemins());
int niveau(const Reglages& reglages);        // 1..NIVEAU_MAX
bool mode_objets(const Reglages& reglages);  // true only for "objets"
// Spoken instructions: on unless "voix" is false.
bool voix_active(const Reglages& reglages);
// The pupils' names, and the current pupil when the list holds that name.
std::vector<std::string> eleves(const Reglages& reglages);
std::optional<std::string> eleve(const Reglages& reglages);

// Whether the system-wide file locks this setting ("images_dir", "language",
// "position_aleatoire", "niveau", "mode", "voix", "eleves").
bool verrouille(const Reglages& reglages, std::string_view nom);
// Whether the pictures folder in use is the system-wide one (a folder that
// may be shared and read-only: the program never writes in it, and makes no
// first-run copy for it).
bool dossier_images_du_systeme(const Reglages& reglages, const CheminsUtilisateur& c = chemins());

// The setters: the only way the window changes the record. Each does nothing
// to a locked setting.
// A folder whose path is not valid UTF-8 is used for this run but not
// written: the file keeps the folder it had, which still names a folder.
void change_dossier_images(Reglages& reglages, const std::filesystem::path& dossier);
void change_langue(Reglages& reglages, std::string_view code);
void change_position_aleatoire(Reglages& reglages, bool aleatoire);
void change_niveau(Reglages& reglages, int niveau);  // 1..NIVEAU_MAX, else 1
void change_mode_objets(Reglages& reglages, bool objets);
void change_voix(Reglages& reglages, bool active);
// Names trimmed, empty ones and repeats dropped, at most ELEVES_MAX names of
// at most NOM_ELEVE_MAX characters; a current pupil no longer listed is
// forgotten.
void change_eleves(Reglages& reglages, std::vector<std::string> noms);
// nullopt, or a name not in the list, chooses nobody.
void change_eleve(Reglages& reglages, std::optional<std::string> nom);
// A name typed to be added to the list, trimmed, when the list takes it
// whole: nullopt for an empty, too long, repeated or invalid name (a control
// character, not UTF-8), a full list or a locked one.
std::optional<std::string> nouveau_nom_eleve(const Reglages& reglages, std::string_view saisi);

inline constexpr std::size_t ELEVES_MAX = 200;
inline constexpr std::size_t NOM_ELEVE_MAX = 40;

}  // namespace pimola
