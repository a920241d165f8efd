// Reading the small text files of the configuration folder without ever
// blocking on a FIFO or a device, or swallowing a huge file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace pimola {

// Far above any real settings or language file. An ordered record finds a
// member by a linear search, so reading tens of thousands of members would
// take seconds: the limit keeps the start quick whatever the file holds.
inline constexpr std::size_t TAILLE_MAX_FICHIER = 64 * 1024;

// The content of a regular file (symbolic links followed) of at most
// TAILLE_MAX_FICHIER bytes that is valid UTF-8; nullopt otherwise.
std::optional<std::string> lit_fichier_utf8(const std::filesystem::path& chemin);

}  // namespace pimola
