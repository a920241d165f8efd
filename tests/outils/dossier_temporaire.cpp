#include "tests/outils/dossier_temporaire.hpp"

#include <stdlib.h>

#include <iostream>
#include <stdexcept>
#include <string>

namespace pimola::essai {

namespace fs = std::filesystem;

DossierTemporaire::DossierTemporaire(std::string_view prefixe) {
  std::string modele = (fs::temp_directory_path() / (std::string(prefixe) + "-XXXXXX")).string();
  if (mkdtemp(modele.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + modele);
  chemin_ = modele;
  fs::permissions(chemin_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
}


// One pass: the folders a test made unreadable or read-only are opened up
// first, then everything goes. Every test waits for the processes it started
// (the game, sound scripts) before its folder goes, so nothing writes here
// any more; what could still not be removed is said, not hidden.
DossierTemporaire::~DossierTemporaire() {
  std::error_code ignoree;
  fs::permissions(chemin_, fs::perms::owner_all, fs::perm_options::add, ignoree);
  for (auto it = fs::recursive_directory_iterator(chemin_, ignoree); it != fs::recursive_directory_iterator();
       it.increment(ignoree))
    if (it->is_directory(ignoree) && !it->is_symlink(ignoree))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignoree);
  std::error_code erreur;
  fs::remove_all(chemin_, erreur);
  if (erreur) std::cerr << "could not remove " << chemin_ << ": " << erreur.message() << '\n';
}

}  // namespace pimola::essai
