// How the sound script is started, for the feedback sounds and the voice
// alike: by its path, no shell, the sound as its only argument, the standard
// streams, environment and working folder inherited and no other descriptor.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>

namespace pimola {

// Whether the script runs in the game's process group or in one of its own,
// which it leads (the group's number is then the script's pid), so that it can
// be stopped with every player it starts.
enum class Groupe { celui_du_jeu, le_sien };

// Starts the script and returns its pid without waiting for it; the caller
// reaps it. Nothing when it cannot be started (not executable, not a program):
// unlike the usual exec fallbacks, a file that is not a program is not handed
// to a shell either.
std::optional<pid_t> lance_script(const std::filesystem::path& script,
                                  const std::filesystem::path& son, Groupe groupe);

}  // namespace pimola
