#include "texts/texts.hpp"

#include <algorithm>

namespace pimola {

namespace {

const TableTextes& table_francaise() { return TRANSLATIONS.front().second; }


// An unknown code shows the French texts rather than nothing.
const TableTextes& table_de(std::string_view lang) {
  for (const auto& [code, table] : TRANSLATIONS) {
    if (code == lang) return table;
  }
  return table_francaise();
}


// Empty when the key is absent or its text is empty.
std::string_view cherche(const TableTextes& table, std::string_view cle) {
  const auto it = std::find_if(table.begin(), table.end(),
                               [cle](const auto& entree) { return entree.first == cle; });
  return it == table.end() ? std::string_view{} : it->second;
}


// One pass from left to right, so a value written in is never read again.
std::string remplace(std::string_view modele, const ValeursTexte& valeurs) {
  std::string resultat;
  resultat.reserve(modele.size() + 16);
  std::size_t i = 0;
  while (i < modele.size()) {
    const std::string_view reste = modele.substr(i);
    if (valeurs.n && reste.starts_with("{n}")) {
      resultat += std::to_string(*valeurs.n);
      i += 3;
    } else if (valeurs.s && reste.starts_with("{s}")) {
      resultat += std::to_string(*valeurs.s);
      i += 3;
    } else {
      resultat += modele[i++];
    }
  }
  return resultat;
}

}  // namespace


std::string texte(std::string_view lang, std::string_view cle) {
  std::string_view trouve = cherche(table_de(lang), cle);
  if (trouve.empty()) trouve = cherche(table_francaise(), cle);
  return std::string(trouve);
}


std::string texte(std::string_view lang, std::string_view cle, const ValeursTexte& valeurs) {
  const std::string modele = texte(lang, cle);
  if (!valeurs.n && !valeurs.s) return modele;
  return remplace(modele, valeurs);
}


bool est_code_langue(std::string_view code) {
  return std::any_of(LANGUE_NOMS.begin(), LANGUE_NOMS.end(),
                     [code](const auto& entree) { return entree.first == code; });
}

}  // namespace pimola
