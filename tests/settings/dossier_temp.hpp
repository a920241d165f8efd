// A throw-away home folder for one test, removed with everything in it.
#pragma once

#include "common/chemins.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace pimola::essai {

class DossierTemp {
 public:
  DossierTemp() {
    std::string modele = (std::filesystem::temp_directory_path() / "pimola-settings-XXXXXX").string();
    if (mkdtemp(modele.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    racine_ = modele;
    chemins_ = CheminsUtilisateur::depuis_home(racine_ / "home");
  }
  ~DossierTemp() {
    std::error_code ignoree;
    std::filesystem::permissions(racine_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignoree);
    std::filesystem::remove_all(racine_, ignoree);
  }
  DossierTemp(const DossierTemp&) = delete;
  DossierTemp& operator=(const DossierTemp&) = delete;

  const std::filesystem::path& racine() const { return racine_; }
  const CheminsUtilisateur& chemins() const { return chemins_; }

 private:
  std::filesystem::path racine_;
  CheminsUtilisateur chemins_;
};


inline void ecrit_fichier(const std::filesystem::path& chemin, std::string_view contenu) {
  std::filesystem::create_directories(chemin.parent_path());
  std::ofstream sortie(chemin, std::ios::binary | std::ios::trunc);
  sortie.write(contenu.data(), static_cast<std::streamsize>(contenu.size()));
  ASSERT_TRUE(sortie.good()) << chemin;
}


inline std::string lit_fichier(const std::filesystem::path& chemin) {
  std::ifstream entree(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(entree), std::istreambuf_iterator<char>()};
}

}  // namespace pimola::essai
