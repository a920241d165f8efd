// A throw-away home folder for one test, removed with everything in it, and
// a system configuration folder of its own (never the machine's).
#pragma once

#include "common/chemins.hpp"
#include "tests/outils/dossier_temporaire.hpp"
#include "tests/outils/fichiers.hpp"

#include <filesystem>

namespace pimola::essai {

class DossierTemp {
 public:
  DossierTemp()
      : dossier_("pimola-settings"),
        chemins_(CheminsUtilisateur::depuis_home(dossier_ / "home", {dossier_ / "xdg1", dossier_ / "xdg2"})) {}

  const std::filesystem::path& racine() const { return dossier_.chemin(); }
  const CheminsUtilisateur& chemins() const { return chemins_; }
  // Where the system-wide "pimola.conf" and "language" go (the first of
  // the two system folders).
  std::filesystem::path systeme() const { return dossier_ / "xdg1" / "kavrel"; }

 private:
  DossierTemporaire dossier_;
  CheminsUtilisateur chemins_;
};

}  // namespace pimola::essai
