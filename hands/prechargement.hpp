// Hand pictures prepared on worker threads, one GTask with its own
// GCancellable per picture. The window starts the two pictures of the
// exercise it foresees while the pupil looks at the feedback (or while it
// builds itself at start), and takes them once they have come back to its
// main loop. Nothing here ever waits for a worker: a picture not back yet is
// simply not given, and whoever asked is called when it is.
//
// Dropping a picture cancels its work; a worker holds only its own
// arguments, and what it gives after that is freed unseen. Destroying the
// object drops everything, so a closing window never waits for a decode.
//
// Every member is used from the thread whose main context made the object.
#pragma once

#include <gio/gio.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "common/image_rgba.hpp"

namespace pimola {

// What prepares one picture on a worker: prepare_image by default; tests put
// in one that waits for them. It looks at the cancellable to stop early.
using Preparation = std::function<ImageRGBA(const std::optional<std::filesystem::path>& chemin,
                                            double angle, int echelle, GCancellable* annulation)>;

// One picture asked for: the arguments of prepare_image.
struct Demande {
  std::optional<std::filesystem::path> chemin;
  double angle = 0.0;
  int echelle = 1;
  bool operator==(const Demande&) const = default;
};

class Prechargement {
public:
  // An empty preparation stands for prepare_image.
  explicit Prechargement(Preparation preparation = {});
  // Cancels what runs, without waiting for it.
  ~Prechargement();
  Prechargement(const Prechargement&) = delete;
  Prechargement& operator=(const Prechargement&) = delete;
  // The work started goes along (the window takes the start's pictures this
  // way); what the target held before is dropped.
  Prechargement(Prechargement&&);
  Prechargement& operator=(Prechargement&&);

  // Starts preparing the picture, unless it is already started.
  void lance(const Demande& demande);

  // Cancels and drops every picture started but these.
  void ne_garde_que(const Demande& a, const Demande& b);

  // Cancels and drops every picture started and not taken, and the call
  // asked for by quand_pretes.
  void oublie();

  // Whether the picture is started, and whether it has come back.
  bool lancee(const Demande& demande) const;
  bool prete(const Demande& demande) const;

  // The picture that came back for exactly this demand, once; nothing when it
  // was not started, is not back yet, or its preparation failed.
  std::optional<ImageRGBA> prend(const Demande& demande);

  // Calls `suite` on the main loop once every picture started has come back
  // (at once when none is running). One call is kept: a new one replaces it,
  // an empty one just drops it.
  void quand_pretes(std::function<void()> suite);

  // Pictures started and not yet taken or dropped; pictures taken so far;
  // whether any started picture has not come back.
  std::size_t en_attente() const;
  std::size_t servies() const;
  bool en_cours() const;

  struct Interne;

private:
  std::shared_ptr<Interne> interne_;
};

}  // namespace pimola
