// The setters: what each choice of the settings menu puts in the record.
#include "settings/config.hpp"
#include "settings/texte_json.hpp"

#include <glib.h>

namespace pimola {

namespace {

// The record with "voix" inserted right after the five keys. Done once per
// run at most, so a copy of the members is fine.
void insere_voix(Config& config, bool active) {
  Config nouveau = Config::object();
  std::size_t k = 0;
  for (auto it = config.begin(); it != config.end(); ++it, ++k) {
    if (k == 5) nouveau[std::string(CLE_VOIX)] = active;
    nouveau.get_ref<Config::object_t&>().emplace_back(it.key(), std::move(it.value()));
  }
  if (k <= 5) nouveau[std::string(CLE_VOIX)] = active;
  config = std::move(nouveau);
}

}  // namespace


void change_dossier_images(Config& config, const std::filesystem::path& dossier) {
  const std::string& chemin = dossier.native();
  const std::string cle_fichier(CLE_DOSSIER_DU_FICHIER);
  if (g_utf8_validate_len(chemin.data(), chemin.size(), nullptr)) {
    config.erase(cle_fichier);
  } else if (!config.contains(cle_fichier)) {
    config[cle_fichier] = config.contains("images_dir") ? config["images_dir"] : Config(nullptr);
  }
  config["images_dir"] = chemin;
}


void change_langue(Config& config, std::string_view code) { config["language"] = std::string(code); }
void change_position_aleatoire(Config& config, bool aleatoire) { config["position_aleatoire"] = aleatoire; }
void change_niveau(Config& config, int niveau) { config["niveau"] = niveau >= 1 && niveau <= NIVEAU_MAX ? niveau : 1; }
void change_mode_objets(Config& config, bool objets) { config["mode"] = objets ? "objets" : "mains"; }


void change_voix(Config& config, bool active) {
  const std::string cle(CLE_VOIX);
  if (config.contains(cle)) config[cle] = active;
  else insere_voix(config, active);
}

}  // namespace pimola
