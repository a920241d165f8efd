/*
 * Turns drawn exercises, answers and scores into text lines, and reads back the recorded lines
 * they are compared with. The overloads for one hand, object or side supply the pieces from which
 * the two plan overloads build a line. Spacing, separators and number formats are therefore part
 * of the recorded format: changing one here changes the lines produced.
 */
#include "tests/app/trace_serie.hpp"

#include <cstdio>
#include <fstream>

namespace pimola::essai {

std::vector<CasEnregistre> cas_enregistres() {
  std::vector<CasEnregistre> cas;
  // Seven cases per seed, 21 in all; objects mode appears only at level 1.
  for (std::uint64_t graine : {1u, 7u, 42u}) {
    for (int niveau = 1; niveau <= 4; ++niveau) cas.push_back({graine, false, niveau, true});
    cas.push_back({graine, false, 3, false});
    cas.push_back({graine, false, 2, false});
    cas.push_back({graine, true, 1, true});
  }
  return cas;
}


const std::vector<std::string>& noms_mains_enregistres() {
  static const std::vector<std::string> noms{
      "main_gauche_paume.png", "main_gauche_dos.png",  "gauche_paume_2.png", "gauche.png",
      "main_droite_paume.png", "main_droite_dos.png",  "droite_dos_2.png",   "droite_3.png",
      "droite_dos_4.png"};
  return noms;
}


// With mistakes, exercises 3, 6 and 9 are the wrong ones.
bool reponse_juste(int serie, int exercice_n) { return serie == 0 || exercice_n % 3 != 0; }


std::string titre(const CasEnregistre& cas) {
  return "# graine=" + std::to_string(cas.graine) + (cas.objets ? " objets" : " mains") +
         " niveau=" + std::to_string(cas.niveau) +
         " position=" + (cas.position_aleatoire ? "1" : "0");
}


namespace {

std::string decrit(const MainTiree& main) {
  char angle[32];
  // Nine fixed decimals: 12.5 reads 12.500000000.
  std::snprintf(angle, sizeof angle, "%.9f", main.angle);
  // The file name alone keeps the line independent of the pictures' folder.
  const std::string image = main.image ? main.image->filename().string() : "-";
  return std::string(mot(main.nature)) + ":" + image + "@" + angle;
}


std::string decrit(const ObjetTire& objet) {
  return objet.categorie + ":" + objet.nom + "@" + std::to_string(objet.y);
}


std::string decrit(const std::optional<Cote>& cote) {
  return cote ? std::string(mot(*cote)) : "-";
}

}  // namespace


std::string decrit(const PlanMains& plan) {
  return "cible=" + decrit(plan.cible) + " slots=" + decrit(plan.cote_slot.left) + "," +
         decrit(plan.cote_slot.right) + " left=" + decrit(plan.left) +
         " right=" + decrit(plan.right);
}


std::string decrit(const PlanObjets& plan) {
  return "cible=" + decrit(plan.cible) + " left=" + decrit(plan.left) + " right=" + decrit(plan.right);
}


std::string decrit_reponse(bool juste, int score) {
  // The leading space lets this follow a plan's text directly, as in " juste score=3".
  return std::string(juste ? " juste" : " faux") + " score=" + std::to_string(score);
}


std::string decrit_fin(int score) { return "fin score=" + std::to_string(score); }


std::vector<std::string> series_enregistrees() {
  // A file that cannot be opened gives an empty list, not an error.
  std::ifstream fichier(PIMOLA_SOURCE_DIR "/tests/app/series_enregistrees.txt");
  std::vector<std::string> lignes;
  for (std::string ligne; std::getline(fichier, ligne);) lignes.push_back(ligne);
  return lignes;
}

}  // namespace pimola::essai
