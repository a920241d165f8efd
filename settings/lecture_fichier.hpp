// Reading the small text files of the configuration folder without ever
// blocking on a FIFO or a device, or swallowing a huge file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace pimola {

// Far above any real settings or language file (the game writes a few
// hundred bytes), and read in a few milliseconds; a larger file is never read
// whole into memory. A settings file refused for this size is kept aside at
// the next save, never lost.
inline constexpr std::size_t TAILLE_MAX_FICHIER = 1024 * 1024;

// The content of a regular file (symbolic links followed) of at most
// TAILLE_MAX_FICHIER bytes that is valid UTF-8 without a NUL byte; nullopt
// otherwise.
std::optional<std::string> lit_fichier_utf8(const std::filesystem::path& chemin);

}  // namespace pimola
