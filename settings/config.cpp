// Reading the settings: the user's file into the record, the system-wide
// file beside it; and the object the user's file is written from.
#include "settings/config.hpp"
#include "settings/lecture_fichier.hpp"
#include "settings/lecture_json.hpp"
#include "settings/systeme.hpp"

#include <system_error>

namespace pimola {

namespace {

std::string dossier_absolu(const std::filesystem::path& dossier) {
  std::error_code erreur;
  const std::filesystem::path absolu = std::filesystem::absolute(dossier, erreur);
  return erreur ? dossier.string() : absolu.string();
}


// Compared as a real number, so 2.0 is level 2 and 2.5 is none.
std::optional<int> niveau_de(const Json& v) {
  if (!v.is_number()) return std::nullopt;
  const double n = v.get<double>();
  for (int k = 1; k <= NIVEAU_MAX; ++k) {
    if (n == k) return k;
  }
  return std::nullopt;
}


std::optional<Json> prend(Json& objet, const char* cle) {
  const auto it = objet.find(cle);
  if (it == objet.end()) return std::nullopt;
  Json valeur = std::move(*it);
  objet.erase(it);
  return valeur;
}


// The member written for one of the five: the user's, else the default when
// neither the system-wide file sets it nor a lock holds it.
void pose_reglage(Json& objet, const Reglages& r, const char* cle, const std::optional<Json>& valeur,
                  Json defaut) {
  if (valeur) objet[cle] = *valeur;
  else if (!r.systeme.valeurs.contains(cle) && !verrouille(r, cle)) objet[cle] = std::move(defaut);
}

}  // namespace


Reglages config_defaut(const CheminsUtilisateur& c) {
  Reglages r;
  r.images_dir_defaut = dossier_absolu(c.default_images_dir);
  return r;
}


Reglages depuis_json(Json objet, const CheminsUtilisateur& c) {
  Reglages r = config_defaut(c);
  Json reste = objet.is_object() ? std::move(objet) : Json::object();
  r.images_dir = prend(reste, "images_dir");
  r.language = prend(reste, "language");
  r.position_aleatoire = prend(reste, "position_aleatoire");
  if (const auto n = prend(reste, "niveau")) r.niveau = niveau_de(*n);
  if (const auto m = prend(reste, "mode"); m && (*m == "mains" || *m == "objets")) r.mode = *m;
  r.voix = prend(reste, "voix");
  r.eleves = prend(reste, "eleves");
  r.eleve = prend(reste, "eleve");
  r.autres = std::move(reste);
  return r;
}


Reglages charge_config(const CheminsUtilisateur& c) {
  Reglages r = config_defaut(c);
  try {
    if (const std::optional<std::string> texte = lit_fichier_utf8(c.config_file)) {
      ObjetLu lu = lit_objet_json(*texte);
      if (lu.issue == ObjetLu::Issue::objet) r = depuis_json(std::move(lu.objet), c);
    }
  } catch (const std::exception&) {
    // Out of memory half-way through: start again from the defaults.
    r = config_defaut(c);
  }
  try {
    r.systeme = charge_systeme(c);
  } catch (const std::exception&) {
    r.systeme = {};  // out of memory: the room's settings are passed over
  }
  return r;
}


bool operator==(const Reglages& a, const Reglages& b) {
  return a.images_dir_defaut == b.images_dir_defaut && a.dossier_de_la_session == b.dossier_de_la_session &&
         a.systeme == b.systeme && en_json(a) == en_json(b);
}


Json en_json(const Reglages& r) {
  Json objet = Json::object();
  pose_reglage(objet, r, "images_dir", r.images_dir, r.images_dir_defaut);
  pose_reglage(objet, r, "language", r.language, nullptr);
  pose_reglage(objet, r, "position_aleatoire", r.position_aleatoire, true);
  pose_reglage(objet, r, "niveau", r.niveau ? std::optional<Json>(*r.niveau) : std::nullopt, 1);
  pose_reglage(objet, r, "mode", r.mode ? std::optional<Json>(*r.mode) : std::nullopt, "mains");
  if (r.voix) objet["voix"] = *r.voix;
  if (r.eleves) objet["eleves"] = *r.eleves;
  if (r.eleve) objet["eleve"] = *r.eleve;
  // The object's own vector: the other keys are known to be new here, and
  // room is made once (growing, it would copy every member whole).
  auto& membres = objet.get_ref<Json::object_t&>();
  membres.reserve(membres.size() + r.autres.size());
  for (const auto& [cle, valeur] : r.autres.get_ref<const Json::object_t&>()) membres.emplace_back(cle, valeur);
  return objet;
}

}  // namespace pimola
