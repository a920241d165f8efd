// Reading the settings: the user's file into the record, the system-wide
// file beside it; and the object and text the user's file is written from.
#include "settings/config.hpp"
#include "settings/lecture.hpp"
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
std::optional<Json> niveau_de(const Json& v) {
  for (int k = 1; v.is_number() && k <= NIVEAU_MAX; ++k) {
    if (v.get<double>() == k) return k;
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

}  // namespace


Reglages config_defaut(const CheminsUtilisateur& c) {
  Reglages r;
  r.images_dir_defaut = dossier_absolu(c.default_images_dir);
  return r;
}


Reglages depuis_json(Json objet, const CheminsUtilisateur& c) {
  Reglages r = config_defaut(c);
  Json reste = objet.is_object() ? std::move(objet) : Json::object();
  for (const auto& [nom, valeur] : MEMBRES) r.*valeur = prend(reste, nom);
  if (r.niveau) r.niveau = niveau_de(*r.niveau);
  if (r.mode && *r.mode != "mains" && *r.mode != "objets") r.mode.reset();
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
    r = config_defaut(c);  // out of memory half-way through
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
  const Json defauts[NB_AVEC_DEFAUT] = {r.images_dir_defaut, nullptr, true, 1, "mains"};
  Json objet = Json::object();
  for (std::size_t k = 0; k < std::size(MEMBRES); ++k) {
    const auto& [nom, valeur] = MEMBRES[k];
    if (r.*valeur) objet[nom] = *(r.*valeur);
    else if (k < NB_AVEC_DEFAUT && !r.systeme.valeurs.contains(nom) && !verrouille(r, nom)) objet[nom] = defauts[k];
  }
  // The other keys are known to be new here: appended to the object's own
  // vector, room made once (growing, it would copy every member whole).
  auto& membres = objet.get_ref<Json::object_t&>();
  membres.reserve(membres.size() + r.autres.size());
  for (const auto& [cle, valeur] : r.autres.get_ref<const Json::object_t&>()) membres.emplace_back(cle, valeur);
  return objet;
}


std::string ecrit_config(const Reglages& reglages) {
  // Two spaces a level, non-ASCII as itself, U+FFFD for the bad bytes of a
  // string that is not UTF-8. A long list laid out may outgrow what the next
  // start reads: it is then written on one line.
  const Json objet = en_json(reglages);
  std::string texte = objet.dump(2, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
  if (texte.size() > TAILLE_MAX_FICHIER) texte = objet.dump(-1, ' ', false, Json::error_handler_t::replace);
  return texte;
}

}  // namespace pimola
