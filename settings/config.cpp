#include "settings/config.hpp"
#include "settings/lecture_fichier.hpp"

#include <string_view>
#include <system_error>

namespace pimola {

namespace {

// Deep enough for any hand-written value, shallow enough that copying,
// writing or freeing a value never comes near the end of the stack.
constexpr std::size_t PROFONDEUR_MAX = 256;

constexpr std::string_view BOM_UTF8 = "\xEF\xBB\xBF";


// Walks the text without building anything and stops at the first level too
// deep or the first syntax error, so a hostile file costs no memory.
struct VerificationProfondeur {
  using number_integer_t = Config::number_integer_t;
  using number_unsigned_t = Config::number_unsigned_t;
  using number_float_t = Config::number_float_t;
  using string_t = Config::string_t;
  using binary_t = Config::binary_t;

  std::size_t profondeur = 0;

  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(number_integer_t) { return true; }
  bool number_unsigned(number_unsigned_t) { return true; }
  bool number_float(number_float_t, const string_t&) { return true; }
  bool string(string_t&) { return true; }
  bool binary(binary_t&) { return true; }
  bool key(string_t&) { return true; }
  bool start_object(std::size_t) { return ++profondeur <= PROFONDEUR_MAX; }
  bool start_array(std::size_t) { return ++profondeur <= PROFONDEUR_MAX; }
  bool end_object() {
    --profondeur;
    return true;
  }
  bool end_array() {
    --profondeur;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const Config::exception&) { return false; }
};


// The file's top-level object, or nullopt when the text is not one.
// The parser would skip a byte-order mark by itself, but such a file is refused.
std::optional<Config> objet_du_texte(std::string_view texte) {
  if (texte.starts_with(BOM_UTF8)) return std::nullopt;
  VerificationProfondeur verification;
  if (!Config::sax_parse(texte, &verification)) return std::nullopt;
  Config objet = Config::parse(texte, nullptr, /*allow_exceptions=*/false);
  if (!objet.is_object()) return std::nullopt;
  return objet;
}


// The five keys keep their places; any other member is appended in file order.
void fusionne(Config& config, Config&& objet) {
  for (auto it = objet.begin(); it != objet.end(); ++it) {
    config[it.key()] = std::move(it.value());
  }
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
      if (std::optional<Config> objet = objet_du_texte(*texte)) fusionne(config, std::move(*objet));
    }
  } catch (const std::exception&) {
    // Out of memory half-way through: start again from the defaults.
    config = config_defaut(c);
  }
  corrige(config);
  return config;
}

}  // namespace pimola
