// How each value of the record is taken, whatever a hand-edited file put there.
#include "settings/config.hpp"
#include "settings/texte_json.hpp"

#include <string_view>

namespace pimola {

namespace {

// The value of the key, or nullptr when the record has no such member.
const Config* membre(const Config& config, std::string_view cle) {
  if (!config.is_object()) return nullptr;
  const auto it = config.find(cle);
  return it == config.end() ? nullptr : &*it;
}


// A value kept as text: a container too large or deep for a tree, or a number
// a double would change. Empty containers and zero count as not given.
bool texte_vaut_vrai(std::string_view texte) {
  if (texte.starts_with('[') || texte.starts_with('{')) return texte.size() > 2;
  const std::optional<double> nombre = json::nombre_garde(texte);
  return !nombre || *nombre != 0.0;
}


// The number a value names, whether a tree's number or a number kept as text.
std::optional<double> nombre_de(const Config& valeur) {
  if (valeur.is_number()) return valeur.get<double>();
  const std::optional<std::string_view> texte = json::texte_garde(valeur);
  return texte ? json::nombre_garde(*texte) : std::nullopt;
}


// A value counts as not given when it is null, false, zero or empty.
bool vaut_vrai(const Config& valeur) {
  if (const std::optional<std::string_view> texte = json::texte_garde(valeur)) return texte_vaut_vrai(*texte);
  if (valeur.is_null()) return false;
  if (valeur.is_boolean()) return valeur.get<bool>();
  if (valeur.is_number()) return valeur.get<double>() != 0.0;
  // empty() says false for any string, so a string is measured itself.
  if (valeur.is_string()) return !valeur.get_ref<const std::string&>().empty();
  if (valeur.is_array() || valeur.is_object()) return !valeur.empty();
  return true;
}

}  // namespace


std::optional<std::string> langue_config(const Config& config) {
  const Config* valeur = membre(config, "language");
  if (!valeur || !vaut_vrai(*valeur)) return std::nullopt;
  if (valeur->is_string()) return valeur->get<std::string>();
  return std::string("fr");
}


std::string langue_interface(const Config& config, const CheminsUtilisateur& c) {
  if (std::optional<std::string> langue = langue_config(config)) return *langue;
  return langue_systeme(c);
}


bool position_aleatoire(const Config& config) {
  const Config* valeur = membre(config, "position_aleatoire");
  return !valeur || vaut_vrai(*valeur);
}


std::filesystem::path dossier_images(const Config& config, const CheminsUtilisateur& c) {
  const Config* valeur = membre(config, "images_dir");
  if (!valeur || !valeur->is_string()) return c.default_images_dir;
  const std::string& dossier = valeur->get_ref<const std::string&>();
  return dossier.empty() ? std::filesystem::path(".") : std::filesystem::path(dossier);
}


int niveau(const Config& config) {
  const Config* valeur = membre(config, "niveau");
  const std::optional<double> nombre = valeur ? nombre_de(*valeur) : std::nullopt;
  // Compared as a real number, so 2.0 is level 2; no integer beyond 2^53
  // rounds to a level.
  for (int n = 1; n <= NIVEAU_MAX; ++n) {
    if (nombre == n) return n;
  }
  return 1;
}


bool mode_objets(const Config& config) {
  const Config* valeur = membre(config, "mode");
  return valeur && *valeur == "objets";
}


bool voix_active(const Config& config) {
  const Config* valeur = membre(config, CLE_VOIX);
  return !valeur || !valeur->is_boolean() || valeur->get<bool>();
}

}  // namespace pimola
