// What each value a settings file may hold is taken as, read through the file.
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

// The record read from a settings file holding only `cle` with `valeur`.
Json lu_avec(const DossierTemp& d, std::string_view cle, std::string_view valeur) {
  // The value is pasted in as raw JSON text, so a string case must bring its own quotes: cle
  // niveau with valeur 2.0 writes {"niveau": 2.0}, while "\"2\"" writes {"niveau": "2"}.
  ecrit_fichier(d.chemins().config_file, "{\"" + std::string(cle) + "\": " + std::string(valeur) + "}");
  return en_json(charge_config(d.chemins()));
}


// Rewrites the same file as lu_avec but stops at the loaded settings, so a test can check what the
// accessor answers apart from what the record stores.
Reglages reglages_avec(const DossierTemp& d, std::string_view cle, std::string_view valeur) {
  ecrit_fichier(d.chemins().config_file, "{\"" + std::string(cle) + "\": " + std::string(valeur) + "}");
  return charge_config(d.chemins());
}


// The spelling of a number does not matter, only that its value is whole and from 1 to 6: 30e-1 is
// 3 and passes, 6.5 and 7 fall back to 1. Nothing is rounded or clamped to the nearest level, and
// a quoted digit is not converted.
TEST(Valeurs, Niveau) {
  const DossierTemp d;
  struct Cas { std::string_view valeur; int attendu; };
  const std::vector<Cas> cas = {
      {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"2.0", 2}, {"4e0", 4}, {"30e-1", 3},
      {"5", 5}, {"6", 6}, {"6.0", 6}, {"\"5\"", 1}, {"6.5", 1},
      {"0", 1}, {"7", 1}, {"-2", 1}, {"2.5", 1}, {"3.0000001", 1},
      // Would be 2 or 3 if cut down to a 32-bit int.
      {"4294967298", 1}, {"18446744073709551619", 1}, {"-9223372036854775808", 1},
      {"true", 1}, {"false", 1}, {"null", 1}, {"\"2\"", 1}, {"[2]", 1}, {"{\"n\": 2}", 1},
  };
  for (const Cas& c : cas) {
    const Json config = lu_avec(d, "niveau", c.valeur);
    EXPECT_EQ(niveau(reglages_avec(d, "niveau", c.valeur)), c.attendu) << c.valeur;
    // Corrected in the record itself, as a whole number.
    EXPECT_TRUE(config["niveau"].is_number_integer()) << c.valeur;
    // Equality alone could let 2.0 pass for 2, which is why the integer type is checked separately
    // just before.
    EXPECT_EQ(config["niveau"], c.attendu) << c.valeur;
  }
}


// Only the exact string "objets" turns the mode on; a capital, a trailing space or a list around
// it gives "mains". Unlike the language, a bad value is replaced in the record itself, not just
// when it is read.
TEST(Valeurs, Mode) {
  const DossierTemp d;
  struct Cas { std::string_view valeur; std::string_view enregistre; };
  const std::vector<Cas> cas = {
      {"\"mains\"", "mains"}, {"\"objets\"", "objets"}, {"\"formes\"", "mains"},
      {"\"Objets\"", "mains"}, {"\"objets \"", "mains"}, {"\"\"", "mains"}, {"true", "mains"},
      {"null", "mains"}, {"1", "mains"}, {"[\"objets\"]", "mains"}, {"{\"objets\": 1}", "mains"},
  };
  for (const Cas& c : cas) {
    const Json config = lu_avec(d, "mode", c.valeur);
    EXPECT_EQ(config["mode"], c.enregistre) << c.valeur;
    EXPECT_EQ(mode_objets(reglages_avec(d, "mode", c.valeur)), c.enregistre == "objets") << c.valeur;
  }
}


// Three outcomes by kind of value: null, false, zero and empty ones mean no language chosen;
// strings pass through unchecked; anything else gives "fr". [""] belongs to the last group because
// the list has one element, even though that element is empty.
TEST(Valeurs, Langue) {
  const DossierTemp d;
  struct Cas { std::string_view valeur; std::optional<std::string> attendu; };
  const std::vector<Cas> cas = {
      {"null", std::nullopt}, {"false", std::nullopt}, {"0", std::nullopt},
      {"0.0", std::nullopt}, {"\"\"", std::nullopt}, {"[]", std::nullopt}, {"{}", std::nullopt},
      // A string is taken exactly as stored, known code or not.
      {"\"en\"", "en"}, {"\"EN\"", "EN"}, {"\"en \"", "en "}, {"\"pt\"", "pt"}, {"\" \"", " "},
      {"true", "fr"}, {"1", "fr"}, {"-0.5", "fr"}, {"[\"en\"]", "fr"}, {"[\"\"]", "fr"},
      {"{\"en\": 1}", "fr"},
  };
  for (const Cas& c : cas) {
    const Json config = lu_avec(d, "language", c.valeur);
    EXPECT_EQ(langue_config(reglages_avec(d, "language", c.valeur)), c.attendu) << c.valeur;
    // The fallback to "fr" or to no language is thus made by the accessor; loading leaves the odd
    // value in the record.
    EXPECT_EQ(config["language"], Json::parse(c.valeur)) << "kept as read: " << c.valeur;
  }
}


// Emptiness decides, not meaning: zero, null and empty strings, lists or objects are false,
// everything else is true. So the strings "0" and "false" count as true, and [0] does too since it
// is not empty.
TEST(Valeurs, PositionAleatoire) {
  const DossierTemp d;
  struct Cas { std::string_view valeur; bool attendu; };
  const std::vector<Cas> cas = {
      {"true", true},   {"false", false}, {"null", false},    {"0", false},
      {"0.0", false},   {"\"\"", false},  {"[]", false},      {"{}", false},
      {"1", true},      {"-1", true},     {"0.5", true},      {"\"0\"", true},
      {"\"false\"", true}, {"[0]", true}, {"{\"a\": 0}", true},
  };
  for (const Cas& c : cas) {
    const Json config = lu_avec(d, "position_aleatoire", c.valeur);
    EXPECT_EQ(position_aleatoire(reglages_avec(d, "position_aleatoire", c.valeur)), c.attendu) << c.valeur;
    EXPECT_EQ(config["position_aleatoire"], Json::parse(c.valeur)) << "kept as read: " << c.valeur;
  }
}


// A string is used as a path without expanding ~ or $HOME, trimming spaces or making it absolute.
// The empty string becomes ".", not the default folder; only values that are not strings give the
// default.
TEST(Valeurs, DossierImages) {
  const DossierTemp d;
  const std::string defaut = d.chemins().default_images_dir.string();
  struct Cas { std::string_view valeur; std::string attendu; };
  const std::vector<Cas> cas = {
      {"\"/srv/mains\"", "/srv/mains"}, {"\"relatif/mains\"", "relatif/mains"},
      {"\"\"", "."}, {"\"~/mains\"", "~/mains"}, {"\"$HOME/mains\"", "$HOME/mains"},
      {"\" /a \"", " /a "}, {"\"/photos/\u00e9t\u00e9\"", "/photos/\u00e9t\u00e9"},
      {"3", defaut}, {"null", defaut}, {"true", defaut}, {"[\"/srv\"]", defaut},
      {"{\"d\": \"/srv\"}", defaut},
  };
  for (const Cas& c : cas) {
    const Json config = lu_avec(d, "images_dir", c.valeur);
    EXPECT_EQ(dossier_images(reglages_avec(d, "images_dir", c.valeur), d.chemins()).string(), c.attendu) << c.valeur;
    EXPECT_EQ(config["images_dir"], Json::parse(c.valeur)) << "kept as read: " << c.valeur;
  }
}


// A record built from anything but a full object still gives the defaults.
TEST(Valeurs, MembresAbsents) {
  // This goes through depuis_json directly, with no file involved. An absent position_aleatoire
  // reads as true, whereas an explicit null reads as false in the test above, so absent and null
  // must stay distinct.
  const DossierTemp d;
  for (const Json& objet : {Json::object(), Json::array(), Json()}) {
    const Reglages config = depuis_json(objet, d.chemins());
    EXPECT_EQ(niveau(config), 1);
    EXPECT_FALSE(mode_objets(config));
    EXPECT_EQ(langue_config(config), std::nullopt);
    EXPECT_TRUE(position_aleatoire(config));
    EXPECT_EQ(dossier_images(config, d.chemins()), d.chemins().default_images_dir);
  }
}

}  // namespace
}  // namespace pimola
