// Prepares one picture file as a button does and prints the time it took and
// the peak memory it added over the process's baseline, measured after the
// placeholder was made once (libraries loaded, heap warmed):
//   prepare_une_image FILE [ANGLE]
// prints: FILE  <ms> ms (CPU <ms> ms)  +<KiB> KiB peak over <KiB> KiB  picture|placeholder
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "hands/preparation.hpp"

namespace {

long pic_kio() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// User and system time: the wall clock of a shared machine says little.
double cpu_ms() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE [ANGLE]\n", argv[0]);
    return 2;
  }
  try {
    const double angle = argc > 2 ? std::atof(argv[2]) : 0.0;
    pimola::prepare_image(std::nullopt);
    const long base = pic_kio();
    const double cpu = cpu_ms();
    const auto debut = std::chrono::steady_clock::now();
    const pimola::ImageRGBA canevas = pimola::prepare_image(std::filesystem::path(argv[1]), angle);
    const std::chrono::duration<double, std::milli> duree = std::chrono::steady_clock::now() - debut;
    const bool placeholder = canevas.pixel(0, 0) == pimola::COULEUR_PLACEHOLDER &&
                             canevas.pixel(pimola::BTN_SIZE / 2, pimola::BTN_SIZE / 2) == pimola::COULEUR_PLACEHOLDER;
    std::printf("%s\t%.0f ms (CPU %.0f ms)\t+%ld KiB peak over %ld KiB\t%s\n", argv[1], duree.count(),
                cpu_ms() - cpu, pic_kio() - base, base,
                placeholder ? "placeholder" : "picture");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
