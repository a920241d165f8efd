// The start of the game, ahead of its window: the settings and the pictures
// folder are read as soon as the application starts, and the first
// exercise's two pictures are prepared on worker threads while the toolkit
// starts. The first window takes all of it; anything that changed meanwhile
// (a picture not foreseen) is prepared when it is asked for, and the pictures
// still being prepared are shown when they come back.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/serie_regles.hpp"
#include "common/chemins.hpp"
#include "common/hasard.hpp"
#include "hands/bibliotheque.hpp"
#include "hands/prechargement.hpp"
#include "settings/config.hpp"

namespace pimola {

// The settings as the rules read them at every exercise set-up.
ReglagesSerie reglages_serie(const Reglages& config);

struct Debut {
  Reglages config;
  Bibliotheque images;
  // The window's random source, in the state the foresight started from.
  Hasard hasard;
  Prechargement prechargement;
};

// Reads, copies the default pictures on a first run, scans, and starts the
// first pictures for the given scale factor. The random source is seeded from
// `graine` when given (tests), from the system otherwise; the pictures are
// made by `preparation` (empty: prepare_image).
std::unique_ptr<Debut> commence_debut(const CheminsUtilisateur& chemins, int echelle,
                                      std::optional<std::uint64_t> graine = std::nullopt,
                                      Preparation preparation = {});

// The scale factor a window will likely have, before any display is open:
// the one GDK_SCALE asks for, 1 otherwise.
int echelle_probable();

}  // namespace pimola
