// Prints where the resource "x" is found, or "-" when it is not.
#include <cstdio>

#include "common/ressources.hpp"

int main() {
  const auto chemin = pimola::chemin_ressource("x");
  std::printf("%s", chemin ? chemin->c_str() : "-");
  return 0;
}
