// The setters: what each choice of the settings menu puts in the record.
// A locked setting is not the user's to change.
#include "settings/config.hpp"
#include "settings/systeme.hpp"

#include <glib.h>

#include <algorithm>

namespace pimola {

void change_dossier_images(Reglages& r, const std::filesystem::path& dossier) {
  if (verrouille(r, "images_dir")) return;
  const std::string& chemin = dossier.native();
  if (g_utf8_validate_len(chemin.data(), chemin.size(), nullptr)) {
    r.dossier_de_la_session.reset();
    r.images_dir = chemin;
  } else {
    r.dossier_de_la_session = dossier;
  }
}


void change_langue(Reglages& r, std::string_view code) {
  if (!verrouille(r, "language")) r.language = std::string(code);
}


void change_position_aleatoire(Reglages& r, bool aleatoire) {
  if (!verrouille(r, "position_aleatoire")) r.position_aleatoire = aleatoire;
}


void change_niveau(Reglages& r, int niveau) {
  if (!verrouille(r, "niveau")) r.niveau = niveau >= 1 && niveau <= NIVEAU_MAX ? niveau : 1;
}


void change_mode_objets(Reglages& r, bool objets) {
  if (!verrouille(r, "mode")) r.mode = objets ? "objets" : "mains";
}


void change_voix(Reglages& r, bool active) {
  if (!verrouille(r, "voix")) r.voix = active;
}


void change_eleves(Reglages& r, std::vector<std::string> noms) {
  if (verrouille(r, "eleves")) return;
  const std::vector<std::string> propres = noms_eleves(Json(std::move(noms))).value_or(std::vector<std::string>{});
  const std::optional<std::string> actuel = eleve(r);
  r.eleves = propres;
  // A pupil taken off the list is no longer the current one.
  if (r.eleve && (!actuel || std::find(propres.begin(), propres.end(), *actuel) == propres.end())) r.eleve = nullptr;
}


void change_eleve(Reglages& r, std::optional<std::string> nom) {
  const std::vector<std::string> liste = eleves(r);
  const bool connu = nom && std::find(liste.begin(), liste.end(), *nom) != liste.end();
  r.eleve = connu ? Json(std::move(*nom)) : Json(nullptr);
}

}  // namespace pimola
