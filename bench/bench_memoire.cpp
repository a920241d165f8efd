// Peak memory of preparing one picture, in a fresh process: the kernel's
// high-water mark (VmHWM) once the libraries are warm, then after the
// preparation. Prints "baseline_kB peak_kB".
//   bench_memoire PICTURE [ANGLE]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/texture.hpp"
#include "hands/preparation.hpp"

namespace {

// What the window makes of one picture: its pixels, then their texture.
pimola::RefPtr<GdkTexture> texture_de(const std::optional<std::filesystem::path>& chemin, double angle = 0.0) {
  return pimola::charge_texture(chemin, angle);
}

long vmhwm_ko() {
  std::ifstream statut("/proc/self/status");
  std::string ligne;
  while (std::getline(statut, ligne))
    if (ligne.rfind("VmHWM:", 0) == 0) return std::strtol(ligne.c_str() + 6, nullptr, 10);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s PICTURE [ANGLE]\n", argv[0]);
    return 2;
  }
  const double angle = argc == 3 ? std::atof(argv[2]) : 0.0;
  // The placeholder loads the texture code; a missing file loads the picture
  // loaders' registry: neither holds picture memory afterwards.
  auto chaude = texture_de(std::nullopt);
  auto absente = texture_de(std::filesystem::path("/nonexistent.png"));
  const long avant = vmhwm_ko();
  auto texture = texture_de(std::filesystem::path(argv[1]), angle);
  const long apres = vmhwm_ko();
  std::printf("%ld %ld\n", avant, apres);
  return texture ? 0 : 1;
}
