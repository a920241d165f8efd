// Writing the settings file: the exact text of a record, and a save that
// never loses what the previous file held.
#include "common/glib_ptr.hpp"
#include "settings/config.hpp"
#include "settings/lecture_fichier.hpp"
#include "settings/texte_json.hpp"

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace pimola {

namespace {

namespace fs = std::filesystem;

// The record as one line of JSON, each member as the file must show it.
std::string compact_du_record(const Config& config) {
  const auto dossier_du_fichier = config.find(CLE_DOSSIER_DU_FICHIER);
  std::string compact = "{";
  for (auto it = config.begin(); it != config.end(); ++it) {
    if (it.key() == CLE_DOSSIER_DU_FICHIER) continue;
    if (compact.size() > 1) compact.push_back(',');
    json::ajoute_chaine(compact, it.key());
    compact.push_back(':');
    const bool remplace = it.key() == "images_dir" && dossier_du_fichier != config.end();
    json::ajoute_compact(compact, remplace ? *dossier_du_fichier : it.value());
  }
  return compact + "}";
}

}  // namespace


std::string ecrit_config(const Config& config) {
  // Two-space indentation, "{}" and "[]" for empty containers, the short
  // escapes and lower-case \u00xx, non-ASCII as itself, no final line break.
  if (!config.is_object()) return config.dump(2, ' ', false, Config::error_handler_t::replace);
  std::string compact = compact_du_record(config);
  // Laid out, a deeply nested member could outgrow what the next start
  // reads; the record is then written on one line (a save refuses a text
  // that would still not fit).
  if (std::optional<std::string> indente = json::indente(compact, TAILLE_MAX_FICHIER)) return *indente;
  return compact;
}

}  // namespace pimola
