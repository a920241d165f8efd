// Sizes a hand picture takes on its way to the button: the fit into a square
// and the canvas a tilt grows to. Pure arithmetic, so the sizes can be checked
// without a single pixel.
#pragma once

#include <optional>

namespace pimola {

struct Taille {
  int largeur;
  int hauteur;
  bool operator==(const Taille&) const = default;
};

// The size of a largeur x hauteur picture fitted into a cote x cote square:
// unchanged when it already fits (never enlarged); otherwise its longer side
// becomes cote and the other the floor or the ceiling of its exact
// proportional value, whichever keeps the width-to-height ratio nearer the
// picture's own (the floor on a tie), and at least 1.
Taille taille_ajustee(Taille source, int cote);

// The canvas that holds the whole picture turned by angle degrees about its
// centre: for each axis, the rotated corners' maximum rounded up minus their
// minimum rounded down, in the picture's own pixel coordinates.
Taille taille_inclinee(Taille source, double angle);

// How many quarter turns counter-clockwise, 0 to 3, an angle in degrees is
// when it is a whole multiple of 90 (-90 is 3, 360 is 0); nothing for any
// other angle, and for one that is no finite number.
std::optional<int> quarts_de_tour(double angle);

// The size of the picture turned by that many quarter turns: the sides swap
// at an odd number.
Taille taille_tournee(Taille source, int quarts);

}  // namespace pimola
