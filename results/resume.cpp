/*
 * Reduces a history to the figures shown for it. One pass over the series adds up scores and
 * times, and hands each exercise to a helper that updates the rates by side and face and the sums
 * by angle sector. The means are worked out at the end, and are left unset when there is no
 * series. Choosing one pupil's series is a separate step, done on the list before it is summed up.
 */
#include "results/resume.hpp"

#include <algorithm>
#include <array>
#include <numeric>

namespace pimola {

namespace {

constexpr int SECTEURS = 8;
constexpr int LARGEUR_SECTEUR = 360 / SECTEURS;

struct Somme {
  double total = 0;
  int nombre = 0;
};


void compte(Taux& taux, bool juste) {
  taux.total += 1;
  taux.justes += juste ? 1 : 0;
}


void compte_exercice(Resume& r, std::array<Somme, SECTEURS>& angles, bool& tourne,
                     const ExerciceEnregistre& e) {
  compte(e.cible == Cote::gauche ? r.gauche : r.droite, e.juste);
  if (e.nature == Nature::paume) compte(r.paume, e.juste);
  if (e.nature == Nature::dos) compte(r.dos, e.juste);
  if (!e.angle) return;
  // Set before wrong answers are left out, so a turned picture counts as turned even when it was
  // missed.
  tourne = tourne || *e.angle != 0;
  if (!e.juste) return;
  // The sector comes back in degrees, a multiple of 45 from 0 to 315, so the index runs from 0 to
  // 7.
  Somme& s = angles[static_cast<std::size_t>(secteur_angle(*e.angle) / LARGEUR_SECTEUR)];
  s.total += static_cast<double>(e.temps_ms);
  s.nombre += 1;
}


std::vector<TempsAngle> temps_par_angle(const std::array<Somme, SECTEURS>& angles) {
  std::vector<TempsAngle> par_angle;
  for (int i = 0; i < SECTEURS; ++i) {
    const Somme& s = angles[static_cast<std::size_t>(i)];
    // Sectors without a right answer are left out, which also avoids dividing by zero.
    if (s.nombre > 0) par_angle.push_back({i * LARGEUR_SECTEUR, s.total / s.nombre, s.nombre});
  }
  return par_angle;
}

}  // namespace


std::optional<double> Taux::part() const {
  if (total == 0) return std::nullopt;
  return static_cast<double>(justes) / total;
}


std::vector<SerieEnregistree> series_de(const std::vector<SerieEnregistree>& series,
                                        const std::optional<std::string>& eleve) {
  if (!eleve) return series;
  std::vector<SerieEnregistree> choisies;
  std::copy_if(series.begin(), series.end(), std::back_inserter(choisies),
               [&](const SerieEnregistree& s) { return s.eleve == eleve; });
  return choisies;
}


std::vector<std::string> eleves_presents(const std::vector<SerieEnregistree>& series) {
  std::vector<std::string> noms;
  for (const SerieEnregistree& s : series)
    if (s.eleve) noms.push_back(*s.eleve);
  std::sort(noms.begin(), noms.end());
  // unique drops only neighbouring duplicates, hence the sort before it.
  noms.erase(std::unique(noms.begin(), noms.end()), noms.end());
  return noms;
}


double temps_moyen_ms(const SerieEnregistree& serie) {
  const double total = std::accumulate(serie.exercices.begin(), serie.exercices.end(), 0.0,
                                       [](double t, const ExerciceEnregistre& e) { return t + static_cast<double>(e.temps_ms); });
  return total / EXERCICES_PAR_SERIE;
}


int secteur_angle(int angle) {
  // The remainder of a negative angle is negative in C++, so a turn is added: -50 becomes 310.
  const int normal = ((angle % 360) + 360) % 360;
  // Adding half a sector (22) rounds to the nearest: 310 gives 332 / 45 = 7, so 315. The modulo
  // brings the top back to zero: 350 gives 372 / 45 = 8, then 0.
  return (normal + LARGEUR_SECTEUR / 2) / LARGEUR_SECTEUR % SECTEURS * LARGEUR_SECTEUR;
}


Resume resume(const std::vector<SerieEnregistree>& series) {
  Resume r;
  std::array<Somme, SECTEURS> angles{};
  bool tourne = false;
  double scores = 0, temps = 0;
  for (const SerieEnregistree& s : series) {
    scores += s.score;
    temps += temps_moyen_ms(s);
    for (const ExerciceEnregistre& e : s.exercices) compte_exercice(r, angles, tourne, e);
  }
  r.series = static_cast<int>(series.size());
  // Every series has ten answers, so the mean of the series' means is also the mean over all
  // answers.
  if (r.series > 0) r.score_moyen = scores / r.series, r.temps_moyen_ms = temps / r.series;
  if (tourne) r.par_angle = temps_par_angle(angles);
  return r;
}

}  // namespace pimola
