#include "settings/config.hpp"
#include "settings/lecture_fichier.hpp"
#include "settings/texte_json.hpp"

#include <string_view>
#include <system_error>
#include <cstdint>
#include <functional>
#include <vector>

namespace pimola {

namespace {

constexpr std::string_view BOM_UTF8 = "\xEF\xBB\xBF";


// The defaults, then "voix" when the file has it, then the file's other
// members in file order; a repeated key keeps its first place and its last
// value. An index makes each member one look-up, so a file of a million
// members reads in one pass: open addressing in one flat table, where a new
// key (the usual case) costs a single probe of memory.
class Fusion {
public:
  Fusion(Config& config, std::size_t membres) : objet_(config.get_ref<Config::object_t&>()) {
    objet_.reserve(objet_.size() + membres + 1);
    std::size_t taille = 16;
    while (taille < 2 * (objet_.size() + membres + 1)) taille *= 2;
    cases_.assign(taille, 0);
    for (std::size_t k = 0; k < objet_.size(); ++k) *case_de(entree(k).first) = marque(entree(k).first, k);
  }

  void ajoute(std::string&& cle, Config&& valeur) {
    std::uint64_t* place = case_de(cle);
    if (*place != 0) {
      entree(static_cast<std::size_t>(*place & 0xFFFFFFFF) - 1).second = std::move(valeur);
      return;
    }
    *place = marque(cle, objet_.size());
    objet_.emplace_back(std::move(cle), std::move(valeur));
  }

private:
  static std::uint64_t empreinte(std::string_view cle) { return std::hash<std::string_view>{}(cle); }
  // The key's hash in the high half, its place plus one in the low half.
  static std::uint64_t marque(std::string_view cle, std::size_t k) { return (empreinte(cle) << 32) | (k + 1); }

  // The case holding this key, or the empty case where it belongs.
  std::uint64_t* case_de(std::string_view cle) {
    const std::uint64_t h = empreinte(cle);
    const std::size_t masque = cases_.size() - 1;
    for (std::size_t i = h & masque;; i = (i + 1) & masque) {
      const std::uint64_t c = cases_[i];
      if (c == 0) return &cases_[i];
      if ((c >> 32) == (h & 0xFFFFFFFF) && entree(static_cast<std::size_t>(c & 0xFFFFFFFF) - 1).first == cle)
        return &cases_[i];
    }
  }

  Config::object_t::value_type& entree(std::size_t k) { return *(objet_.begin() + static_cast<std::ptrdiff_t>(k)); }

  Config::object_t& objet_;
  std::vector<std::uint64_t> cases_;
};


void fusionne(Config& config, std::string_view texte, std::vector<json::MembreLu>&& membres) {
  Fusion fusion(config, membres.size());
  for (const json::MembreLu& m : membres) {
    if (m.cle == CLE_VOIX) fusion.ajoute(std::string(CLE_VOIX), Config(nullptr));
  }
  for (json::MembreLu& m : membres) fusion.ajoute(std::move(m.cle), json::valeur_du_membre(texte, m));
}


// The file's members merged into the defaults, or false when the text is not
// one JSON object. The parser would skip a byte-order mark, so such a file is
// refused by hand.
bool lit_objet(Config& config, std::string_view texte) {
  if (texte.starts_with(BOM_UTF8)) return false;
  std::optional<std::vector<json::MembreLu>> membres = json::membres_de_l_objet(texte);
  if (!membres) return false;
  fusionne(config, texte, std::move(*membres));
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
