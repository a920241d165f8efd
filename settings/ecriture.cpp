// The exact text of the settings file.
#include "settings/config.hpp"
#include "settings/lecture_fichier.hpp"

namespace pimola {

std::string ecrit_config(const Reglages& reglages) {
  // Two spaces a level, "{}" and "[]" for empty containers, the short
  // escapes and lower-case \u00xx, non-ASCII as itself, no final line break.
  // A string that is not UTF-8 gets U+FFFD for its bad bytes, so that the
  // file stays readable.
  const Json objet = en_json(reglages);
  std::string texte = objet.dump(2, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
  // Laid out, a long list can outgrow what the next start reads; the record
  // is then written on one line (a save refuses a text that would still not
  // fit).
  if (texte.size() > TAILLE_MAX_FICHIER) texte = objet.dump(-1, ' ', false, Json::error_handler_t::replace);
  return texte;
}

}  // namespace pimola
