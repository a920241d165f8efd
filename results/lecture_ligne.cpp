// Reading one line of the results file straight into a record, as the JSON
// parser meets each value: no tree is built, a value nested deeper than a
// record's exercises stops the reading at once, and so does any member out
// of place. Ten thousand lines are read in a few tens of milliseconds.
#include <nlohmann/json.hpp>

#include <bitset>

#include "results/serie_enregistree.hpp"

namespace pimola {

namespace {

using json = nlohmann::json;

// The place of a name in these two lists is its case number in the switches below and its bit in
// the set of members seen, so the lists and the switches must change together. The last one here,
// "exercices", is tested by its number, 6.
constexpr std::array<std::string_view, 7> MEMBRES_SERIE = {"debut", "fin", "eleve", "mode",
                                                           "niveau", "score", "exercices"};
constexpr std::array<std::string_view, 5> MEMBRES_EXERCICE = {"cible", "juste", "temps_ms",
                                                              "nature", "angle"};

template <std::size_t N>
int rang(const std::array<std::string_view, N>& noms, std::string_view nom) {
  for (std::size_t i = 0; i < N; ++i)
    if (noms[i] == nom) return static_cast<int>(i);
  return -1;
}


// A JSON value as the record's members take it.
struct Valeur {
  enum class Sorte { nul, booleen, entier, texte } sorte;
  bool booleen = false;
  std::int64_t entier = 0;
  // Borrowed from the parser for one callback; a text to be kept is copied into the record.
  const std::string* texte = nullptr;
};


// Fills the record as sax_parse calls back. A key sets membre_, the value after it goes to that
// member at the current depth, and false from a callback ends the parse. Reaching the end does not
// prove the record whole: lit_ligne still checks the members seen and the number of exercises.
class LecteurSerie : public nlohmann::json_sax<json> {
public:
  SerieEnregistree serie;
  std::bitset<7> vus_serie;
  int exercices_lus = 0;

  bool null() override { return valeur({Valeur::Sorte::nul}); }
  bool boolean(bool b) override { return valeur({Valeur::Sorte::booleen, b}); }
  bool number_integer(number_integer_t n) override { return valeur({Valeur::Sorte::entier, false, n}); }
  bool number_unsigned(number_unsigned_t n) override {
    // The parser sends non-negative integers here and negative ones to number_integer. Testing
    // before the cast keeps a huge value from turning negative, and this is also the upper bound
    // of temps_ms, whose own case tests only the lower one.
    if (n > static_cast<number_unsigned_t>(TEMPS_MAX_MS)) return false;
    return valeur({Valeur::Sorte::entier, false, static_cast<std::int64_t>(n)});
  }
  bool number_float(number_float_t, const string_t&) override { return false; }
  bool string(string_t& s) override { return valeur({Valeur::Sorte::texte, false, 0, &s}); }
  bool binary(binary_t&) override { return false; }
  bool key(string_t& k) override {
    // Objects open only at depths 1 and 3, so a key belongs to one list or the other; an unknown
    // name gives -1 and stops the reading.
    membre_ = profondeur_ == 1 ? rang(MEMBRES_SERIE, k) : rang(MEMBRES_EXERCICE, k);
    return membre_ >= 0;
  }
  bool start_object(std::size_t) override;
  bool end_object() override;
  bool start_array(std::size_t) override;
  bool end_array() override;
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

private:
  bool valeur(const Valeur& v);
  bool valeur_serie(const Valeur& v);
  bool valeur_exercice(const Valeur& v);

  int profondeur_ = 0;  // 1 in the record, 2 in its exercises, 3 in one exercise
  int membre_ = -1;
  std::bitset<5> vus_exercice_;
};


bool LecteurSerie::start_object(std::size_t) {
  if (profondeur_ == 0) return ++profondeur_, true;
  // Below the record itself, an object is accepted only as an element of the exercises. An
  // eleventh is refused here, which keeps exercices_lus a valid index while members are stored.
  if (profondeur_ != 2 || exercices_lus >= EXERCICES_PAR_SERIE) return false;
  vus_exercice_.reset();
  return ++profondeur_, true;
}


bool LecteurSerie::end_object() {
  if (profondeur_ == 3) {
    // An exercise counts only once its five members have been seen; the depth then falls back to
    // 2, ready for the next.
    if (!vus_exercice_.all()) return false;
    ++exercices_lus;
  }
  return --profondeur_, true;
}


bool LecteurSerie::start_array(std::size_t) {
  // The bit is tested so that a second "exercices" cannot add to the first.
  if (profondeur_ != 1 || membre_ != 6 || vus_serie[6]) return false;
  vus_serie[6] = true;
  return ++profondeur_, true;
}


bool LecteurSerie::end_array() { return --profondeur_, true; }


bool LecteurSerie::valeur(const Valeur& v) {
  if (profondeur_ == 1) return valeur_serie(v);
  if (profondeur_ == 3) return valeur_exercice(v);
  // A bare value as the whole line (depth 0) or directly in the array (depth 2) has no member to
  // go to.
  return false;
}


bool LecteurSerie::valeur_serie(const Valeur& v) {
  // A repeated member stops the reading rather than replacing the first value; 6 is refused
  // because the exercises come only as an array.
  if (membre_ < 0 || membre_ == 6 || vus_serie[static_cast<std::size_t>(membre_)]) return false;
  vus_serie[static_cast<std::size_t>(membre_)] = true;
  using S = Valeur::Sorte;
  switch (membre_) {
    // The comma expression assigns once the tests have passed, then yields true so that the parse
    // goes on.
    case 0: return v.sorte == S::texte && est_horodatage(*v.texte) && (serie.debut = *v.texte, true);
    case 1: return v.sorte == S::texte && est_horodatage(*v.texte) && (serie.fin = *v.texte, true);
    case 2:
      if (v.sorte == S::nul) return true;
      return v.sorte == S::texte && (serie.eleve = *v.texte, true);
    case 3:
      if (v.sorte != S::texte || (*v.texte != "mains" && *v.texte != "objets")) return false;
      serie.mode = *v.texte == "mains" ? ModeSerie::mains : ModeSerie::objets;
      return true;
    case 4:
      return v.sorte == S::entier && v.entier >= 1 && v.entier <= NIVEAU_ENREGISTRE_MAX &&
             (serie.niveau = static_cast<int>(v.entier), true);
    default:
      return v.sorte == S::entier && v.entier >= 0 && v.entier <= EXERCICES_PAR_SERIE &&
             (serie.score = static_cast<int>(v.entier), true);
  }
}


bool LecteurSerie::valeur_exercice(const Valeur& v) {
  if (membre_ < 0 || vus_exercice_[static_cast<std::size_t>(membre_)]) return false;
  vus_exercice_[static_cast<std::size_t>(membre_)] = true;
  ExerciceEnregistre& e = serie.exercices[static_cast<std::size_t>(exercices_lus)];
  using S = Valeur::Sorte;
  switch (membre_) {
    case 0: {
      const auto cote = v.sorte == S::texte ? cote_du_mot(*v.texte) : std::nullopt;
      return cote && (e.cible = *cote, true);
    }
    case 1: return v.sorte == S::booleen && (e.juste = v.booleen, true);
    case 2: return v.sorte == S::entier && v.entier >= 0 && (e.temps_ms = v.entier, true);
    case 3: {
      if (v.sorte == S::nul) return true;
      const auto nature = v.sorte == S::texte ? nature_du_mot(*v.texte) : std::nullopt;
      // A face that does not matter must be written null, so the word for it is refused.
      return nature && *nature != Nature::indifferent && (e.nature = *nature, true);
    }
    default:
      if (v.sorte == S::nul) return true;
      return v.sorte == S::entier && v.entier > -360 && v.entier < 360 &&
             (e.angle = static_cast<int>(v.entier), true);
  }
}


// What the members' types alone cannot tell: the mode decides whether an
// exercise has a face and an angle, and the score counts the right answers.
bool est_coherente(const SerieEnregistree& serie) {
  int justes = 0;
  for (const ExerciceEnregistre& e : serie.exercices) {
    justes += e.juste ? 1 : 0;
    if (serie.mode == ModeSerie::objets && (e.nature || e.angle)) return false;
    // The face may be null in hands mode but the angle may not: exercice_json writes 0 when there
    // is none.
    if (serie.mode == ModeSerie::mains && !e.angle) return false;
  }
  return justes == serie.score;
}

}  // namespace


std::optional<SerieEnregistree> lit_ligne(std::string_view ligne) {
  LecteurSerie lecteur;
  // The last argument makes the parser refuse anything but white space after the object.
  const bool lu = json::sax_parse(ligne.begin(), ligne.end(), &lecteur, json::input_format_t::json, true);
  if (!lu || !lecteur.vus_serie.all() || lecteur.exercices_lus != EXERCICES_PAR_SERIE ||
      !est_coherente(lecteur.serie))
    return std::nullopt;
  return std::move(lecteur.serie);
}

}  // namespace pimola
