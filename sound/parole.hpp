// One voice at a time: the spoken instruction is played through the sound
// script like the feedback sounds, but a new one stops the one still speaking,
// and a repeat asked for just after a start is let be. The script runs in a
// process group of its own, so that stopping it also stops the player it
// leaves running in the background. Feedback sounds are none of its business.
#pragma once

#include <glib.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace pimola {

// A repeat asked for within this time of the last start is a double click or
// an impatient pupil: the voice just started goes on.
inline constexpr gint64 REPETITION_IGNOREE_US = 600 * G_TIME_SPAN_MILLISECOND;

class Parole {
public:
  // Monotonic microseconds; tests hand in their own.
  using Horloge = std::function<gint64()>;

  explicit Parole(Horloge horloge = g_get_monotonic_time);
  // Stops what it says.
  ~Parole();
  Parole(const Parole&) = delete;
  Parole& operator=(const Parole&) = delete;

  // Stops the voice still speaking and starts the script on the file, unless
  // this is a repeat within REPETITION_IGNOREE_US of the last start. Returns
  // at once; false when nothing was started (a repeat let be, no script, a
  // script that cannot start, too many stopped scripts still running).
  bool dit(const std::filesystem::path& fichier, const std::filesystem::path& script,
           bool repetition = false);

  // Stops the voice still speaking, if any: SIGTERM to its whole group.
  void tait();

  // Whether the voice started last, and not stopped since, still has a
  // process running.
  bool parle() const;

  // A time read on another clock means nothing on this one: the last start
  // is forgotten.
  void change_horloge(Horloge horloge) {
    horloge_ = std::move(horloge);
    dernier_debut_.reset();
  }

private:
  Horloge horloge_;
  std::optional<pid_t> courant_;         // the group speaking now, by its leader's pid
  std::optional<gint64> dernier_debut_;  // when the last voice started
};

}  // namespace pimola
