// Small files crafted to cost a careless picture decoder seconds or hundreds
// of megabytes: a vector drawing named like a PNG, progressive JPEGs with
// scans by the hundred, pictures declaring huge sizes over a few bytes of
// data, compressed chunks that inflate a thousandfold, GIFs with endless
// frames. The hostile-picture test runs each one; tools/fabrique_corpus
// writes them into the fuzz seed corpus.
#pragma once

#include <string>
#include <vector>

namespace pimola::fiabilite {

enum class Attendu { placeholder, image, premiere_image_rouge };

struct ImageFabriquee {
  std::string nom;  // a file name, also the name of the case
  std::string octets;
  Attendu attendu;
};

std::vector<ImageFabriquee> images_fabriquees();

// A colour photo as a progressive JPEG (quality 90, with a sensor's grain, so
// that the file weighs what a real one does): what a picture re-saved for the
// web looks like, and must show. Its colour is halved each way (4:2:0), or
// kept at full resolution (4:4:4) when pleine_couleur.
std::string jpeg_progressif_photo(int largeur, int hauteur, bool pleine_couleur = false);

}  // namespace pimola::fiabilite
