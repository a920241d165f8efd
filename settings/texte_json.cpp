// Reading the settings file's JSON in one pass with an explicit stack: no
// depth can exhaust the C++ stack, and each member costs the same whatever
// how many came before it.
#include "settings/texte_json.hpp"

#include <glib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace pimola::json {

namespace {

// A value within these bounds becomes a tree like any hand-written value;
// beyond them it is kept as text, so that copying, comparing or writing it
// never recurses deeply and never meets a member search per member.
constexpr std::size_t PROFONDEUR_DOCILE = 64;
constexpr std::size_t MEMBRES_DOCILES = 32;
// Counted in values, not bytes, so that the same value read from the file as
// laid out by the writer is taken the same way.
constexpr std::size_t VALEURS_DOCILES = 4096;

bool est_blanc(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool est_chiffre(char c) { return c >= '0' && c <= '9'; }


int chiffre_hexa(char c) {
  if (est_chiffre(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}


// The four hex digits after "\u" at i, or -1.
long quatre_hexa(std::string_view t, std::size_t i) {
  if (i + 4 > t.size()) return -1;
  long valeur = 0;
  for (std::size_t k = i; k < i + 4; ++k) {
    const int chiffre = chiffre_hexa(t[k]);
    if (chiffre < 0) return -1;
    valeur = valeur * 16 + chiffre;
  }
  return valeur;
}


void ajoute_utf8(std::string& sortie, gunichar point) {
  char octets[6];
  sortie.append(octets, static_cast<std::size_t>(g_unichar_to_utf8(point, octets)));
}


// "\uXXXX" at i (just after the backslash's 'u'): a code point, joining a
// surrogate pair; a lone surrogate is an error, as in any strict reader.
bool lit_echappement_u(std::string_view t, std::size_t& i, std::string* sortie) {
  long point = quatre_hexa(t, i);
  if (point < 0 || (point >= 0xDC00 && point <= 0xDFFF)) return false;
  i += 4;
  if (point >= 0xD800 && point <= 0xDBFF) {
    if (i + 2 > t.size() || t[i] != '\\' || t[i + 1] != 'u') return false;
    const long bas = quatre_hexa(t, i + 2);
    if (bas < 0xDC00 || bas > 0xDFFF) return false;
    point = 0x10000 + ((point - 0xD800) << 10) + (bas - 0xDC00);
    i += 6;
  }
  if (sortie) ajoute_utf8(*sortie, static_cast<gunichar>(point));
  return true;
}


bool lit_echappement(std::string_view t, std::size_t& i, std::string* sortie) {
  if (i >= t.size()) return false;
  const char c = t[i++];
  if (c == 'u') return lit_echappement_u(t, i, sortie);
  static constexpr std::string_view CODES = "\"\\/bfnrt";
  static constexpr std::string_view VALEURS = "\"\\/\b\f\n\r\t";
  const std::size_t k = CODES.find(c);
  if (k == std::string_view::npos) return false;
  if (sortie) sortie->push_back(VALEURS[k]);
  return true;
}


// The string whose opening quote is at i; i ends past its closing quote. The
// text is already valid UTF-8, so only escapes and control bytes are checked.
bool lit_chaine(std::string_view t, std::size_t& i, std::string* sortie) {
  if (i >= t.size() || t[i] != '"') return false;
  ++i;
  while (i < t.size()) {
    const std::size_t debut = i;
    while (i < t.size() && t[i] != '"' && t[i] != '\\' && static_cast<unsigned char>(t[i]) >= 0x20) ++i;
    if (sortie) sortie->append(t.substr(debut, i - debut));
    if (i >= t.size() || static_cast<unsigned char>(t[i]) < 0x20) return false;
    if (t[i++] == '"') return true;
    if (!lit_echappement(t, i, sortie)) return false;
  }
  return false;
}


// The end of the number that starts at i, or npos: -?(0|[1-9]\d*)(\.\d+)?([eE][+-]?\d+)?
std::size_t fin_du_nombre(std::string_view t, std::size_t i) {
  const auto chiffres = [&](std::size_t k) {
    const std::size_t debut = k;
    while (k < t.size() && est_chiffre(t[k])) ++k;
    return k == debut ? std::string_view::npos : k;
  };
  if (i < t.size() && t[i] == '-') ++i;
  if (i < t.size() && t[i] == '0') ++i;
  else if ((i = chiffres(i)) == std::string_view::npos) return i;
  if (i < t.size() && t[i] == '.' && (i = chiffres(i + 1)) == std::string_view::npos) return i;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    i = chiffres(i);
  }
  return i;
}

}  // namespace


// ---- Numbers -------------------------------------------------------------

namespace {

// A decimal number as sign, significant digits and the power of ten of the
// point before them (0.d1d2... x 10^puissance); zero has no digits.
struct Decimal {
  bool negatif = false;
  std::string chiffres;
  long long puissance = 0;
  bool valable = true;  // false when the exponent is too long to hold
};


Decimal decimal_de(std::string_view texte) {
  Decimal d;
  std::size_t i = 0;
  if (i < texte.size() && texte[i] == '-') {
    d.negatif = true;
    ++i;
  }
  long long avant_point = 0;
  bool point = false;
  for (; i < texte.size() && (est_chiffre(texte[i]) || texte[i] == '.'); ++i) {
    if (texte[i] == '.') point = true;
    else if (d.chiffres.empty() && texte[i] == '0') avant_point -= point ? 1 : 0;
    else {
      d.chiffres.push_back(texte[i]);
      avant_point += point ? 0 : 1;
    }
  }
  long long exposant = 0;
  if (i < texte.size()) {
    const std::string_view e = texte.substr(i + 1 + (texte[i + 1] == '+'));
    const auto [fin, erreur] = std::from_chars(e.data(), e.data() + e.size(), exposant);
    d.valable = erreur == std::errc{} && fin == e.data() + e.size() && std::llabs(exposant) < (1LL << 40);
  }
  while (!d.chiffres.empty() && d.chiffres.back() == '0') d.chiffres.pop_back();
  d.puissance = avant_point + exposant;
  return d;
}


bool meme_nombre(std::string_view a, std::string_view b) {
  const Decimal x = decimal_de(a), y = decimal_de(b);
  if (!x.valable || !y.valable) return false;
  if (x.chiffres.empty() || y.chiffres.empty()) return x.chiffres.empty() && y.chiffres.empty();
  return x.negatif == y.negatif && x.chiffres == y.chiffres && x.puissance == y.puissance;
}


double double_du_texte(std::string_view texte) {
  const std::string copie(texte);
  return g_ascii_strtod(copie.c_str(), nullptr);
}


template <typename Entier>
std::optional<Entier> entier_du_texte(std::string_view texte) {
  Entier valeur{};
  const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
  if (erreur != std::errc{} || fin != texte.data() + texte.size()) return std::nullopt;
  return valeur;
}


// A whole number of at most 18 digits, which no integer type can overflow:
// nearly every number of a settings file.
std::optional<std::int64_t> entier_court(std::string_view texte) {
  const bool negatif = texte.starts_with('-');
  const std::string_view chiffres = texte.substr(negatif ? 1 : 0);
  if (chiffres.empty() || chiffres.size() > 18) return std::nullopt;
  std::int64_t valeur = 0;
  for (const char c : chiffres) {
    if (!est_chiffre(c)) return std::nullopt;
    valeur = valeur * 10 + (c - '0');
  }
  return negatif ? -valeur : valeur;
}


bool est_entier(std::string_view texte) {
  return std::none_of(texte.begin(), texte.end(), [](char c) { return c == '.' || c == 'e' || c == 'E'; });
}


// Whether the tree's number, written back, names the very value read: a whole
// number that fits 64 bits, or a double whose shortest text is the same number.
bool nombre_exact(std::string_view texte) {
  if (entier_court(texte)) return true;
  if (est_entier(texte)) {
    if (texte.starts_with('-') ? entier_du_texte<std::int64_t>(texte).has_value()
                               : entier_du_texte<std::uint64_t>(texte).has_value())
      return true;
  }
  const double valeur = double_du_texte(texte);
  if (!std::isfinite(valeur)) return false;
  char tampon[64];
  const char* fin = nlohmann::detail::to_chars(tampon, tampon + sizeof tampon, valeur);
  return meme_nombre(texte, std::string_view(tampon, static_cast<std::size_t>(fin - tampon)));
}


Config nombre_en_arbre(std::string_view texte) {
  // Signed or not as the general case below makes them.
  if (const std::optional<std::int64_t> n = entier_court(texte)) {
    return texte.starts_with('-') ? Config(*n) : Config(static_cast<std::uint64_t>(*n));
  }
  if (est_entier(texte)) {
    if (texte.starts_with('-')) {
      if (const auto n = entier_du_texte<std::int64_t>(texte)) return Config(*n);
    } else if (const auto n = entier_du_texte<std::uint64_t>(texte)) {
      return Config(*n);
    }
  }
  return Config(double_du_texte(texte));
}

}  // namespace


std::optional<double> nombre_garde(std::string_view texte) {
  if (texte.empty() || fin_du_nombre(texte, 0) != texte.size()) return std::nullopt;
  return double_du_texte(texte);
}


// ---- The scan ------------------------------------------------------------

namespace {

// A docile value as a tree; its depth is bounded, so recursion is safe here.
Config arbre(std::string_view t, std::size_t& i) {
  while (est_blanc(t[i])) ++i;
  const char c = t[i];
  if (c == '"') {
    std::string chaine;
    lit_chaine(t, i, &chaine);
    return Config(std::move(chaine));
  }
  if (c == 't' || c == 'n') i += 4;
  if (c == 'f') i += 5;
  if (c == 't' || c == 'f') return Config(c == 't');
  if (c == 'n') return Config(nullptr);
  if (c != '{' && c != '[') {
    const std::size_t fin = fin_du_nombre(t, i);
    const std::string_view texte = t.substr(i, fin - i);
    i = fin;
    return nombre_en_arbre(texte);
  }
  Config conteneur = c == '{' ? Config::object() : Config::array();
  for (++i;;) {
    while (est_blanc(t[i])) ++i;
    if (t[i] == ',') ++i;
    while (est_blanc(t[i])) ++i;
    if (t[i] == '}' || t[i] == ']') return ++i, conteneur;
    if (c == '[') {
      conteneur.push_back(arbre(t, i));
      continue;
    }
    std::string cle;
    lit_chaine(t, i, &cle);
    while (est_blanc(t[i]) || t[i] == ':') ++i;
    // A repeated key keeps its first place and its last value.
    conteneur[cle] = arbre(t, i);
  }
}


// The value's compact text: white space dropped, strings escaped anew,
// numbers exactly as written. A string without escapes is already as the
// writer would escape it (raw control bytes cannot be in it), so it is
// copied whole, as is every run of other characters.
std::string compacte(std::string_view t) {
  std::string sortie;
  sortie.reserve(t.size());
  for (std::size_t i = 0; i < t.size();) {
    std::size_t fin = i;
    if (est_blanc(t[i])) {
      ++i;
    } else if (t[i] == '"') {
      for (++fin; fin < t.size() && t[fin] != '"' && t[fin] != '\\';) ++fin;
      if (fin < t.size() && t[fin] == '"') {
        sortie.append(t.substr(i, fin + 1 - i));
        i = fin + 1;
        continue;
      }
      std::string chaine;
      lit_chaine(t, i, &chaine);
      ajoute_chaine(sortie, chaine);
    } else {
      while (fin < t.size() && t[fin] != '"' && !est_blanc(t[fin])) ++fin;
      sortie.append(t.substr(i, fin - i));
      i = fin;
    }
  }
  return sortie;
}


// A value as the record keeps it: a tree when docile, else its compact text.
Config valeur_lue(std::string_view valeur, bool docile) {
  if (docile) {
    std::size_t i = 0;
    return arbre(valeur, i);
  }
  const std::string compact = compacte(valeur);
  return Config::binary(Config::binary_t::container_type(compact.begin(), compact.end()),
                        SOUS_TYPE_TEXTE);
}


class Lecteur {
public:
  Lecteur(std::string_view texte, Destinataire& destinataire) : t_(texte), destinataire_(destinataire) {}

  bool objet() {
    blancs();
    if (!prend('{')) return false;
    blancs();
    if (!prend('}')) {
      do {
        if (!membre()) return false;
        blancs();
      } while (prend(','));
      if (!prend('}')) return false;
    }
    blancs();
    return i_ == t_.size();
  }

private:
  void blancs() {
    while (i_ < t_.size() && est_blanc(t_[i_])) ++i_;
  }

  bool prend(char c) {
    if (i_ >= t_.size() || t_[i_] != c) return false;
    ++i_;
    return true;
  }

  // The key whose opening quote is at i_: a view of the text itself when it
  // holds no escape (nearly always), else decoded into cle_.
  std::optional<std::string_view> cle_du_membre() {
    const std::size_t debut = i_ + 1;
    if (!lit_chaine(t_, i_, nullptr)) return std::nullopt;
    const std::string_view brute = t_.substr(debut, i_ - 1 - debut);
    if (brute.find('\\') == std::string_view::npos) return brute;
    cle_.clear();
    std::size_t j = debut - 1;
    lit_chaine(t_, j, &cle_);
    return cle_;
  }

  bool membre() {
    blancs();
    const std::optional<std::string_view> cle = cle_du_membre();
    if (!cle) return false;
    blancs();
    if (!prend(':')) return false;
    blancs();
    const std::size_t debut = i_;
    if (!valeur()) return false;
    const bool docile = docile_ && profondeur_max_ <= PROFONDEUR_DOCILE && membres_max_ <= MEMBRES_DOCILES &&
                        valeurs_ <= VALEURS_DOCILES;
    destinataire_.membre(*cle, valeur_lue(t_.substr(debut, i_ - debut), docile));
    return true;
  }

  enum class Pas { erreur, ouvert, fini };

  // One value and everything inside it, with the open containers on pile_.
  bool valeur() {
    pile_.clear();
    profondeur_max_ = membres_max_ = valeurs_ = 0;
    docile_ = true;
    echec_ = false;
    for (;;) {
      const Pas pas = debut_de_valeur();
      if (pas == Pas::erreur) return false;
      if (pas == Pas::ouvert) continue;
      if (pile_.empty()) return true;
      if (!apres_valeur()) return !echec_;
    }
  }

  // Reads a scalar, or opens a container (closing it at once when empty).
  Pas debut_de_valeur() {
    ++valeurs_;
    blancs();
    if (i_ >= t_.size()) return Pas::erreur;
    const char c = t_[i_];
    if (c != '{' && c != '[') return scalaire() ? Pas::fini : Pas::erreur;
    ++i_;
    pile_.push_back(c == '{' ? '}' : ']');
    profondeur_max_ = std::max(profondeur_max_, pile_.size());
    if (pile_.size() <= PROFONDEUR_DOCILE) membres_[pile_.size() - 1] = 0;
    blancs();
    if (prend(pile_.back())) {
      pile_.pop_back();
      return Pas::fini;
    }
    return c == '[' || cle() ? Pas::ouvert : Pas::erreur;
  }

  // After a value: closes what ends there; true when another value follows.
  bool apres_valeur() {
    while (!pile_.empty()) {
      blancs();
      if (prend(pile_.back())) {
        pile_.pop_back();
        continue;
      }
      if (prend(',') && (pile_.back() == ']' || cle())) return true;
      echec_ = true;
      return false;
    }
    return false;
  }

  bool cle() {
    blancs();
    if (!lit_chaine(t_, i_, nullptr)) return false;
    blancs();
    // Beyond the docile depth the counts no longer matter: such a value is
    // kept as text anyway.
    if (pile_.size() <= PROFONDEUR_DOCILE) membres_max_ = std::max(membres_max_, ++membres_[pile_.size() - 1]);
    return prend(':');
  }

  bool scalaire() {
    const char c = t_[i_];
    if (c == '"') return lit_chaine(t_, i_, nullptr);
    if (c == 't' || c == 'f' || c == 'n') {
      const std::string_view mot = c == 't' ? "true" : c == 'f' ? "false" : "null";
      if (!t_.substr(i_).starts_with(mot)) return false;
      i_ += mot.size();
      return true;
    }
    const std::size_t fin = fin_du_nombre(t_, i_);
    if (fin == std::string_view::npos || fin == i_) return false;
    if (docile_) docile_ = nombre_exact(t_.substr(i_, fin - i_));
    i_ = fin;
    return true;
  }

  std::string_view t_;
  Destinataire& destinataire_;
  std::size_t i_ = 0;
  std::string cle_;   // the last key that held an escape, decoded
  std::vector<char> pile_;  // the closing character of each open container
  std::size_t membres_[PROFONDEUR_DOCILE] = {};
  std::size_t profondeur_max_ = 0;
  std::size_t membres_max_ = 0;
  std::size_t valeurs_ = 0;
  bool docile_ = true;
  bool echec_ = false;
};

}  // namespace


bool lit_membres(std::string_view texte, Destinataire& destinataire) {
  return Lecteur(texte, destinataire).objet();
}


std::optional<std::string_view> texte_garde(const Config& valeur) {
  if (!valeur.is_binary()) return std::nullopt;
  const Config::binary_t& octets = valeur.get_binary();
  if (!octets.has_subtype() || octets.subtype() != SOUS_TYPE_TEXTE) return std::nullopt;
  return std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size());
}

}  // namespace pimola::json
