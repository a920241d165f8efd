#include "bench/dossiers.hpp"

#include <dirent.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <utility>

#include "bench/lanceur.hpp"

namespace pimola::bench {

namespace {

// Eight kinds of name, every other one a hand picture: the others miss the
// extension, its case or a side word, or are hidden names.
std::string nom_entree(long i) {
  static const std::array<std::pair<const char*, const char*>, 8> MODELES{{
      {"main_gauche_paume_", ".jpg"}, {"IMG_", ".jpg"},          {"Droite-dos-", ".png"},
      {"notes_", ".txt"},             {"gauche_", ".jpeg"},      {"droite_", ".JPG"},
      {"photo_droite_", ".gif"},      {".cache_gauche_", ".db"}}};
  const auto& [debut, fin] = MODELES[static_cast<std::size_t>(i % 8)];
  return debut + std::to_string(i) + fin;
}

}  // namespace

std::filesystem::path dossier_de(long n) {
  const std::filesystem::path dossier =
      std::filesystem::path(fixtures()) / ("dossier_" + std::to_string(n));
  const auto temoin = dossier / ".complet";
  if (std::filesystem::exists(temoin)) return dossier;
  std::filesystem::create_directories(dossier);
  for (long i = 0; i < n; ++i) std::ofstream(dossier / nom_entree(i));
  std::ofstream{temoin};
  return dossier;
}

std::vector<std::string> liste_triee(const std::filesystem::path& dossier) {
  std::vector<std::string> noms;
  DIR* d = opendir(dossier.c_str());
  if (!d) return noms;
  while (const dirent* e = readdir(d)) noms.emplace_back(e->d_name);
  closedir(d);
  std::sort(noms.begin(), noms.end());
  return noms;
}

}  // namespace pimola::bench
