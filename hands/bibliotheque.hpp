// The hand picture library: which pictures of the pictures folder show a left
// or a right hand, and which face of it, as told by their file names alone.
// Paths only: no picture is ever opened here.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/domaine.hpp"
#include "common/hasard.hpp"

namespace pimola {

// The pictures of each side and face: six lists of file names, each in
// ascending order, in one folder. A path is made only for the picture drawn:
// a folder of 100,000 entries would otherwise cost a path, and its parsed
// parts, for each of them.
class Bibliotheque {
public:
  Bibliotheque() = default;
  explicit Bibliotheque(std::filesystem::path dossier) : dossier_(std::move(dossier)) {}

  const std::vector<std::string>& noms(Cote cote, Nature nature) const { return listes_[indice(cote, nature)]; }
  std::filesystem::path chemin(const std::string& nom) const { return dossier_ / nom; }
  // A name, or a whole path when the library has no folder.
  void ajoute(Cote cote, Nature nature, std::string nom) { listes_[indice(cote, nature)].push_back(std::move(nom)); }
  bool operator==(const Bibliotheque&) const = default;

private:
  static std::size_t indice(Cote cote, Nature nature) {
    return static_cast<std::size_t>(cote) * 3 + static_cast<std::size_t>(nature);
  }
  std::filesystem::path dossier_;
  std::array<std::vector<std::string>, 6> listes_;
};

// The two stated faces, in the order in which a common one is drawn.
inline constexpr std::array<Nature, 2> NATURES{Nature::paume, Nature::dos};
inline constexpr std::array<Nature, 3> TOUTES_NATURES{Nature::paume, Nature::dos,
                                                       Nature::indifferent};
inline constexpr std::array<std::string_view, 4> IMAGE_EXTENSIONS{"*.png", "*.jpg", "*.jpeg",
                                                                  "*.gif"};

// The library with its six lists, all empty.
Bibliotheque bibliotheque_vide();

// Reads the folder's own entries; anything unusable gives the empty library.
Bibliotheque scan_images(const std::filesystem::path& images_dir);

// True when the side has at least one picture, of any nature.
bool a_des_images(const Bibliotheque& images, Cote cote);

// The stated faces, among paume then dos, that both sides show.
std::vector<Nature> natures_communes(const Bibliotheque& images);

// One picture of the side for the asked nature, drawn with one draw of
// hasard.indice; nothing, without a draw, when the side has no picture.
std::optional<std::filesystem::path> choisir_image(const Bibliotheque& images,
                                                   Cote cote, Nature nature, Hasard& hasard);

// Side and nature told by one file name; nothing when it holds no side word.
struct Classement {
  Cote cote;
  Nature nature;
  bool operator==(const Classement&) const = default;
};
std::optional<Classement> classe_nom(std::string_view nom_fichier);

// True when the name matches one of IMAGE_EXTENSIONS (letters case-sensitive).
bool nom_d_image(std::string_view nom_fichier);

}  // namespace pimola
