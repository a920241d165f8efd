#include "hands/bibliotheque.hpp"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <system_error>

namespace pimola {

namespace {

// The folder's own entry names that match a picture pattern, in ascending
// byte order (std::string compares its chars as unsigned, so é comes after z
// and "10" before "2"). Entries of any kind count: a sub-folder or a
// dangling link named like a picture is collected too. Read with readdir and
// sorted once: the iterator of std::filesystem builds a whole path for every
// entry, and a set allocates a node for each name it keeps.
std::optional<std::vector<std::string>> noms_d_images(const std::filesystem::path& dossier) {
  const std::unique_ptr<DIR, int (*)(DIR*)> flux(opendir(dossier.c_str()), closedir);
  if (!flux) return std::nullopt;
  std::vector<std::string> noms;
  for (;;) {
    errno = 0;
    const dirent* entree = readdir(flux.get());
    if (!entree) break;
    const std::string_view nom(entree->d_name);
    if (nom != "." && nom != ".." && nom_d_image(nom)) noms.emplace_back(nom);
  }
  if (errno != 0) return std::nullopt;
  std::sort(noms.begin(), noms.end());
  return noms;
}

void ajoute(std::vector<const std::string*>& candidats, const Bibliotheque& images, Cote cote, Nature nature) {
  for (const std::string& nom : images.noms(cote, nature)) candidats.push_back(&nom);
}

}  // namespace

Bibliotheque bibliotheque_vide() { return Bibliotheque{}; }

Bibliotheque scan_images(const std::filesystem::path& images_dir) {
  std::error_code erreur;
  if (!std::filesystem::is_directory(images_dir, erreur)) return bibliotheque_vide();
  // A folder that cannot be listed to its end gives the empty library rather
  // than whatever part of it was read.
  auto noms = noms_d_images(images_dir);
  if (!noms) return bibliotheque_vide();
  Bibliotheque images(images_dir);
  bool une_image = false;
  for (auto& nom : *noms)
    if (const auto classement = classe_nom(nom)) {
      images.ajoute(classement->cote, classement->nature, std::move(nom));
      une_image = true;
    }
  return une_image ? images : bibliotheque_vide();
}

bool a_des_images(const Bibliotheque& images, Cote cote) {
  for (Nature nature : TOUTES_NATURES)
    if (!images.noms(cote, nature).empty()) return true;
  return false;
}

std::vector<Nature> natures_communes(const Bibliotheque& images) {
  std::vector<Nature> communes;
  for (Nature nature : NATURES)
    if (!images.noms(Cote::gauche, nature).empty() && !images.noms(Cote::droite, nature).empty())
      communes.push_back(nature);
  return communes;
}

std::optional<std::filesystem::path> choisir_image(const Bibliotheque& images, Cote cote,
                                                   Nature nature, Hasard& hasard) {
  // The asked face, else a picture that states no face; a picture of the
  // other face only when the side has nothing else.
  std::vector<const std::string*> candidats;
  if (nature != Nature::indifferent) ajoute(candidats, images, cote, nature);
  ajoute(candidats, images, cote, Nature::indifferent);
  if (candidats.empty())
    for (Nature n : TOUTES_NATURES) ajoute(candidats, images, cote, n);
  if (candidats.empty()) return std::nullopt;
  return images.chemin(*candidats[hasard.indice(candidats.size())]);
}

}  // namespace pimola
