// Any bytes as the shared language file: always one of the eight codes, and
// a code other than French only when the file names it.
#include <glib.h>

#include <algorithm>
#include <string>

#include "fuzz/commun.hpp"
#include "settings/config.hpp"
#include "texts/texts.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  static const pimola::CheminsUtilisateur c = pimola::fuzz::chemins_fuzz();
  const std::string_view octets = pimola::fuzz::vue(donnees, taille);
  pimola::fuzz::ecrit_octets(c.language_file, octets);
  const std::string code = pimola::langue_systeme(c);
  pimola::fuzz::exige(pimola::est_code_langue(code), "not one of the eight codes");
  if (code != "fr") {
    std::string minuscules(octets);
    std::transform(minuscules.begin(), minuscules.end(), minuscules.begin(),
                   [](char o) { return g_ascii_tolower(o); });
    pimola::fuzz::exige(minuscules.find(code) != std::string::npos,
                        "a code the file does not name");
  }
  return 0;
}
