/*
 * Makes the record of a finished series and writes it as a line of JSON, with the timestamps and
 * fixed words it needs. The score is counted from the answers when the record is made, and the
 * writer copies it without counting again. The timestamp check accepts the form that the clock
 * function produces, and the line reader relies on it for both dates.
 */
#include "results/serie_enregistree.hpp"

#include <glib.h>

#include <nlohmann/json.hpp>

#include "common/glib_ptr.hpp"

namespace pimola {

namespace {

struct DateTimeUnref {
  void operator()(GDateTime* d) const noexcept {
    if (d) g_date_time_unref(d);
  }
};
using DateTimePtr = std::unique_ptr<GDateTime, DateTimeUnref>;

// "2026-12-15T09:31:07+01:00": the places of the digits and of the signs.
constexpr std::string_view MODELE = "0000-00-00T00:00:00+00:00";


bool suit_le_modele(std::string_view texte) {
  if (texte.size() != MODELE.size()) return false;
  for (std::size_t i = 0; i < texte.size(); ++i) {
    const bool chiffre = texte[i] >= '0' && texte[i] <= '9';
    // Position 19 holds the sign of the offset, the one place where two characters are allowed;
    // elsewhere the model asks for a digit or its own character.
    if (MODELE[i] == '0' ? !chiffre : (i == 19 ? texte[i] != '+' && texte[i] != '-' : texte[i] != MODELE[i]))
      return false;
  }
  return true;
}


nlohmann::ordered_json exercice_json(const ExerciceEnregistre& e, ModeSerie mode) {
  nlohmann::ordered_json objet;
  objet["cible"] = mot(e.cible);
  objet["juste"] = e.juste;
  objet["temps_ms"] = e.temps_ms;
  const bool mains = mode == ModeSerie::mains;
  // The face is written only in hands mode and when it matters; otherwise the member stays present
  // as null, because the reader requires all five.
  const bool face = mains && e.nature && *e.nature != Nature::indifferent;
  objet["nature"] = face ? nlohmann::ordered_json(mot(*e.nature)) : nlohmann::ordered_json(nullptr);
  // In hands mode a missing angle becomes 0, since the reader refuses a null there.
  objet["angle"] = mains ? nlohmann::ordered_json(e.angle.value_or(0)) : nlohmann::ordered_json(nullptr);
  return objet;
}

}  // namespace


SerieEnregistree nouvelle_serie(std::string debut, std::string fin, std::optional<std::string> eleve,
                                ModeSerie mode, int niveau,
                                const std::array<ExerciceEnregistre, EXERCICES_PAR_SERIE>& exercices) {
  // The score starts at 0 and is counted below, so a caller cannot pass one that disagrees with
  // the answers.
  SerieEnregistree serie{std::move(debut), std::move(fin), std::move(eleve), mode, niveau, 0, exercices};
  for (const ExerciceEnregistre& e : exercices) serie.score += e.juste ? 1 : 0;
  return serie;
}


std::string_view mot(ModeSerie mode) { return mode == ModeSerie::mains ? "mains" : "objets"; }


std::string horodatage_maintenant() {
  const DateTimePtr maintenant(g_date_time_new_now_local());
  const GCharPtr texte(g_date_time_format(maintenant.get(), "%Y-%m-%dT%H:%M:%S%:z"));
  // A failed formatting gives an empty text, which est_horodatage refuses.
  return texte ? texte.get() : "";
}


// Checked by hand rather than through GDateTime: every line of the file has
// two, and this keeps them out of the time it takes to open a long history.
bool est_horodatage(std::string_view texte) {
  // This comes first because the lambda below reads fixed positions without checking the length or
  // that they hold digits.
  if (!suit_le_modele(texte)) return false;
  const auto nombre = [&](std::size_t debut, std::size_t n) {
    int valeur = 0;
    for (std::size_t i = debut; i < debut + n; ++i) valeur = valeur * 10 + (texte[i] - '0');
    return valeur;
  };
  const int annee = nombre(0, 4), mois = nombre(5, 2), jour = nombre(8, 2);
  // The year and month are checked before GLib is asked for the length of the month, as it expects
  // valid ones.
  if (annee < 1 || mois < 1 || mois > 12 || jour < 1) return false;
  const auto jours = g_date_get_days_in_month(static_cast<GDateMonth>(mois), static_cast<GDateYear>(annee));
  // The real length of the month decides: 2026-02-29 is refused and 2028-02-29 accepted. A leap
  // second, :60, is refused, and the offset's hours stop at 14 for either sign.
  return jour <= jours && nombre(11, 2) < 24 && nombre(14, 2) < 60 && nombre(17, 2) < 60 &&
         nombre(20, 2) <= 14 && nombre(23, 2) < 60;
}


std::string ligne_json(const SerieEnregistree& serie) {
  // The ordered type keeps members in the order they are assigned, where the plain json type would
  // sort them by name.
  nlohmann::ordered_json objet;
  objet["debut"] = serie.debut;
  objet["fin"] = serie.fin;
  objet["eleve"] = serie.eleve ? nlohmann::ordered_json(*serie.eleve) : nlohmann::ordered_json(nullptr);
  objet["mode"] = mot(serie.mode);
  objet["niveau"] = serie.niveau;
  objet["score"] = serie.score;
  objet["exercices"] = nlohmann::ordered_json::array();
  for (const ExerciceEnregistre& e : serie.exercices) objet["exercices"].push_back(exercice_json(e, serie.mode));
  // A name that is not UTF-8 is written with replacement characters rather
  // than not at all.
  return objet.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace pimola
