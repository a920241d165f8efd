#include "settings/config.hpp"
#include "settings/fusion.hpp"
#include "settings/lecture_fichier.hpp"
#include "settings/texte_json.hpp"

#include <string_view>
#include <system_error>

namespace pimola {

namespace {

constexpr std::string_view BOM_UTF8 = "\xEF\xBB\xBF";


// The file's members merged into the defaults, or false when the text is not
// one JSON object. The parser would skip a byte-order mark, so such a file is
// refused by hand.
bool lit_objet(Config& config, std::string_view texte) {
  if (texte.starts_with(BOM_UTF8)) return false;
  Fusion fusion(config, texte);
  if (!json::lit_membres(texte, fusion)) return false;
  fusion.termine();
  return true;
}


void corrige(Config& config) {
  config["niveau"] = niveau(config);
  const Config& mode = config["mode"];
  if (mode != "mains" && mode != "objets") config["mode"] = "mains";
}


std::string dossier_absolu(const std::filesystem::path& dossier) {
  std::error_code erreur;
  const std::filesystem::path absolu = std::filesystem::absolute(dossier, erreur);
  return erreur ? dossier.string() : absolu.string();
}

}  // namespace


Config config_defaut(const CheminsUtilisateur& c) {
  Config config = Config::object();
  config["images_dir"] = dossier_absolu(c.default_images_dir);
  config["language"] = nullptr;
  config["position_aleatoire"] = true;
  config["niveau"] = 1;
  config["mode"] = "mains";
  return config;
}


Config charge_config(const CheminsUtilisateur& c) {
  Config config = config_defaut(c);
  try {
    if (std::optional<std::string> texte = lit_fichier_utf8(c.config_file)) {
      if (!lit_objet(config, *texte)) config = config_defaut(c);
    }
  } catch (const std::exception&) {
    // Out of memory half-way through: start again from the defaults.
    config = config_defaut(c);
  }
  corrige(config);
  return config;
}

}  // namespace pimola
