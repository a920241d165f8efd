#include "common/glib_ptr.hpp"
#include "settings/config.hpp"
#include "settings/lecture_fichier.hpp"

#include <glib.h>

#include <system_error>

namespace pimola {

std::string ecrit_config(const Config& config) {
  // Two-space indentation, "{}" and "[]" for empty containers, the short
  // escapes and lower-case \u00xx, non-ASCII as itself, no final line break.
  // A path that is not valid UTF-8 (possible from the folder dialog) gets
  // U+FFFD in place of its bad bytes, so that the file stays readable.
  return config.dump(2, ' ', /*ensure_ascii=*/false, Config::error_handler_t::replace);
}


void sauvegarde_config(const Config& config, const CheminsUtilisateur& c) {
  try {
    std::error_code erreur;
    std::filesystem::create_directories(c.config_dir, erreur);
    if (erreur) return;
    const std::string texte = ecrit_config(config);
    // A text the next start would refuse to read is not written: the file on
    // disk stays the last one that reads back, instead of every setting.
    if (texte.size() > TAILLE_MAX_FICHIER) return;
    // A temporary file in the same folder, flushed to disk, then renamed over
    // the old one: a crash or a full disk never leaves a half-written file,
    // and the temporary file is removed when anything fails.
    GError* brut = nullptr;
    g_file_set_contents_full(c.config_file.c_str(), texte.data(), static_cast<gssize>(texte.size()),
                             static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT |
                                                                G_FILE_SET_CONTENTS_DURABLE),
                             0666, &brut);
    const GErrorPtr ignoree(brut);
  } catch (...) {
    // A failed write changes nothing on disk and nothing in memory.
  }
}

}  // namespace pimola
