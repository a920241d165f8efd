// The shared language file: one code, any white space around it, any case.
// The system-wide one stands in for an account that has none.
#include "common/glib_ptr.hpp"
#include "settings/config.hpp"
#include "settings/lecture.hpp"
#include "settings/systeme.hpp"
#include "texts/texts.hpp"

#include <glib.h>

#include <string_view>
#include <system_error>

namespace pimola {

namespace {

std::filesystem::path fichier_langue(const CheminsUtilisateur& c) {
  std::error_code erreur;
  if (std::filesystem::exists(std::filesystem::symlink_status(c.language_file, erreur))) return c.language_file;
  return fichier_systeme(c, "language").value_or(c.language_file);
}

}  // namespace


std::string langue_systeme(const CheminsUtilisateur& c) {
  const std::optional<std::string> contenu = lit_fichier_utf8(fichier_langue(c));
  if (!contenu) return "fr";
  const std::string_view code = rogne(*contenu);
  // A code is two letters; lowercase never joins characters, so a longer text
  // (16 characters at least) cannot become one, and is not lowered whole.
  if (code.size() > 64) return "fr";
  const GCharPtr minuscules(g_utf8_strdown(code.data(), static_cast<gssize>(code.size())));
  if (!minuscules || !est_code_langue(minuscules.get())) return "fr";
  return minuscules.get();
}

}  // namespace pimola
