// How each setting is taken, whatever a hand-edited file put there: the
// system-wide value when locked, else the user's when it counts, else the
// system-wide value, else the built-in default.
#include "settings/config.hpp"
#include "settings/systeme.hpp"

#include <algorithm>

namespace pimola {

namespace {

// A value counts as not given when it is null, false, zero or empty.
bool vaut_vrai(const Json& valeur) {
  if (valeur.is_null()) return false;
  if (valeur.is_boolean()) return valeur.get<bool>();
  if (valeur.is_number()) return valeur.get<double>() != 0.0;
  // empty() says false for any string, so a string is measured itself.
  if (valeur.is_string()) return !valeur.get_ref<const std::string&>().empty();
  return !valeur.empty();
}


// The value that decides the setting, or nullptr for the built-in default.
// `compte` says whether the user's value counts (else the system one has
// its turn).
const Json* decide(const Reglages& r, const char* nom, const std::optional<Json>& utilisateur,
                   bool (*compte)(const Json&) = [](const Json&) { return true; }) {
  const auto it = r.systeme.valeurs.find(nom);
  const Json* systeme = it == r.systeme.valeurs.end() ? nullptr : &*it;
  if (verrouille(r, nom)) return systeme;
  if (utilisateur && compte(*utilisateur)) return &*utilisateur;
  return systeme;
}


bool contient(const std::vector<std::string>& liste, std::string_view nom) {
  return std::find(liste.begin(), liste.end(), nom) != liste.end();
}

}  // namespace


bool verrouille(const Reglages& r, std::string_view nom) { return contient(r.systeme.verrous, nom); }


std::optional<std::string> langue_config(const Reglages& r) {
  const Json* valeur = decide(r, "language", r.language, vaut_vrai);
  if (!valeur || !vaut_vrai(*valeur)) return std::nullopt;
  return valeur->is_string() ? valeur->get<std::string>() : "fr";
}


std::string langue_interface(const Reglages& r, const CheminsUtilisateur& c) {
  // The shared file is read only when the settings name no language.
  if (std::optional<std::string> langue = langue_config(r)) return *langue;
  return langue_systeme(c);
}


bool position_aleatoire(const Reglages& r) {
  const Json* valeur = decide(r, "position_aleatoire", r.position_aleatoire);
  return !valeur || vaut_vrai(*valeur);
}


std::filesystem::path dossier_images(const Reglages& r, const CheminsUtilisateur& c) {
  if (r.dossier_de_la_session && !verrouille(r, "images_dir")) return *r.dossier_de_la_session;
  const Json* valeur = decide(r, "images_dir", r.images_dir, [](const Json& v) { return v.is_string(); });
  if (!valeur || !valeur->is_string()) return c.default_images_dir;
  const std::string& dossier = valeur->get_ref<const std::string&>();
  return dossier.empty() ? std::filesystem::path(".") : std::filesystem::path(dossier);
}


bool dossier_images_du_systeme(const Reglages& r, const CheminsUtilisateur& c) {
  const auto it = r.systeme.valeurs.find("images_dir");
  return it != r.systeme.valeurs.end() && dossier_images(r, c) == it->get<std::string>();
}


int niveau(const Reglages& r) {
  const Json* valeur = decide(r, "niveau", r.niveau);
  return valeur ? valeur->get<int>() : 1;
}


bool mode_objets(const Reglages& r) {
  const Json* valeur = decide(r, "mode", r.mode);
  return valeur && *valeur == "objets";
}


bool voix_active(const Reglages& r) {
  const Json* valeur = decide(r, "voix", r.voix, [](const Json& v) { return v.is_boolean(); });
  return !valeur || valeur->get<bool>();
}


std::vector<std::string> eleves(const Reglages& r) {
  const Json* valeur = decide(r, "eleves", r.eleves, [](const Json& v) { return v.is_array(); });
  return valeur ? noms_eleves(*valeur).value_or(std::vector<std::string>{}) : std::vector<std::string>{};
}


std::optional<std::string> eleve(const Reglages& r) {
  if (!r.eleve || !r.eleve->is_string() || !contient(eleves(r), r.eleve->get_ref<const std::string&>()))
    return std::nullopt;
  return r.eleve->get<std::string>();
}

}  // namespace pimola
