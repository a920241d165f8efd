// The program's one random source. The program seeds it from the system;
// tests hand in a seeded one so that every draw can be replayed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

namespace pimola {

class Hasard {
public:
  // Seeded from the system: every start gives other series.
  Hasard() : moteur_(graine_systeme()) {}
  explicit Hasard(std::uint64_t graine) : moteur_(graine) {}

  // A whole number drawn uniformly in [min, max], both included.
  int entier(int min, int max) {
    return std::uniform_int_distribution<int>(min, max)(moteur_);
  }

  // An index drawn uniformly in [0, n); n must be at least 1.
  std::size_t indice(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(moteur_);
  }

  // A real number drawn uniformly in [0, 1).
  double reel() { return std::uniform_real_distribution<double>(0.0, 1.0)(moteur_); }

  // A real number drawn uniformly in [min, max).
  double reel(double min, double max) {
    return std::uniform_real_distribution<double>(min, max)(moteur_);
  }

  // True or false, each with probability 1/2.
  bool pile_ou_face() { return entier(0, 1) == 1; }

private:
  static std::uint64_t graine_systeme() {
    std::random_device source;
    return (static_cast<std::uint64_t>(source()) << 32) ^ source();
  }

  std::mt19937_64 moteur_;
};

}  // namespace pimola
