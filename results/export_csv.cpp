/*
 * Turns saved series into one CSV text, header first, then ten rows for each series in the order
 * given. The start and the pupil's name pass through the quoting function; numbers and fixed words
 * are joined as they are, so a negative angle such as -45 gets no apostrophe.
 */
#include "results/export_csv.hpp"

namespace pimola {

namespace {

constexpr std::string_view ENTETE =
    "date,eleve,mode,niveau,exercice,cible,juste,temps_ms,nature,angle\r\n";


bool ressemble_a_formule(std::string_view texte) {
  return !texte.empty() && std::string_view("=+-@\t\r").find(texte.front()) != std::string_view::npos;
}


void ajoute_ligne(std::string& csv, const SerieEnregistree& s, int numero) {
  const ExerciceEnregistre& e = s.exercices[static_cast<std::size_t>(numero - 1)];
  // An indifferent face leaves the cell empty, just as a missing one does.
  const bool face = e.nature && *e.nature != Nature::indifferent;
  csv += cellule_csv(s.debut, false) + ',';
  csv += cellule_csv(s.eleve.value_or(""), true) + ',';
  csv += std::string(mot(s.mode)) + ',' + std::to_string(s.niveau) + ',' + std::to_string(numero) + ',';
  csv += std::string(mot(e.cible)) + ',' + (e.juste ? "1" : "0") + ',' + std::to_string(e.temps_ms) + ',';
  csv += (face ? std::string(mot(*e.nature)) : std::string()) + ',';
  csv += (e.angle ? std::to_string(*e.angle) : std::string()) + "\r\n";
}

}  // namespace


std::string cellule_csv(std::string_view texte, bool texte_libre) {
  // The apostrophe goes in before the quoting test, so it ends up inside the quotes: a free text
  // =1,2 becomes "'=1,2".
  std::string cellule = texte_libre && ressemble_a_formule(texte) ? "'" : "";
  cellule += texte;
  if (cellule.find_first_of(",\"\r\n") == std::string::npos) return cellule;
  std::string citee = "\"";
  for (char c : cellule) {
    if (c == '"') citee += '"';
    citee += c;
  }
  return citee + '"';
}


std::string export_csv(const std::vector<SerieEnregistree>& series) {
  std::string csv(ENTETE);
  for (const SerieEnregistree& s : series)
    for (int numero = 1; numero <= EXERCICES_PAR_SERIE; ++numero) ajoute_ligne(csv, s, numero);
  return csv;
}

}  // namespace pimola
