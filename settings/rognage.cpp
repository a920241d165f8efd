#include "settings/rognage.hpp"

#include <glib.h>

namespace pimola {

namespace {

// The Unicode White_Space property; a byte-order mark is not white space.
bool est_espace(gunichar c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}


bool est_ascii(char c) { return static_cast<unsigned char>(c) < 0x80; }


// Whether the character at p is white space, decoded only when it is not
// ASCII: a file may hold megabytes of blanks.
bool espace_en(const char* p) {
  const auto c = static_cast<unsigned char>(*p);
  if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
  return est_espace(g_utf8_get_char(p));
}


}  // namespace


std::string_view rogne(std::string_view texte) {
  const char* debut = texte.data();
  const char* fin = texte.data() + texte.size();
  while (debut < fin && espace_en(debut)) debut = est_ascii(*debut) ? debut + 1 : g_utf8_next_char(debut);
  while (fin > debut) {
    const char* precedent = est_ascii(fin[-1]) ? fin - 1 : g_utf8_find_prev_char(debut, fin);
    if (!precedent || !espace_en(precedent)) break;
    fin = precedent;
  }
  return {debut, static_cast<std::size_t>(fin - debut)};
}

}  // namespace pimola
