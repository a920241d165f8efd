// Writing the settings file's JSON: compact text first, then laid out two
// spaces a level in one pass over that text, so that no depth recurses.
#include "settings/texte_json.hpp"

#include <glib.h>

#include <algorithm>
#include <cstdint>

namespace pimola::json {

namespace {

// The short escapes, lower-case \u00xx for the other control bytes, every
// other byte as itself (non-ASCII stays readable in the file).
void ajoute_echappe(std::string& sortie, unsigned char c) {
  static constexpr char HEXA[] = "0123456789abcdef";
  switch (c) {
    case '"': sortie += "\\\""; return;
    case '\\': sortie += "\\\\"; return;
    case '\b': sortie += "\\b"; return;
    case '\f': sortie += "\\f"; return;
    case '\n': sortie += "\\n"; return;
    case '\r': sortie += "\\r"; return;
    case '\t': sortie += "\\t"; return;
    default: break;
  }
  if (c >= 0x20) {
    sortie.push_back(static_cast<char>(c));
    return;
  }
  sortie += "\\u00";
  sortie.push_back(HEXA[c >> 4]);
  sortie.push_back(HEXA[c & 0xF]);
}


// Where the string whose opening quote is at i ends (past its closing quote).
std::size_t fin_de_chaine(std::string_view t, std::size_t i) {
  for (++i; i < t.size(); ++i) {
    if (t[i] == '\\') ++i;
    else if (t[i] == '"') return i + 1;
  }
  return t.size();
}


// Counts or writes the laid-out text; the same walk serves both.
class Page {
public:
  explicit Page(std::string* sortie) : sortie_(sortie) {}

  void ajoute(std::string_view morceau) {
    taille_ += morceau.size();
    if (sortie_) sortie_->append(morceau);
  }
  void nouvelle_ligne(std::size_t profondeur) {
    taille_ += 1 + 2 * profondeur;
    if (!sortie_) return;
    sortie_->push_back('\n');
    sortie_->append(2 * profondeur, ' ');
  }
  std::uint64_t taille() const { return taille_; }

private:
  std::string* sortie_;
  std::uint64_t taille_ = 0;
};


// Lays out the token at i and gives the index past it.
std::size_t met_en_page_un(std::string_view t, std::size_t i, std::size_t& profondeur, Page& page) {
  const char c = t[i];
  switch (c) {
    case '"': {
      const std::size_t fin = fin_de_chaine(t, i);
      page.ajoute(t.substr(i, fin - i));
      return fin;
    }
    case '{':
    case '[':
      if (i + 1 < t.size() && (t[i + 1] == '}' || t[i + 1] == ']')) {
        page.ajoute(t.substr(i, 2));
        return i + 2;
      }
      page.ajoute(t.substr(i, 1));
      page.nouvelle_ligne(++profondeur);
      return i + 1;
    case '}':
    case ']':
      page.nouvelle_ligne(--profondeur);
      page.ajoute(t.substr(i, 1));
      return i + 1;
    case ',':
      page.ajoute(",");
      page.nouvelle_ligne(profondeur);
      return i + 1;
    case ':':
      page.ajoute(": ");
      return i + 1;
    default: {
      const std::size_t fin = std::min(t.find_first_of("\",:{}[]", i), t.size());
      page.ajoute(t.substr(i, fin - i));
      return fin;
    }
  }
}


// Stops as soon as the text passes `limite`: a record nested a hundred
// thousand levels would take gigabytes laid out.
bool met_en_page(std::string_view t, Page& page, std::uint64_t limite) {
  std::size_t profondeur = 0;
  for (std::size_t i = 0; i < t.size() && page.taille() <= limite;) {
    i = met_en_page_un(t, i, profondeur, page);
  }
  return page.taille() <= limite;
}

}  // namespace


void ajoute_chaine(std::string& sortie, std::string_view chaine) {
  if (!g_utf8_validate_len(chaine.data(), chaine.size(), nullptr)) {
    ajoute_compact(sortie, Config(std::string(chaine)));
    return;
  }
  sortie.push_back('"');
  for (const char c : chaine) ajoute_echappe(sortie, static_cast<unsigned char>(c));
  sortie.push_back('"');
}


void ajoute_compact(std::string& sortie, const Config& valeur) {
  if (const std::optional<std::string_view> texte = texte_garde(valeur)) {
    sortie.append(*texte);
    return;
  }
  // A path that is not valid UTF-8 (possible from the folder dialog) gets
  // U+FFFD in place of its bad bytes, so that the file stays readable.
  sortie += valeur.dump(-1, ' ', /*ensure_ascii=*/false, Config::error_handler_t::replace);
}


std::optional<std::string> indente(std::string_view compact, std::size_t limite) {
  Page mesure(nullptr);
  if (!met_en_page(compact, mesure, limite)) return std::nullopt;
  std::string sortie;
  sortie.reserve(mesure.taille());
  Page page(&sortie);
  met_en_page(compact, page, limite);
  return sortie;
}

}  // namespace pimola::json
