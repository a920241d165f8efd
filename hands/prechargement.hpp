// Hand pictures prepared ahead on worker threads. The window starts the two
// pictures of the exercise it foresees while the pupil looks at the feedback
// (or while it builds itself at start), and takes them when the exercise
// shows; a picture it did not foresee is prepared there and then.
#pragma once

#include <filesystem>
#include <future>
#include <optional>
#include <vector>

#include "common/image_rgba.hpp"

namespace pimola {

class Prechargement {
public:
  Prechargement() = default;
  // Waits for the preparations still running: they only read their file.
  ~Prechargement();
  Prechargement(const Prechargement&) = delete;
  Prechargement& operator=(const Prechargement&) = delete;
  // Moved into an object that holds nothing started (the window takes the
  // start's pictures this way).
  Prechargement(Prechargement&&) = default;
  Prechargement& operator=(Prechargement&&) = default;

  // Starts preparing what prepare_image(chemin, angle, echelle) gives. When
  // no thread can be started, nothing is prepared ahead.
  void lance(const std::optional<std::filesystem::path>& chemin, double angle, int echelle);

  // The picture started with exactly these arguments, waiting for it if it is
  // not ready yet; nothing when none was started (or its preparation failed).
  std::optional<ImageRGBA> prend(const std::optional<std::filesystem::path>& chemin, double angle,
                                 int echelle);

  // Drops the pictures started and not taken, without waiting for them.
  void oublie();

  // How many pictures are started and not yet taken or dropped, and how many
  // were taken as prepared ahead so far.
  std::size_t en_attente() const { return attendues_.size(); }
  std::size_t servies() const { return servies_; }

private:
  struct Attendue {
    std::optional<std::filesystem::path> chemin;
    double angle;
    int echelle;
    std::future<ImageRGBA> image;
  };
  void range_abandonnees();

  std::vector<Attendue> attendues_;
  // Dropped ones still running: a future of a thread waits in its destructor,
  // so they are kept until done rather than waited for on a click.
  std::vector<std::future<ImageRGBA>> abandonnees_;
  std::size_t servies_ = 0;
};

}  // namespace pimola
