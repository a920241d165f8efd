#include "fuzz/commun.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace pimola::fuzz {

namespace {

// Under PIMOLA_FUZZ_TMP when set (tools/fuzz.sh removes it, with whatever a
// crashed run left there), else /dev/shm, which keeps millions of small
// writes off the disk, else the temporary folder.
std::filesystem::path base() {
  if (const char* choisi = std::getenv("PIMOLA_FUZZ_TMP"); choisi && *choisi) return choisi;
  if (std::filesystem::is_directory("/dev/shm")) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}


std::filesystem::path fabrique_dossier() {
  std::string modele = (base() / "pimola-fuzz-XXXXXX").string();
  if (mkdtemp(modele.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  // Removed at a normal exit; a crash leaves it behind.
  static const std::filesystem::path dossier = modele;
  std::atexit([] {
    std::error_code ignoree;
    std::filesystem::remove_all(dossier, ignoree);
  });
  return dossier;
}

}  // namespace


const std::filesystem::path& dossier_fuzz() {
  static const std::filesystem::path dossier = fabrique_dossier();
  return dossier;
}


CheminsUtilisateur chemins_fuzz() {
  // No system folder: the machine's own settings stay out of the run.
  auto c = CheminsUtilisateur::depuis_home(dossier_fuzz() / "home", {});
  std::filesystem::create_directories(c.config_dir);
  return c;
}


void ecrit_octets(const std::filesystem::path& chemin, std::string_view octets) {
  const int fd = open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  exige(fd >= 0, "cannot write the input file");
  std::size_t ecrits = 0;
  while (ecrits < octets.size()) {
    const ssize_t n = write(fd, octets.data() + ecrits, octets.size() - ecrits);
    exige(n > 0, "short write of the input file");
    ecrits += static_cast<std::size_t>(n);
  }
  close(fd);
}


void exige(bool condition, const char* message) {
  if (condition) return;
  std::fprintf(stderr, "pimola fuzz: %s\n", message);
  std::abort();
}

}  // namespace pimola::fuzz
