// Recording one instruction from the microphone: the sound is captured into
// memory for at most five seconds, cleaned (silence cut, level set), encoded
// as Vorbis in Ogg into a temporary file beside the target and renamed into
// place only once written whole. Everything runs on GStreamer's threads and
// the bus watch of the main context: the caller's loop never waits.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace pimola {

inline constexpr int ENREGISTREMENT_MAX_MS = 5000;

enum class ErreurEnregistrement {
  aucune,
  source,     // no microphone, or the source cannot be made or started
  silence,    // nothing but silence was heard
  ecriture,   // the folder or the file cannot be written, or encoding failed
};

struct ResultatEnregistrement {
  ErreurEnregistrement erreur = ErreurEnregistrement::aucune;
  std::string detail;           // what GStreamer or the system said, for the log
};

struct OptionsEnregistrement {
  // A GStreamer description of the source, e.g. "audiotestsrc wave=silence".
  // Fixed by the program (tests inject theirs): never taken from a user.
  std::string source = "autoaudiosrc";
  int duree_max_ms = ENREGISTREMENT_MAX_MS;
};

// One recording under way. Destroying it stops everything, removes the
// temporary file and never calls `fin`.
class Enregistreur {
public:
  using Fin = std::function<void(const ResultatEnregistrement&)>;

  // Starts recording into `fichier` (its folder made with its parents). `fin`
  // is called once, on the main context of the calling thread, when the file is
  // in place or on the first error; with an error nothing was written.
  Enregistreur(std::filesystem::path fichier, OptionsEnregistrement options, Fin fin);
  ~Enregistreur();
  Enregistreur(const Enregistreur&) = delete;
  Enregistreur& operator=(const Enregistreur&) = delete;

  // Ends the capture now; what was heard so far is kept.
  void arrete();

  // True until `fin` has been called.
  bool en_cours() const;

  struct Etat;

private:
  std::unique_ptr<Etat> etat_;
};

}  // namespace pimola
