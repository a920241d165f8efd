#include "tests/outils/dossier_temporaire.hpp"

#include <stdlib.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace pimola::essai {

namespace fs = std::filesystem;

DossierTemporaire::DossierTemporaire(std::string_view prefixe) {
  std::string modele = (fs::temp_directory_path() / (std::string(prefixe) + "-XXXXXX")).string();
  if (mkdtemp(modele.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + modele);
  chemin_ = modele;
  fs::permissions(chemin_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
}


DossierTemporaire::~DossierTemporaire() {
  for (int essai = 0; essai < 40; ++essai) {
    std::error_code ignoree;
    for (auto it = fs::recursive_directory_iterator(chemin_, ignoree);
         it != fs::recursive_directory_iterator(); it.increment(ignoree))
      if (it->is_directory(ignoree) && !it->is_symlink(ignoree))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignoree);
    fs::permissions(chemin_, fs::perms::owner_all, fs::perm_options::add, ignoree);
    fs::remove_all(chemin_, ignoree);
    if (!fs::exists(chemin_, ignoree)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace pimola::essai
