/*
 * Draws the target side and the objects of an exercise, and picks the text key for the header and
 * instruction lines. The caller owns the target memory (precedente, repetitions) and passes it
 * back at each draw, so runs are counted across exercises. The text functions keep no state and
 * return keys with their values, not translated text.
 */
#include "app/serie.hpp"

#include <algorithm>

namespace pimola {

Cote tire_cible(std::optional<Cote>& precedente, int& repetitions, Hasard& hasard) {
  Cote cible;
  // After gauche three times, repetitions is 3: droite is forced, hasard is not consulted, and the
  // count restarts at 1.
  if (repetitions >= MAX_REPETITIONS_CONSIGNE && precedente)
    cible = autre_cote(*precedente);
  else
    cible = hasard.pile_ou_face() ? Cote::droite : Cote::gauche;
  // Compares with the old precedente, so it must come before the assignment below; an empty
  // precedente gives 1.
  repetitions = (precedente == cible) ? repetitions + 1 : 1;
  precedente = cible;
  return cible;
}


namespace {

// The category is drawn before the name, so both categories are equally likely whatever their
// lengths. Neither list may be empty: the drawn index is used unchecked.
ObjetTire tire_objet(const std::vector<std::string_view>& noms_formes,
                     const std::vector<std::string_view>& noms_images, Hasard& hasard) {
  const bool formes = hasard.indice(2) == 0;
  const auto& noms = formes ? noms_formes : noms_images;
  ObjetTire objet;
  objet.categorie = std::string(formes ? CATEGORIE_FORMES : CATEGORIE_IMAGES);
  objet.nom = std::string(noms[hasard.indice(noms.size())]);
  return objet;
}

}  // namespace


PlanObjets tire_plan_objets(const std::vector<std::string_view>& noms_formes,
                            const std::vector<std::string_view>& noms_images,
                            std::optional<Cote>& precedente, int& repetitions,
                            Hasard& hasard) {
  PlanObjets plan;
  plan.left = tire_objet(noms_formes, noms_images, hasard);
  plan.right = tire_objet(noms_formes, noms_images, hasard);
  plan.left.y = hasard.entier(0, Y_OBJET_MAX);
  plan.right.y = hasard.entier(0, Y_OBJET_MAX);
  plan.cible = tire_cible(precedente, repetitions, hasard);
  return plan;
}


std::string cle_instruction(Cote cible, bool objets) {
  std::string cle = "consigne_" + std::string(mot(cible));
  if (objets) cle += "_image";
  return cle;
}


TexteAffiche texte_score(int exercice_n, int score) {
  return {"exercice_score", std::min(exercice_n, NB_EXERCICES), score};
}


TexteAffiche texte_entete(int exercice_n, int score) {
  // With ten exercises, 10 still shows the score and 11 the end title.
  if (exercice_n > NB_EXERCICES) return {"fin_titre", std::nullopt, std::nullopt};
  return texte_score(exercice_n, score);
}


TexteAffiche texte_consigne(AffichageConsigne affichage, Cote cible, bool objets, int score) {
  switch (affichage) {
    case AffichageConsigne::bravo: return {"bravo", std::nullopt, std::nullopt};
    case AffichageConsigne::erreur: return {"erreur", std::nullopt, std::nullopt};
    case AffichageConsigne::aucune_image: return {"aucune_image", std::nullopt, std::nullopt};
    case AffichageConsigne::fin_score: return {"fin_score", std::nullopt, score};
    case AffichageConsigne::instruction: break;
  }
  return {cle_instruction(cible, objets), std::nullopt, std::nullopt};
}

}  // namespace pimola
