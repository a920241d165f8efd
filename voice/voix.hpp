// Spoken instructions: for a pupil who cannot read yet, the game says the
// instruction aloud in the language of the texts on show. The words come from
// a teacher's own recordings when there are some, else from the voices the
// school shared for the whole room, else from the voice shipped beside the
// program; they are played through the sound script, one voice at a time.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/chemins.hpp"
#include "sound/parole.hpp"

namespace pimola {

// The shipped voices' folder beside the program, the teacher's under the
// per-user configuration folder and the room's under "kavrel" in each system
// configuration folder: all hold <code>/<key>.<ext>.
inline constexpr std::string_view VOIX_DOSSIER{"voix"};

// The only texts that are ever said: the four instructions, by pairs of the
// two sides of one question.
inline constexpr std::array<std::string_view, 4> CLES_VOIX{
    "consigne_gauche", "consigne_droite", "consigne_gauche_image", "consigne_droite_image"};

struct DossiersVoix {
  std::filesystem::path enseignant;               // ~/.config/kavrel/voix
  std::optional<std::filesystem::path> livrees;   // voix/ beside the program, when found
  std::vector<std::filesystem::path> partagees;   // <system config folder>/kavrel/voix, in order
};

// The teacher's and the room's folders for these paths, and the shipped
// folder found by the resource lookup, now.
DossiersVoix dossiers_voix(const CheminsUtilisateur& c);

// The same with the shipped folder given.
DossiersVoix dossiers_voix(const CheminsUtilisateur& c,
                           std::optional<std::filesystem::path> livrees);

// The language the voice speaks for texts shown in `lang`: the texts' own,
// French for a code the texts do not know (they show French then).
std::string_view langue_parlee(std::string_view lang);

// The file that says `cle` for texts in `lang`. Sources are tried in order:
// the teacher's recordings, each room folder, the shipped voice; a source
// counts only when it holds a usable recording of both sides of the pair, so
// that a change of voice never tells which side is asked. Within a source,
// <key>.ogg then <key>.wav (the shipped voice: .wav only), extensions in any
// case. A key outside the four gives nothing, and so does a language with no
// source. Files are looked up by name only; a folder is never listed.
std::optional<std::filesystem::path> fichier_voix(std::string_view lang, std::string_view cle,
                                                  const DossiersVoix& dossiers);

// Whether some instruction can be said for texts in `lang`.
bool voix_disponible(std::string_view lang, const DossiersVoix& dossiers);

// The instruction voice: one instruction is said at a time.
class VoixConsignes {
public:
  explicit VoixConsignes(Parole::Horloge horloge = g_get_monotonic_time)
      : parole_(std::move(horloge)) {}

  // Stops the instruction still being said and starts the sound script on
  // the file for this one, or stays silent when there is none. A repeat asked
  // for just after the last start is let be. Returns at once.
  void dit(std::string_view lang, std::string_view cle, const DossiersVoix& dossiers,
           const std::filesystem::path& script, bool repetition = false);

  // Texts now in `lang`: an instruction said in another language stops.
  void suit_langue(std::string_view lang);

  void tait() { parole_.tait(); }
  Parole& parole() { return parole_; }

private:
  Parole parole_;
  std::string langue_;  // the language of the instruction said last
};

// The program's instruction voice, shared by its windows.
VoixConsignes& voix_consignes();

}  // namespace pimola
