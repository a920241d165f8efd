/*
 * Fills whole records from fixed values, with no clock or random source, so that two calls with
 * the same arguments give equal records and tests can compare them with literal text.
 */
#include "tests/results/exemples.hpp"

namespace pimola::essai {

SerieEnregistree serie_mains(int justes, std::string debut) {
  SerieEnregistree s;
  s.debut = std::move(debut);
  s.fin = "2026-12-15T09:32:01+01:00";
  s.eleve = "Léa";
  s.mode = ModeSerie::mains;
  s.niveau = 5;
  // Agrees with the flags set below only while `justes` lies between 0 and 10.
  s.score = justes;
  for (int i = 0; i < EXERCICES_PAR_SERIE; ++i) {
    ExerciceEnregistre& e = s.exercices[static_cast<std::size_t>(i)];
    e.cible = i % 2 == 0 ? Cote::gauche : Cote::droite;
    e.juste = i < justes;
    e.temps_ms = 1000 + 100 * i;
    e.nature = i < 5 ? Nature::paume : Nature::dos;
    // The remainder keeps the angle under a full turn, which the reader refuses: for i = 9, 810
    // becomes 90.
    e.angle = (90 * i) % 360;
  }
  return s;
}


SerieEnregistree serie_objets() {
  SerieEnregistree s;
  s.debut = "2026-12-14T14:00:00+01:00";
  s.fin = "2026-12-14T14:00:30+01:00";
  s.mode = ModeSerie::objets;
  s.niveau = 1;
  s.score = 10;
  for (int i = 0; i < EXERCICES_PAR_SERIE; ++i) {
    ExerciceEnregistre& e = s.exercices[static_cast<std::size_t>(i)];
    e.cible = i % 3 == 0 ? Cote::droite : Cote::gauche;
    e.juste = true;
    e.temps_ms = 800;
  }
  return s;
}

}  // namespace pimola::essai
