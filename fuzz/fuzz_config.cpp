// Any bytes as the settings file: loading never crashes or leaks, gives a
// record with the five keys first, and a record that loads survives being
// saved and read back unchanged (what a settings change does to it).
#include "fuzz/commun.hpp"
#include "settings/config.hpp"

namespace {

using pimola::Json;
using pimola::Reglages;
using pimola::fuzz::exige;

void verifie_forme(const Json& config) {
  exige(config.is_object() && config.size() >= 5, "the record is not an object with five keys");
  static constexpr const char* CLES[] = {"images_dir", "language", "position_aleatoire", "niveau",
                                         "mode"};
  auto it = config.begin();
  for (const char* cle : CLES) exige((it++).key() == cle, "the five keys are not first, in order");
  const int n = config["niveau"].is_number_integer() ? config["niveau"].get<int>() : 0;
  exige(n >= 1 && n <= pimola::NIVEAU_MAX, "niveau is not corrected to 1..NIVEAU_MAX");
  exige(config["mode"] == "mains" || config["mode"] == "objets", "mode is not corrected");
}

}  // namespace


extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  static const pimola::CheminsUtilisateur c = pimola::fuzz::chemins_fuzz();
  pimola::fuzz::ecrit_octets(c.config_file, pimola::fuzz::vue(donnees, taille));
  const Reglages lu = pimola::charge_config(c);
  verifie_forme(pimola::en_json(lu));
  // The settings menu saves the whole record at every change; the next
  // start must read back the very same record.
  pimola::sauvegarde_config(lu, c);
  const Reglages relu = pimola::charge_config(c);
  exige(relu == lu, "a saved record does not read back the same");
  exige(pimola::ecrit_config(relu) == pimola::ecrit_config(lu), "a saved record is not written the same");
  return 0;
}
