/*
 * Assembles everything the first window will take over: settings, picture list, random source and
 * two pictures already being prepared. The order matters, since the settings choose the folder to
 * scan, and both settings and pictures feed the forecast of the first exercise.
 */
#include "app/debut.hpp"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "drawings/objets.hpp"
#include "hands/preparation.hpp"
#include "hands/images_defaut.hpp"

namespace pimola {

ReglagesSerie reglages_serie(const Reglages& config) {
  return {mode_objets(config), niveau(config), position_aleatoire(config)};
}


std::unique_ptr<Debut> commence_debut(const CheminsUtilisateur& chemins, int echelle,
                                      std::optional<std::uint64_t> graine,
                                      Preparation preparation) {
  auto debut = std::make_unique<Debut>();
  debut->prechargement = Prechargement(std::move(preparation));
  if (graine) debut->hasard = Hasard(*graine);
  debut->config = charge_config(chemins);
  // A school's pictures folder is used as it is: no copy of the defaults.
  if (!dossier_images_du_systeme(debut->config, chemins)) installe_images_defaut(chemins);
  debut->images = scan_images(dossier_images(debut->config, chemins));
  const Serie serie(debut->hasard, noms_du_registre(FORME_DRAWERS), noms_du_registre(IMAGE_DRAWERS));
  // Without a plan nothing is launched, and the rest of the Debut is still returned.
  if (const auto plan = serie.prevoit_nouvelle(reglages_serie(debut->config), debut->images)) {
    debut->prechargement.lance({plan->left.image, plan->left.angle, echelle});
    debut->prechargement.lance({plan->right.image, plan->right.angle, echelle});
  }
  return debut;
}


int echelle_probable() {
  const char* valeur = std::getenv("GDK_SCALE");
  const int echelle = valeur ? std::atoi(valeur) : 1;
  // atoi gives 0 for text that is no number, which the clamp raises to 1.
  return std::clamp(echelle, 1, ECHELLE_MAX);
}

}  // namespace pimola
