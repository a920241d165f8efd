// Merging the settings file's members in one pass over sequential memory.
#include "settings/fusion.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

namespace pimola {

namespace {

constexpr std::uint64_t PLACE = 0xFFFFFFFF;


std::uint64_t empreinte(std::string_view cle) {
  return std::hash<std::string_view>{}(cle) & PLACE;
}


// The number of colons, eight bytes at a time: `un_par_octet` holds 1 in
// exactly each byte of the word that is ':', and the product adds those up
// in its top byte.
std::size_t deux_points(std::string_view texte) {
  constexpr std::uint64_t UNS = 0x0101010101010101, BAS7 = 0x7F7F7F7F7F7F7F7F;
  std::size_t compte = 0, i = 0;
  for (; i + 8 <= texte.size(); i += 8) {
    std::uint64_t mot;
    std::memcpy(&mot, texte.data() + i, 8);
    const std::uint64_t nul_si_deux_points = mot ^ (UNS * ':');
    const std::uint64_t un_par_octet = ~(((nul_si_deux_points & BAS7) + BAS7) | nul_si_deux_points | BAS7) >> 7;
    compte += static_cast<std::size_t>((un_par_octet * UNS) >> 56);
  }
  return compte + static_cast<std::size_t>(std::count(texte.begin() + static_cast<std::ptrdiff_t>(i), texte.end(), ':'));
}


// Every member has a colon, and takes at least four bytes (`"":0,`). The
// reservation is only address space until members fill it, so an estimate
// far too high (colons in strings, nested members) costs nothing.
std::size_t membres_au_plus(std::string_view texte) {
  return std::min(deux_points(texte), texte.size() / 4) + 1;
}


// Sorts by the hash in the high half, equal hashes keeping their order (so
// their places stay ascending): three passes of eleven bits over sequential
// memory, their counts taken in one.
void trie_par_empreinte(std::vector<std::uint64_t>& v) {
  constexpr unsigned BITS = 11, PASSES = 3;
  constexpr std::uint64_t MASQUE = (1u << BITS) - 1;
  std::vector<std::array<std::size_t, 1u << BITS>> debuts(PASSES);
  for (const std::uint64_t e : v) {
    for (unsigned p = 0; p < PASSES; ++p) ++debuts[p][(e >> (32 + BITS * p)) & MASQUE];
  }
  std::vector<std::uint64_t> tampon(v.size());
  for (unsigned p = 0; p < PASSES; ++p) {
    std::size_t somme = 0;
    for (std::size_t& debut : debuts[p]) somme += std::exchange(debut, somme);
    for (const std::uint64_t e : v) tampon[debuts[p][(e >> (32 + BITS * p)) & MASQUE]++] = e;
    v.swap(tampon);
  }
}


void marque(std::vector<char>& retires, std::size_t taille, std::size_t k) {
  if (retires.empty()) retires.assign(taille, 0);
  retires[k] = 1;
}

}  // namespace


Fusion::Fusion(Config& config, std::string_view texte)
    : objet_(config.get_ref<Config::object_t&>()), tete_(objet_.size()) {
  const std::size_t estimation = membres_au_plus(texte);
  objet_.reserve(objet_.size() + estimation);
  empreintes_.reserve(estimation);
}


void Fusion::membre(std::string_view cle, Config&& valeur) {
  for (std::size_t k = 0; k < tete_; ++k) {
    if (entree(k).first == cle) {
      entree(k).second = std::move(valeur);
      return;
    }
  }
  if (!place_voix_ && cle == CLE_VOIX) place_voix_ = objet_.size();
  empreintes_.push_back(empreinte(cle) << 32 | objet_.size());
  objet_.emplace_back(std::string(cle), std::move(valeur));
}


void Fusion::termine() {
  std::vector<char> retires;  // empty while nothing is to be taken out
  replie_les_doubles(retires);
  // "voix" read after other members of the file still goes right after the
  // defaults; a file written by the game has it there already.
  if (!retires.empty() || place_voix_.value_or(tete_) != tete_) reordonne(retires);
}


Config::object_t::value_type& Fusion::entree(std::size_t k) {
  return *(objet_.begin() + static_cast<std::ptrdiff_t>(k));
}


void Fusion::replie_les_doubles(std::vector<char>& retires) {
  if (empreintes_.size() < 2) return;
  trie_par_empreinte(empreintes_);
  for (std::size_t debut = 0; debut < empreintes_.size();) {
    std::size_t fin = debut + 1;
    while (fin < empreintes_.size() && (empreintes_[fin] >> 32) == (empreintes_[debut] >> 32)) ++fin;
    if (fin - debut > 1) replie_serie(debut, fin, retires);
    debut = fin;
  }
}


// Members of one hash (nearly always one key): sorted by key, places kept in
// order, so that each key's first place takes its last value.
void Fusion::replie_serie(std::size_t debut, std::size_t fin, std::vector<char>& retires) {
  std::vector<std::size_t> places;
  for (std::size_t k = debut; k < fin; ++k) places.push_back(empreintes_[k] & PLACE);
  std::stable_sort(places.begin(), places.end(),
                   [this](std::size_t a, std::size_t b) { return entree(a).first < entree(b).first; });
  for (std::size_t a = 0; a < places.size();) {
    std::size_t b = a + 1;
    while (b < places.size() && entree(places[b]).first == entree(places[a]).first) ++b;
    if (b - a > 1) entree(places[a]).second = std::move(entree(places[b - 1]).second);
    for (std::size_t k = a + 1; k < b; ++k) marque(retires, objet_.size(), places[k]);
    a = b;
  }
}


// Rare (a file with a repeated key, or "voix" out of place): the record is
// built anew, "voix" after the defaults and without the repeated members.
void Fusion::reordonne(const std::vector<char>& retires) {
  Config::object_t nouveau;
  nouveau.reserve(objet_.size());
  const auto garde = [&](std::size_t k) {
    if (retires.empty() || !retires[k]) nouveau.emplace_back(entree(k).first, std::move(entree(k).second));
  };
  for (std::size_t k = 0; k < tete_; ++k) garde(k);
  if (place_voix_) garde(*place_voix_);
  for (std::size_t k = tete_; k < objet_.size(); ++k) {
    if (k != place_voix_) garde(k);
  }
  objet_.swap(nouveau);
}

}  // namespace pimola
