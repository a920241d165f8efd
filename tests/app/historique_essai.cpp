/*
 * Builds a practice history in memory, the same on each call because its random generator starts
 * from a constant seed. The day, level and odds of a series are computed from its rank and the
 * pupil's speed, then its exercises are drawn at random. The three pupils share one generator, so
 * adding, removing or reordering a draw changes the ones that follow.
 */
#include "tests/app/historique_essai.hpp"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace pimola::essai {

namespace {

// Day 0 is 1 November and day 30 is 1 December, so day 33, Tom's last, gives 2026-12-04; minutes
// count from 09:00.
std::string horodatage(int jour, int minute) {
  char texte[64];
  std::snprintf(texte, sizeof texte, "2026-%02d-%02dT%02d:%02d:00+01:00", jour < 30 ? 11 : 12,
                jour < 30 ? jour + 1 : jour - 29, 9 + minute / 60, minute % 60);
  return texte;
}


// Series k of a pupil who learns at `vitesse`: the level goes up every few
// series, the chance of a right answer and the speed with practice.
SerieEnregistree serie(GRand* hasard, const char* eleve, int k, double vitesse) {
  SerieEnregistree s;
  const int jour = 2 + k * 2 + (eleve[0] == 'T' ? 1 : 0);
  s.debut = horodatage(jour, 10 + (eleve[0] - 'A') % 40);
  s.fin = horodatage(jour, 11 + (eleve[0] - 'A') % 40);
  s.eleve = eleve;
  s.mode = k % 7 == 6 ? ModeSerie::objets : ModeSerie::mains;
  s.niveau = std::min(6, 1 + static_cast<int>(k * vitesse / 3));
  const double reussite = std::min(0.97, 0.55 + 0.03 * k * vitesse);
  for (int i = 0; i < EXERCICES_PAR_SERIE; ++i) {
    ExerciceEnregistre& e = s.exercices[static_cast<std::size_t>(i)];
    e.cible = g_rand_boolean(hasard) ? Cote::gauche : Cote::droite;
    if (s.mode == ModeSerie::mains) {
      e.nature = g_rand_boolean(hasard) ? Nature::paume : Nature::dos;
      // The upper bound is excluded: level 5 draws 0, 90, 180 or 270, and levels 2 and 4 stay
      // within 20 degrees either way.
      e.angle = s.niveau == 5 ? 90 * g_rand_int_range(hasard, 0, 4)
                : s.niveau == 6 ? g_rand_int_range(hasard, 0, 360)
                : (s.niveau == 2 || s.niveau == 4) ? g_rand_int_range(hasard, -20, 21) : 0;
    }
    // Half the angle goes into the sine, so 90 degrees gives about 0.71, 180 gives 1, and 270
    // weighs as much as 90.
    const double tour = e.angle ? std::abs(std::sin(*e.angle * G_PI / 360)) : 0;
    e.juste = g_rand_double(hasard) < reussite - 0.15 * tour - (e.nature == Nature::dos ? 0.05 : 0);
    e.temps_ms = static_cast<std::int64_t>((2600 - 60 * k * vitesse) * (1 + 0.6 * tour) +
                                           g_rand_int_range(hasard, 0, 500));
    s.score += e.juste ? 1 : 0;
  }
  return s;
}

}  // namespace


std::vector<SerieEnregistree> historique_realiste() {
  GRand* hasard = g_rand_new_with_seed(25);
  std::vector<SerieEnregistree> historique;
  for (int k = 0; k < 16; ++k) {
    historique.push_back(serie(hasard, "Léa", k, 1.0));
    historique.push_back(serie(hasard, "Tom", k, 0.7));
    if (k % 2 == 0) historique.push_back(serie(hasard, "Inès", k / 2, 1.3));
  }
  g_rand_free(hasard);
  // Zero-padded fields and one shared offset make text order the same as time order.
  std::stable_sort(historique.begin(), historique.end(),
                   [](const SerieEnregistree& a, const SerieEnregistree& b) { return a.debut < b.debut; });
  return historique;
}

}  // namespace pimola::essai
