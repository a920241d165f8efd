// The game's words as types: the side of a hand or of the screen, the slot a
// button stands in, the face a hand picture shows. A word is attached only
// where a text key or a file name needs one.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace pimola {

// A side: of a hand (left hand, right hand) or of the screen.
enum class Cote { gauche, droite };

// Where a picture button stands: on the left or on the right of the window.
// In hands mode a slot may show either side.
enum class Slot { left, right };

// The face of a hand a picture shows; `indifferent` when its name states none.
enum class Nature { paume, dos, indifferent };

inline constexpr std::array<Cote, 2> COTES{Cote::gauche, Cote::droite};
inline constexpr std::array<Slot, 2> SLOTS{Slot::left, Slot::right};

inline constexpr Cote autre_cote(Cote cote) {
  return cote == Cote::gauche ? Cote::droite : Cote::gauche;
}

// "gauche" or "droite", as in the text keys and the picture file names.
inline constexpr std::string_view mot(Cote cote) {
  return cote == Cote::gauche ? "gauche" : "droite";
}

// "paume", "dos" or "indifferent", as in the picture file names.
inline constexpr std::string_view mot(Nature nature) {
  switch (nature) {
    case Nature::paume: return "paume";
    case Nature::dos: return "dos";
    case Nature::indifferent: break;
  }
  return "indifferent";
}

// The side or the face a whole word names; nothing for any other word (the
// results file stores sides and faces by their words).
inline constexpr std::optional<Cote> cote_du_mot(std::string_view texte) {
  for (Cote cote : COTES)
    if (mot(cote) == texte) return cote;
  return std::nullopt;
}

inline constexpr std::optional<Nature> nature_du_mot(std::string_view texte) {
  for (Nature nature : {Nature::paume, Nature::dos, Nature::indifferent})
    if (mot(nature) == texte) return nature;
  return std::nullopt;
}

}  // namespace pimola
