#include "settings/systeme.hpp"

#include "settings/lecture.hpp"

#include <glib.h>

#include <algorithm>
#include <system_error>

namespace pimola {

namespace {

// Whether the value may stand for the setting in a system-wide file.
bool valeur_valide(std::string_view nom, const Json& v) {
  if (nom == "images_dir" || nom == "language") return v.is_string() && !v.get_ref<const std::string&>().empty();
  if (nom == "position_aleatoire" || nom == "voix") return v.is_boolean();
  if (nom == "niveau") return v.is_number_integer() && v.get<std::int64_t>() >= 1 && v.get<std::int64_t>() <= NIVEAU_MAX;
  if (nom == "mode") return v == "mains" || v == "objets";
  return v.is_array() && noms_eleves(v).has_value();  // eleves
}


bool est_un_reglage(std::string_view nom) {
  return std::any_of(MEMBRES, MEMBRES + NB_DU_SYSTEME, [nom](const Membre& m) { return m.nom == nom; });
}


// The locks the "verrouille" member lists; false when it is not a list of
// settings' names.
bool lit_verrous(const Json& liste, std::vector<std::string>& verrous) {
  if (!liste.is_array()) return false;
  bool propre = true;
  for (const Json& nom : liste) {
    if (nom.is_string() && est_un_reglage(nom.get_ref<const std::string&>())) verrous.push_back(nom);
    else propre = false;
  }
  return propre;
}


// The settings of the object; false when any member had to be passed over.
bool lit_membres(const Json& objet, ReglagesSysteme& systeme) {
  bool propre = true;
  for (const auto& [cle, valeur] : objet.items()) {
    if (cle == "verrouille") propre = lit_verrous(valeur, systeme.verrous) && propre;
    else if (!est_un_reglage(cle)) continue;  // another program's, or a note
    else if (valeur_valide(cle, valeur)) systeme.valeurs[cle] = cle == "eleves" ? Json(*noms_eleves(valeur)) : valeur;
    else propre = false;
  }
  return propre;
}


void avertit(const std::filesystem::path& fichier, const char* raison) {
  g_printerr("pimola: %s: %s; the game goes on without it\n", fichier.c_str(), raison);
}

}  // namespace


std::optional<std::filesystem::path> fichier_systeme(const CheminsUtilisateur& c, std::string_view nom) {
  for (const auto& dossier : c.dossiers_systeme) {
    std::error_code erreur;
    const std::filesystem::path chemin = dossier / "kavrel" / nom;
    if (std::filesystem::exists(chemin, erreur)) return chemin;
  }
  return std::nullopt;
}


ReglagesSysteme charge_systeme(const CheminsUtilisateur& c) {
  ReglagesSysteme systeme;
  const std::optional<std::filesystem::path> fichier = fichier_systeme(c, "pimola.conf");
  if (!fichier) return systeme;  // most machines have none: nothing to say
  const std::optional<std::string> texte = lit_fichier_utf8(*fichier);
  if (!texte) {
    avertit(*fichier, "cannot be read as a UTF-8 file of at most 1 MiB");
    return systeme;
  }
  const ObjetLu lu = lit_objet_json(*texte);
  if (lu.issue != ObjetLu::Issue::objet) {
    avertit(*fichier, "is not one JSON object");
    return systeme;
  }
  if (!lit_membres(lu.objet, systeme)) avertit(*fichier, "has members of the wrong type, passed over");
  return systeme;
}

}  // namespace pimola
