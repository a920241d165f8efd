// A throw-away home folder for one test, removed with everything in it.
#pragma once

#include "common/chemins.hpp"
#include "tests/outils/dossier_temporaire.hpp"
#include "tests/outils/fichiers.hpp"

#include <filesystem>

namespace pimola::essai {

class DossierTemp {
 public:
  DossierTemp()
      : dossier_("pimola-settings"), chemins_(CheminsUtilisateur::depuis_home(dossier_ / "home")) {}

  const std::filesystem::path& racine() const { return dossier_.chemin(); }
  const CheminsUtilisateur& chemins() const { return chemins_; }

 private:
  DossierTemporaire dossier_;
  CheminsUtilisateur chemins_;
};

}  // namespace pimola::essai
