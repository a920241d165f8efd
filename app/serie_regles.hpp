// A series of ten exercises as rules alone, with no widget: the score, the
// exercise number, the target and its memory, the slot map and the plan of
// the exercise on show; what an answer does, when the series ends, which text
// each line shows and which sounds are asked for. The window shows what it
// says and hands it the clicks, keys and the timer's advance.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/plan_mains.hpp"
#include "app/serie.hpp"
#include "common/hasard.hpp"
#include "hands/bibliotheque.hpp"

namespace pimola {

// What a series reads of the settings at every exercise set-up, so that a
// changed setting applies from the next exercise.
struct ReglagesSerie {
  bool objets = false;  // objects mode; hands mode otherwise
  int niveau = 1;       // 1 to 6, hands mode only
  bool position_aleatoire = true;
};

// The moments of a series: an exercise asking, answered (an advance is due),
// the no-pictures state of hands mode, the end screen.
enum class EtatSerie { question, repondu, aucune_image, fin };

// The bank a sound is asked of.
enum class Son { succes, echec };

struct Reponse {
  bool juste = false;
  Son son = Son::echec;
};

class Serie {
public:
  // The random source and the objects' names belong to the caller and
  // outlive the series; every draw is made on that source, in the game's order.
  Serie(Hasard& hasard, std::vector<std::string_view> noms_formes,
        std::vector<std::string_view> noms_images);

  // Exercise 0, score 0 and a fresh target memory, then the first advance.
  void nouvelle(const ReglagesSerie& reglages, const Bibliotheque& images);

  // The advance: counts the next exercise and sets it up, or ends the series
  // after the tenth. Gives the sound the end asks for: a second success sound
  // after ten right answers. On the end screen it does nothing.
  std::optional<Son> avance(const ReglagesSerie& reglages, const Bibliotheque& images);

  // The answer given in a slot. Nothing, and no change, when the exercise is
  // not asking or the slot shows no side.
  std::optional<Reponse> repond(Slot slot);

  EtatSerie etat() const;
  int exercice_n() const { return exercice_n_; }
  int score() const { return score_; }
  // The target of the exercise on show; nothing before the first one drawn.
  const std::optional<Cote>& cible() const { return cible_; }
  // The side each slot shows; both nothing in the no-pictures state.
  const CoteSlot& cote_slot() const { return cote_slot_; }
  // The mode of the exercise on show, as read at its set-up.
  bool objets() const { return objets_; }
  const std::optional<PlanMains>& plan_mains() const { return plan_mains_; }
  const std::optional<PlanObjets>& plan_objets() const { return plan_objets_; }

  // The hands that the next advance, or a new series, would show, foreseen on
  // copies of the series and of its random source so that their pictures can
  // be prepared ahead. The series and its source are left as they were.
  // Nothing when that would show objects, no pictures or the end screen.
  std::optional<PlanMains> prevoit_avance(const ReglagesSerie& reglages,
                                          const Bibliotheque& images) const;
  std::optional<PlanMains> prevoit_nouvelle(const ReglagesSerie& reglages,
                                            const Bibliotheque& images) const;

  // What the instruction line shows, and the texts of both lines.
  AffichageConsigne affichage_consigne() const { return affichage_; }
  TexteAffiche texte_entete() const;
  TexteAffiche texte_consigne() const;

private:
  void fin();
  void exercice_mains(const ReglagesSerie& reglages, const Bibliotheque& images);
  void exercice_objets();
  std::optional<PlanMains> prevoit(bool nouvelle_serie, const ReglagesSerie& reglages,
                                   const Bibliotheque& images) const;

  Hasard* hasard_;  // never null: a pointer, so that a copy can draw on another
  std::vector<std::string_view> noms_formes_;
  std::vector<std::string_view> noms_images_;

  int exercice_n_ = 0;
  int score_ = 0;
  std::optional<Cote> cible_;
  std::optional<Cote> cible_precedente_;
  int cible_repetitions_ = 0;
  CoteSlot cote_slot_;
  bool objets_ = false;
  AffichageConsigne affichage_ = AffichageConsigne::instruction;
  std::optional<PlanMains> plan_mains_;
  std::optional<PlanObjets> plan_objets_;
};

}  // namespace pimola
