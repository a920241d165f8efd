// The setters the settings menu uses, and the spoken-instructions switch.
#include "settings/config.hpp"
#include "tests/settings/cles.hpp"
#include "tests/settings/dossier_temp.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pimola {
namespace {

using essai::DossierTemp;
using essai::ecrit_fichier;
using essai::lit_fichier;
using essai::cles;


// Each setter, read back through its reader after a save, keeps the other
// members and their order.
TEST(Reglages, ChaqueSetterSeRelit) {
  const DossierTemp d;
  const CheminsUtilisateur& c = d.chemins();
  ecrit_fichier(c.config_file, "{\"autre\": [1, 2], \"mode\": \"objets\"}");
  Reglages config = charge_config(c);
  change_dossier_images(config, "/srv/mains \u00e9");
  change_langue(config, "de");
  change_position_aleatoire(config, false);
  change_niveau(config, 4);
  change_mode_objets(config, false);
  sauvegarde_config(config, c);
  const Reglages relu = charge_config(c);
  EXPECT_EQ(dossier_images(relu, c), "/srv/mains \u00e9");
  EXPECT_EQ(langue_config(relu), "de");
  EXPECT_FALSE(position_aleatoire(relu));
  EXPECT_EQ(niveau(relu), 4);
  EXPECT_FALSE(mode_objets(relu));
  EXPECT_EQ(cles(en_json(relu)), (std::vector<std::string>{"images_dir", "language", "position_aleatoire",
                                                            "niveau", "mode", "autre"}));
  EXPECT_EQ(lit_fichier(c.config_file).find("\"voix\""), std::string::npos);
}


TEST(Reglages, NiveauHorsBornesDonneUn) {
  Reglages config = config_defaut();
  change_niveau(config, 6);
  EXPECT_EQ(niveau(config), 6);
  for (const int n : {0, 7, -1}) {
    change_niveau(config, n);
    EXPECT_EQ(niveau(config), 1) << n;
  }
}


// Missing or not a boolean: on. Only false turns it off.
TEST(Voix, LectureDeLaValeur) {
  const DossierTemp d;
  struct Cas { const char* valeur; bool active; };
  const std::vector<Cas> cas = {
      {nullptr, true}, {"true", true}, {"false", false}, {"null", true}, {"0", true},
      {"\"non\"", true}, {"[]", true}, {"{}", true}, {"\"false\"", true},
  };
  for (const Cas& un : cas) {
    const std::string membre = un.valeur ? std::string(", \"voix\": ") + un.valeur : "";
    ecrit_fichier(d.chemins().config_file, "{\"niveau\": 2" + membre + "}");
    EXPECT_EQ(voix_active(charge_config(d.chemins())), un.active) << (un.valeur ? un.valeur : "absent");
  }
}


// A file that never had "voix" keeps today's five-member layout at every
// save; once set, it comes right after the five, before any other member.
TEST(Voix, EcriteSeulementUneFoisReglee) {
  const DossierTemp d;
  const CheminsUtilisateur& c = d.chemins();
  ecrit_fichier(c.config_file, "{\"autre\": 1}");
  Reglages config = charge_config(c);
  change_niveau(config, 3);
  sauvegarde_config(config, c);
  Reglages attendu = config_defaut(c);
  change_niveau(attendu, 3);
  attendu.autres["autre"] = 1;
  EXPECT_EQ(lit_fichier(c.config_file), ecrit_config(attendu));

  change_voix(config, false);
  sauvegarde_config(config, c);
  const std::string texte = lit_fichier(c.config_file);
  EXPECT_NE(texte.find("\"mode\": \"mains\",\n  \"voix\": false,\n  \"autre\": 1\n}"), std::string::npos) << texte;
  Reglages relu = charge_config(c);
  EXPECT_FALSE(voix_active(relu));
  change_voix(relu, true);
  EXPECT_EQ(cles(en_json(relu)), (std::vector<std::string>{"images_dir", "language", "position_aleatoire", "niveau",
                                                   "mode", "voix", "autre"}));
  EXPECT_TRUE(voix_active(relu));
}


// Wherever a hand-edited file put it, it is read back into its place.
TEST(Voix, PlaceeApresLesCinqALaLecture) {
  const DossierTemp d;
  ecrit_fichier(d.chemins().config_file, "{\"a\": 1, \"voix\": false, \"b\": 2}");
  const Reglages config = charge_config(d.chemins());
  EXPECT_EQ(cles(en_json(config)), (std::vector<std::string>{"images_dir", "language", "position_aleatoire", "niveau",
                                                     "mode", "voix", "a", "b"}));
  EXPECT_FALSE(voix_active(config));
}

}  // namespace
}  // namespace pimola
