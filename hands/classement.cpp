// How a file name tells the hand it shows. Names are taken as bytes: the four
// words are plain ASCII, so a name that is not valid UTF-8 is simply searched
// like any other and can neither make nor break a match.
#include <algorithm>

#include "hands/bibliotheque.hpp"

namespace pimola {

namespace {

// The name without its last extension; a name whose only "." is its first
// character (a hidden name without extension) keeps its whole name.
std::string_view sans_extension(std::string_view nom) {
  const auto point = nom.rfind('.');
  if (point == std::string_view::npos || point == 0) return nom;
  return nom.substr(0, point);
}

// Only A to Z are lowered: no other byte can make or break a match of the
// four words, and multibyte letters must stay as they are.
std::string en_minuscules(std::string_view texte) {
  std::string resultat(texte);
  for (char& c : resultat)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return resultat;
}

bool contient(const std::string& texte, std::string_view mot) {
  return texte.find(mot) != std::string::npos;
}

}  // namespace

std::optional<Classement> classe_nom(std::string_view nom_fichier) {
  const std::string nom = en_minuscules(sans_extension(nom_fichier));
  Classement classement{};
  // "gauche" wins over "droite", and "paume" over "dos", wherever they stand.
  if (contient(nom, mot(Cote::gauche)))
    classement.cote = Cote::gauche;
  else if (contient(nom, mot(Cote::droite)))
    classement.cote = Cote::droite;
  else
    return std::nullopt;
  if (contient(nom, mot(Nature::paume)))
    classement.nature = Nature::paume;
  else if (contient(nom, mot(Nature::dos)))
    classement.nature = Nature::dos;
  else
    classement.nature = Nature::indifferent;
  return classement;
}

bool nom_d_image(std::string_view nom_fichier) {
  // Each pattern is "*" followed by a suffix: any name ending with the suffix
  // matches, even one made of the suffix alone.
  return std::any_of(IMAGE_EXTENSIONS.begin(), IMAGE_EXTENSIONS.end(), [&](std::string_view motif) {
    return nom_fichier.ends_with(motif.substr(1));
  });
}

}  // namespace pimola
