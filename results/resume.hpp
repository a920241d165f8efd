// What a teacher reads of a history: how many series, how well, how fast,
// on which side and face the mistakes fall, and how the time grows with the
// angle a hand is turned by.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "results/serie_enregistree.hpp"

namespace pimola {

struct Taux {
  int justes = 0;
  int total = 0;
  // The share of right answers, 0 to 1; nothing when there was no answer.
  std::optional<double> part() const;
};

// The mean time of the right answers to pictures turned by about `angle`.
struct TempsAngle {
  int angle = 0;           // 0, 45, ..., 315, clockwise
  double temps_moyen_ms = 0;
  int reponses = 0;
};

struct Resume {
  int series = 0;
  std::optional<double> score_moyen;
  std::optional<double> temps_moyen_ms;   // of every answer
  Taux gauche, droite;                    // by the side asked
  Taux paume, dos;                        // by the face asked, hands mode
  std::vector<TempsAngle> par_angle;      // in angle order; empty when no picture was turned
};

// The series of one pupil, or of everybody (nothing), in their order.
std::vector<SerieEnregistree> series_de(const std::vector<SerieEnregistree>& series,
                                        const std::optional<std::string>& eleve);

// The pupils' names that occur, sorted, each once.
std::vector<std::string> eleves_presents(const std::vector<SerieEnregistree>& series);

// The mean response time of one series' ten answers.
double temps_moyen_ms(const SerieEnregistree& serie);

// The nearest of 0, 45, ..., 315 to an angle in degrees, any sign: eight
// sectors hold the quarter turns exactly and any angle near its neighbour.
int secteur_angle(int angle);

Resume resume(const std::vector<SerieEnregistree>& series);

}  // namespace pimola
