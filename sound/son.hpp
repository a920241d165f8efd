// Sound feedback: after each answer the game plays a random sound of the
// success or the failure bank. It does not play sounds itself: it starts the
// sound script on the chosen file and goes on at once, never waiting for it.
#pragma once

#include <cstddef>
#include <filesystem>

#include "common/hasard.hpp"

namespace pimola {

// The sound script lies outside the game, at a fixed place shared with the
// maker's other games.
inline const std::filesystem::path SON_SCRIPT{"/opt/scripts/notification_son.sh"};

// Scripts alive at once: a sound asked for while this many still run is
// skipped, so hung scripts cannot pile up.
inline constexpr std::size_t SCRIPTS_SON_MAX = 8;

// A bank is a folder of "*.ogg" and "*.wav" files put there from outside: the
// success and failure banks are the user's `son_oui_dir` and `son_non_dir`.
// Draws one sound of the bank (one draw of hasard) and starts the sound script
// on it. Returns at once and says nothing: with no script, no bank or no sound
// in it, or a script that cannot be started, nothing is played.
void joue_son_aleatoire(const std::filesystem::path& dossier, Hasard& hasard);

// The same with another script, so that tests never need one in /opt.
void joue_son_aleatoire(const std::filesystem::path& dossier, Hasard& hasard,
                        const std::filesystem::path& script);

}  // namespace pimola
