// The rules of a series that need no widget: the game's constants, the target
// memory and its draw, the draws of an objects exercise, and which text each
// line of the window shows in each state of a series.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/domaine.hpp"
#include "common/hasard.hpp"

namespace pimola {

inline constexpr int NB_EXERCICES = 10;
inline constexpr unsigned DELAI_ENCHAINEMENT_MS = 1200;
inline constexpr int MAX_REPETITIONS_CONSIGNE = 3;
inline constexpr double ANGLE_MAX = 35.0;
inline constexpr double PROBABILITE_INCLINAISON = 0.7;
// An object's height in the objects area is drawn from 0 to this; the window
// makes the area tall enough for an object at the lowest.
inline constexpr int Y_OBJET_MAX = 280;

inline constexpr std::string_view CATEGORIE_FORMES{"formes"};
inline constexpr std::string_view CATEGORIE_IMAGES{"images"};

// Which side each slot shows; nothing before the first exercise and in the
// no-pictures state.
struct CoteSlot {
  std::optional<Cote> left;
  std::optional<Cote> right;

  std::optional<Cote> cote(Slot slot) const { return slot == Slot::left ? left : right; }
  bool operator==(const CoteSlot&) const = default;
};

// Draws the next target and updates the target memory: after three of one
// side in a row the other side comes without a draw.
Cote tire_cible(std::optional<Cote>& precedente, int& repetitions, Hasard& hasard);

struct ObjetTire {
  std::string categorie;  // "formes" or "images"
  std::string nom;
  int y = 0;  // height in the objects area, 0 to 280
};

struct PlanObjets {
  ObjetTire left;
  ObjetTire right;
  Cote cible = Cote::gauche;
};

// The draws of an objects exercise in the game's fixed order: left category and
// name, right category and name, left height, right height, then the target.
PlanObjets tire_plan_objets(const std::vector<std::string_view>& noms_formes,
                            const std::vector<std::string_view>& noms_images,
                            std::optional<Cote>& precedente, int& repetitions,
                            Hasard& hasard);

// What the instruction line shows, so that a change of language can say it
// again in the new language.
enum class AffichageConsigne { instruction, bravo, erreur, aucune_image, fin_score };

// A text key with the values of its placeholders.
struct TexteAffiche {
  std::string cle;
  std::optional<long long> n;
  std::optional<long long> s;
  bool operator==(const TexteAffiche&) const = default;
};

// "consigne_" and the side, with "_image" in objects mode.
std::string cle_instruction(Cote cible, bool objets);

// The header line during a series: the exercise number is capped at ten.
TexteAffiche texte_score(int exercice_n, int score);

// The header line in any state: the end title once the series is over.
TexteAffiche texte_entete(int exercice_n, int score);

// The instruction line for what it shows.
TexteAffiche texte_consigne(AffichageConsigne affichage, Cote cible, bool objets, int score);

}  // namespace pimola
