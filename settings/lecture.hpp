// Reading what a user may have put in the configuration folder: small text
// files, read without ever blocking on a FIFO or a device or swallowing a
// huge file; one JSON object, with bounds on what it costs; text typed by
// hand. Inside the settings library only.
#pragma once

#include "settings/config.hpp"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pimola {

// Far above any real settings or language file (the game writes a few
// hundred bytes), and read in a few milliseconds. A settings file refused for
// this size is kept aside at the next save, never lost.
inline constexpr std::size_t TAILLE_MAX_FICHIER = 1024 * 1024;
// Deep enough for anything written by hand, shallow enough that the
// library's recursive copy, compare and write stay far from the stack's end.
inline constexpr std::size_t PROFONDEUR_MAX = 256;
// Lists and objects in one file. Each costs an allocation or two to build
// and to free; a file of a megabyte made of nothing but brackets stays under
// 100 ms this way, and a settings file holds a handful.
inline constexpr std::size_t CONTENEURS_MAX = 100000;

// The content of a regular file (symbolic links followed) of at most
// TAILLE_MAX_FICHIER bytes that is valid UTF-8 without a NUL byte; nullopt
// otherwise.
std::optional<std::string> lit_fichier_utf8(const std::filesystem::path& chemin);

struct ObjetLu {
  enum class Issue { objet, invalide, refuse };
  Issue issue = Issue::invalide;
  Json objet;  // the members, when issue is objet
};

// The text as one JSON object. "invalide": not JSON, not an object, a
// byte-order mark or a NUL byte. "refuse": valid JSON this program does not
// take (nested past PROFONDEUR_MAX, more than CONTENEURS_MAX lists and
// objects, or a number too large for a double), which may be the user's and
// must not be overwritten. A repeated key keeps its first place and its last
// value, at every level.
ObjetLu lit_objet_json(std::string_view texte);

// The text, valid UTF-8, without Unicode white space (line breaks included)
// at either end. A byte-order mark is not white space.
std::string_view rogne(std::string_view texte);

}  // namespace pimola
