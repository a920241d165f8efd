// A fresh folder under the system's temporary folder, removed with all it
// holds when the test is done.
#pragma once

#include <filesystem>
#include <string_view>

namespace pimola::essai {

class DossierTemporaire {
public:
  // The folder is named <prefixe>-XXXXXX and has mode 0755, so that an
  // unprivileged account can reach what lies below it.
  explicit DossierTemporaire(std::string_view prefixe = "pimola-essai");
  // Folders a test made unreadable or read-only do not stop the clean-up.
  // The processes a test started must have ended: removal is one pass.
  ~DossierTemporaire();
  DossierTemporaire(const DossierTemporaire&) = delete;
  DossierTemporaire& operator=(const DossierTemporaire&) = delete;

  const std::filesystem::path& chemin() const { return chemin_; }
  std::filesystem::path operator/(std::string_view nom) const { return chemin_ / nom; }

private:
  std::filesystem::path chemin_;
};

}  // namespace pimola::essai
