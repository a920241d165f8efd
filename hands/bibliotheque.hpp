// The hand picture library: which pictures of the pictures folder show a left
// or a right hand, and which face of it, as told by their file names alone.
// Paths only: no picture is ever opened here.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/hasard.hpp"

namespace pimola {

// side ("gauche"/"droite") -> nature ("paume"/"dos"/"indifferent") -> paths;
// all six lists always present, each in ascending order of file name.
using Bibliotheque =
    std::map<std::string, std::map<std::string, std::vector<std::filesystem::path>>>;

inline constexpr std::array<std::string_view, 2> NATURES{"paume", "dos"};
inline constexpr std::string_view INDIFFERENT = "indifferent";
inline constexpr std::array<std::string_view, 4> IMAGE_EXTENSIONS{"*.png", "*.jpg", "*.jpeg",
                                                                  "*.gif"};

// The library with its six lists, all empty.
Bibliotheque bibliotheque_vide();

// Reads the folder's own entries; anything unusable gives the empty library.
Bibliotheque scan_images(const std::filesystem::path& images_dir);

// True when the side has at least one picture, of any nature.
bool a_des_images(const Bibliotheque& images, std::string_view cote);

// The natures, among "paume" then "dos", that both sides show.
std::vector<std::string> natures_communes(const Bibliotheque& images);

// One picture of the side for the asked nature, drawn with one draw of
// hasard.indice; nothing, without a draw, when the side has no picture.
std::optional<std::filesystem::path> choisir_image(const Bibliotheque& images,
                                                   std::string_view cote,
                                                   std::string_view nature, Hasard& hasard);

// Side and nature told by one file name; nothing when it holds no side word.
struct Classement {
  std::string cote;
  std::string nature;
};
std::optional<Classement> classe_nom(std::string_view nom_fichier);

// True when the name matches one of IMAGE_EXTENSIONS (letters case-sensitive).
bool nom_d_image(std::string_view nom_fichier);

}  // namespace pimola
