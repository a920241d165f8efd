// Any bytes as a file name: the classification ignores the case of A to Z
// and the extension, and a real folder holding a file of that name puts it
// in exactly the list the classification names, or in none.
#include <glib.h>

#include <algorithm>
#include <string>

#include "fuzz/commun.hpp"
#include "hands/bibliotheque.hpp"

namespace {

using pimola::fuzz::exige;

std::string majuscules(std::string_view nom) {
  std::string resultat(nom);
  std::transform(resultat.begin(), resultat.end(), resultat.begin(),
                 [](char o) { return g_ascii_toupper(o); });
  return resultat;
}

bool meme(const std::optional<pimola::Classement>& a, const std::optional<pimola::Classement>& b) {
  if (!a || !b) return !a && !b;
  return a->cote == b->cote && a->nature == b->nature;
}

// Counts the library's entries and checks where the one file went.
void verifie_dossier(const std::string& nom) {
  const std::filesystem::path dossier = pimola::fuzz::dossier_fuzz() / "images";
  std::error_code ignoree;
  std::filesystem::remove_all(dossier, ignoree);
  std::filesystem::create_directory(dossier);
  pimola::fuzz::ecrit_octets(dossier / nom, "");
  const auto images = pimola::scan_images(dossier);
  const auto attendu = pimola::nom_d_image(nom) ? pimola::classe_nom(nom) : std::nullopt;
  std::size_t total = 0;
  for (pimola::Cote cote : pimola::COTES)
    for (pimola::Nature nature : pimola::TOUTES_NATURES) {
      const auto& liste = images.noms(cote, nature);
      total += liste.size();
      if (!liste.empty())
        exige(attendu && attendu->cote == cote && attendu->nature == nature &&
                  images.chemin(liste.front()) == dossier / nom,
              "the library put the file in another list");
    }
  exige(total == (attendu ? 1u : 0u), "the library holds another count of pictures");
}

}  // namespace


extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  const std::string_view nom = pimola::fuzz::vue(donnees, taille);
  const auto classement = pimola::classe_nom(nom);
  if (classement) {
    std::string minuscules(nom);
    for (char& c : minuscules)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    exige(minuscules.find(pimola::mot(classement->cote)) != std::string::npos,
          "the side's word is not in the name");
    exige(classement->nature == pimola::Nature::indifferent ||
              minuscules.find(pimola::mot(classement->nature)) != std::string::npos,
          "the face's word is not in the name");
  }
  exige(meme(classement, pimola::classe_nom(majuscules(nom))), "the case of A to Z changes the class");
  const std::string tige(nom);
  exige(meme(pimola::classe_nom(tige + ".png"), pimola::classe_nom(tige + ".jpeg")),
        "the extension changes the class");
  // A name the file system takes: one path component, not "." or "..".
  const bool nom_valide = !nom.empty() && nom.size() <= 255 && nom != "." && nom != ".." &&
                          nom.find('/') == std::string_view::npos &&
                          nom.find('\0') == std::string_view::npos;
  if (nom_valide) verifie_dossier(tige);
  return 0;
}
