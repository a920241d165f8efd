// The pupils' names as the record keeps them.
#include "settings/lecture.hpp"
#include "settings/systeme.hpp"

#include <glib.h>

#include <algorithm>

namespace pimola {

namespace {

bool a_un_controle(std::string_view nom) {
  return std::any_of(nom.begin(), nom.end(), [](char c) { return g_ascii_iscntrl(c); });
}


// A name as shown in the menu and written in the results: trimmed, cut to
// NOM_ELEVE_MAX characters; nullopt when nothing is left or it holds a
// control character (a line break would split a results line).
std::optional<std::string> nom_propre(const Json& valeur) {
  if (!valeur.is_string()) return std::nullopt;
  const std::string& brut = valeur.get_ref<const std::string&>();
  if (!g_utf8_validate_len(brut.data(), brut.size(), nullptr)) return std::nullopt;
  std::string_view nom = rogne(brut);
  if (static_cast<std::size_t>(g_utf8_strlen(nom.data(), static_cast<gssize>(nom.size()))) > NOM_ELEVE_MAX) {
    const char* fin = g_utf8_offset_to_pointer(nom.data(), NOM_ELEVE_MAX);
    nom = rogne(nom.substr(0, static_cast<std::size_t>(fin - nom.data())));
  }
  if (nom.empty() || a_un_controle(nom)) return std::nullopt;
  return std::string(nom);
}

}  // namespace


// A name typed by hand is taken as it will be kept, or refused: never cut.
std::optional<std::string> nouveau_nom_eleve(const Reglages& r, std::string_view saisi) {
  if (verrouille(r, "eleves") || !g_utf8_validate_len(saisi.data(), saisi.size(), nullptr)) return std::nullopt;
  const std::string_view nom = rogne(saisi);
  const auto longueur = static_cast<std::size_t>(g_utf8_strlen(nom.data(), static_cast<gssize>(nom.size())));
  if (nom.empty() || longueur > NOM_ELEVE_MAX || a_un_controle(nom)) return std::nullopt;
  const std::vector<std::string> liste = eleves(r);
  if (liste.size() >= ELEVES_MAX || std::find(liste.begin(), liste.end(), nom) != liste.end()) return std::nullopt;
  return std::string(nom);
}


std::optional<std::vector<std::string>> noms_eleves(const Json& valeur) {
  if (!valeur.is_array()) return std::nullopt;
  std::vector<std::string> noms;
  for (const Json& un : valeur) {
    if (noms.size() == ELEVES_MAX) break;
    std::optional<std::string> nom = nom_propre(un);
    if (nom && std::find(noms.begin(), noms.end(), *nom) == noms.end()) noms.push_back(std::move(*nom));
  }
  return noms;
}

}  // namespace pimola
