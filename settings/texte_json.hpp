// The settings file's JSON, read and written without recursion and without
// a search per member: a file of megabytes, or nested a hundred thousand
// levels, costs one pass, and every number goes back as it was read.
// Inside the settings library only; the rest of the program sees Config.
#pragma once

#include "settings/config.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pimola {

// The member of the spoken-instructions switch, written only once set.
inline constexpr std::string_view CLE_VOIX = "voix";

// While the run uses a chosen folder whose path is not UTF-8, the record keeps
// here the "images_dir" value the file had, which is what gets written. A key
// read from a file is UTF-8, so none can be this one; it is never written.
inline constexpr std::string_view CLE_DOSSIER_DU_FICHIER = "\xFF" "images_dir";

}  // namespace pimola

namespace pimola::json {

// A value kept as its compact text instead of as a tree: too deep, too wide
// or holding a number a double would change. Stored in a Config as bytes of
// this subtype, so that it is copied, compared and freed without recursion.
inline constexpr std::uint8_t SOUS_TYPE_TEXTE = 0x70;

// Receives the members at the top of a file, in file order, duplicates
// included, each as soon as it is read; the key's bytes last only the call.
class Destinataire {
public:
  virtual void membre(std::string_view cle, Config&& valeur) = 0;

protected:
  ~Destinataire() = default;
};

// Hands each member of a text that is one JSON object to `destinataire`;
// false when the text is anything else, in which case some members may
// already have been handed over. A value is a tree when shallow, narrow and
// every number in it exact as a double, else kept as its compact text.
bool lit_membres(std::string_view texte, Destinataire& destinataire);

// The compact text of a value kept as text, or nullopt for a tree.
std::optional<std::string_view> texte_garde(const Config& valeur);

// Appends a string, escaped as the writer escapes it, with its quotes.
void ajoute_chaine(std::string& sortie, std::string_view chaine);
// Appends a value as compact JSON: no space, strings escaped as above.
void ajoute_compact(std::string& sortie, const Config& valeur);

// Compact JSON laid out two spaces a level, one value a line; nullopt when
// the result would pass `limite` bytes.
std::optional<std::string> indente(std::string_view compact, std::size_t limite);

// The number a value kept as text names, read as a double (1e400 is
// infinite, 1e-400 is 0), or nullopt when the text is not a number.
std::optional<double> nombre_garde(std::string_view texte);

}  // namespace pimola::json
