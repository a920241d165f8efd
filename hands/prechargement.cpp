#include "hands/prechargement.hpp"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "hands/preparation.hpp"

namespace pimola {

Prechargement::~Prechargement() = default;


void Prechargement::lance(const std::optional<std::filesystem::path>& chemin, double angle,
                          int echelle) {
  range_abandonnees();
  try {
    attendues_.push_back({chemin, angle, echelle,
                          std::async(std::launch::async, [chemin, angle, echelle] {
                            return prepare_image(chemin, angle, echelle);
                          })});
  } catch (const std::system_error&) {
    // No thread to be had: the picture is prepared when it shows.
  }
}


std::optional<ImageRGBA> Prechargement::prend(const std::optional<std::filesystem::path>& chemin,
                                              double angle, int echelle) {
  const auto trouvee = std::find_if(attendues_.begin(), attendues_.end(), [&](const Attendue& a) {
    return a.chemin == chemin && a.angle == angle && a.echelle == echelle;
  });
  if (trouvee == attendues_.end()) return std::nullopt;
  std::future<ImageRGBA> image = std::move(trouvee->image);
  attendues_.erase(trouvee);
  try {
    ImageRGBA prete = image.get();
    ++servies_;
    return prete;
  } catch (...) {
    // What the worker threw (memory ran out) is met again, and reported, by
    // the preparation made in its place.
    return std::nullopt;
  }
}


void Prechargement::oublie() {
  for (Attendue& a : attendues_) abandonnees_.push_back(std::move(a.image));
  attendues_.clear();
  range_abandonnees();
}


void Prechargement::range_abandonnees() {
  std::erase_if(abandonnees_, [](const std::future<ImageRGBA>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
}

}  // namespace pimola
