// Any bytes as the results file: read without a crash, and every record read
// writes back as a line that reads as the same record.
#include "fuzz/commun.hpp"
#include "results/fichier_resultats.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  static const pimola::CheminsUtilisateur c = [] {
    pimola::CheminsUtilisateur chemins = pimola::fuzz::chemins_fuzz();
    std::filesystem::create_directories(chemins.resultats_file.parent_path());
    return chemins;
  }();
  pimola::fuzz::ecrit_octets(c.resultats_file, pimola::fuzz::vue(donnees, taille));
  for (const pimola::SerieEnregistree& serie : pimola::lit_resultats(c)) {
    const auto relue = pimola::lit_ligne(pimola::ligne_json(serie));
    pimola::fuzz::exige(relue && *relue == serie, "a record that does not read back the same");
  }
  return 0;
}
