#include "app/serie_regles.hpp"

#include <utility>

namespace pimola {

Serie::Serie(Hasard& hasard, std::vector<std::string_view> noms_formes,
             std::vector<std::string_view> noms_images)
    : hasard_(&hasard), noms_formes_(std::move(noms_formes)), noms_images_(std::move(noms_images)) {}


void Serie::nouvelle(const ReglagesSerie& reglages, const Bibliotheque& images) {
  exercice_n_ = 0;
  score_ = 0;
  cible_precedente_.reset();
  cible_repetitions_ = 0;
  // The end screen answers no advance: leave it before the first one.
  affichage_ = AffichageConsigne::instruction;
  avance(reglages, images);
}


std::optional<Son> Serie::avance(const ReglagesSerie& reglages, const Bibliotheque& images) {
  if (etat() == EtatSerie::fin) return std::nullopt;
  exercice_n_ += 1;
  if (exercice_n_ > NB_EXERCICES) {
    fin();
    if (score_ == NB_EXERCICES) return Son::succes;
    return std::nullopt;
  }
  objets_ = reglages.objets;
  if (objets_)
    exercice_objets();
  else
    exercice_mains(reglages, images);
  return std::nullopt;
}


// The slot map and the last plans stay as they were: only the end state makes
// the series unanswerable.
void Serie::fin() { affichage_ = AffichageConsigne::fin_score; }


void Serie::exercice_mains(const ReglagesSerie& reglages, const Bibliotheque& images) {
  plan_mains_ = tire_plan_mains(images, reglages.niveau, reglages.position_aleatoire,
                                cible_precedente_, cible_repetitions_, *hasard_);
  if (!plan_mains_) {
    // No pictures for a side: no target is drawn and nothing is asked until a
    // new series starts.
    cote_slot_ = CoteSlot{};
    affichage_ = AffichageConsigne::aucune_image;
    return;
  }
  cible_ = plan_mains_->cible;
  cote_slot_ = plan_mains_->cote_slot;
  affichage_ = AffichageConsigne::instruction;
}


void Serie::exercice_objets() {
  plan_objets_ = tire_plan_objets(noms_formes_, noms_images_, cible_precedente_,
                                  cible_repetitions_, *hasard_);
  cible_ = plan_objets_->cible;
  // Objects are asked for by where they stand on the screen.
  cote_slot_ = CoteSlot{Cote::gauche, Cote::droite};
  affichage_ = AffichageConsigne::instruction;
}


std::optional<PlanMains> Serie::prevoit_avance(const ReglagesSerie& reglages,
                                              const Bibliotheque& images) const {
  return prevoit(false, reglages, images);
}


std::optional<PlanMains> Serie::prevoit_nouvelle(const ReglagesSerie& reglages,
                                                const Bibliotheque& images) const {
  return prevoit(true, reglages, images);
}


// The copy draws exactly what the series will draw, as long as nothing else
// draws on the source in between.
std::optional<PlanMains> Serie::prevoit(bool nouvelle_serie, const ReglagesSerie& reglages,
                                        const Bibliotheque& images) const {
  Hasard source = *hasard_;
  Serie copie(*this);
  copie.hasard_ = &source;
  if (nouvelle_serie)
    copie.nouvelle(reglages, images);
  else
    copie.avance(reglages, images);
  if (copie.etat() != EtatSerie::question || copie.objets()) return std::nullopt;
  return copie.plan_mains_;
}


std::optional<Reponse> Serie::repond(Slot slot) {
  if (etat() != EtatSerie::question) return std::nullopt;
  const auto cote = cote_slot_.cote(slot);
  if (!cote) return std::nullopt;
  Reponse reponse;
  reponse.juste = cote == cible_;
  reponse.son = reponse.juste ? Son::succes : Son::echec;
  if (reponse.juste) score_ += 1;
  affichage_ = reponse.juste ? AffichageConsigne::bravo : AffichageConsigne::erreur;
  return reponse;
}


EtatSerie Serie::etat() const {
  switch (affichage_) {
    case AffichageConsigne::bravo:
    case AffichageConsigne::erreur: return EtatSerie::repondu;
    case AffichageConsigne::aucune_image: return EtatSerie::aucune_image;
    case AffichageConsigne::fin_score: return EtatSerie::fin;
    case AffichageConsigne::instruction: break;
  }
  return EtatSerie::question;
}


TexteAffiche Serie::texte_entete() const { return pimola::texte_entete(exercice_n_, score_); }


TexteAffiche Serie::texte_consigne() const {
  // Before the first target only the no-pictures text can show, which names no side.
  return pimola::texte_consigne(affichage_, cible_.value_or(Cote::gauche), objets_, score_);
}

}  // namespace pimola
