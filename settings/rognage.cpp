#include "settings/lecture.hpp"

#include <glib.h>

namespace pimola {

namespace {

// The Unicode White_Space property: GLib's spaces and two controls it leaves out.
bool est_espace(const char* p) {
  const gunichar c = g_utf8_get_char(p);
  return g_unichar_isspace(c) || c == 0x0B || c == 0x85;
}

}  // namespace


std::string_view rogne(std::string_view texte) {
  const char* debut = texte.data();
  const char* fin = debut + texte.size();
  while (debut < fin && est_espace(debut)) debut = g_utf8_next_char(debut);
  while (fin > debut) {
    const char* avant = g_utf8_find_prev_char(debut, fin);
    if (!est_espace(avant)) break;
    fin = avant;
  }
  return {debut, static_cast<std::size_t>(fin - debut)};
}

}  // namespace pimola
