// The teacher's own recordings of the four instructions, as this program
// writes them: <config>/voix/<code>/<key>.ogg. Only those files are ever
// replaced or deleted here; a file the teacher put there by hand under another
// name, and the voices shipped with the program, are left alone.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace pimola {

// The file a recording of `cle` in `lang` is written to, under the teacher's
// voices folder (`enseignant`, e.g. ~/.config/kavrel/voix). Nothing for a
// language outside the eight codes or a key outside the four instructions, so
// that no name from elsewhere makes a path.
std::optional<std::filesystem::path> fichier_enregistrement(const std::filesystem::path& enseignant,
                                                            std::string_view lang,
                                                            std::string_view cle);

// The comment this program writes into each recording, by which it knows its
// own files from those a teacher put there by hand.
inline constexpr const char* MARQUE_ENREGISTREMENT = "Enregistrement Pimola";

// True when that file is there as a regular file (a link is not ours) made by
// this program: its marked comment lies in its first few kilobytes.
bool enregistrement_present(const std::filesystem::path& fichier);

// True when anything at all is at that path, a link included.
bool chemin_occupe(const std::filesystem::path& fichier);

// Deletes that file when it is a recording of ours; true when it was deleted.
bool supprime_enregistrement(const std::filesystem::path& fichier);

}  // namespace pimola
