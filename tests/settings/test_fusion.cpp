// The one-pass reading of the settings file: the merged record against a
// plain model built from the JSON library's own reading, repeated keys
// (including keys whose hashes collide), "voix" wherever it stands, and the
// UTF-8 check against GLib's.
#include "settings/config.hpp"
#include "settings/lecture_fichier.hpp"
#include "tests/settings/cles.hpp"
#include "tests/settings/dossier_temp.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace pimola {
namespace {

using essai::DossierTemp;
using essai::ecrit_fichier;
using essai::cles;


// The rule, written the slow and obvious way: defaults, then "voix" if the
// file has it, then every member in file order, a repeated key keeping its
// first place and its last value; then the two corrections.
Config modele(const Config& lu, const CheminsUtilisateur& c) {
  Config attendu = config_defaut(c);
  if (lu.contains("voix")) attendu["voix"] = lu["voix"];
  for (auto it = lu.begin(); it != lu.end(); ++it) attendu[it.key()] = it.value();
  attendu["niveau"] = niveau(attendu);
  if (attendu["mode"] != "mains" && attendu["mode"] != "objets") attendu["mode"] = "mains";
  return attendu;
}


// Random files of shallow, exact values over a few keys, so that keys repeat,
// some written with escapes (the "voix" and "a" of the model), spaced at random.
class Fabrique {
public:
  explicit Fabrique(unsigned graine) : hasard_(graine) {}

  std::string fichier() {
    std::string texte = "{";
    const int membres = tire(0, 25);
    for (int k = 0; k < membres; ++k) {
      if (k > 0) texte += blanc() + ",";
      texte += blanc() + cle() + blanc() + ":" + blanc() + valeur();
    }
    return texte + blanc() + "}";
  }

private:
  int tire(int min, int max) { return std::uniform_int_distribution<int>(min, max)(hasard_); }
  std::string blanc() { return std::string(" \n\t\r").substr(0, tire(0, 2) == 0 ? tire(1, 4) : 0); }

  std::string cle() {
    static const std::vector<std::string> CLES = {
        "\"images_dir\"", "\"language\"", "\"niveau\"", "\"mode\"", "\"position_aleatoire\"",
        "\"voix\"",       "\"vo\\u0069x\"", "\"a\"",     "\"\\u0061\"", "\"b\"",
        "\"\"",           "\"cl\xC3\xA9\"", "\"x\\\"y\"", "\"niveau \""};
    return CLES[static_cast<std::size_t>(tire(0, static_cast<int>(CLES.size()) - 1))];
  }

  std::string valeur() {
    static const std::vector<std::string> VALEURS = {
        "1", "3", "-7", "0", "2.5", "true", "false", "null", "\"objets\"", "\"mains\"", "\"de\"",
        "\"\\/\\u00e9\"", "[]", "{}", "[1, \"a\", [null]]", "{\"niveau\": 2, \"k\": {}}"};
    return VALEURS[static_cast<std::size_t>(tire(0, static_cast<int>(VALEURS.size()) - 1))];
  }

  std::mt19937 hasard_;
};


TEST(Fusion, FichiersAuHasardCommeLeModele) {
  const DossierTemp d;
  Fabrique fabrique(20261214);
  for (int essai = 0; essai < 400; ++essai) {
    const std::string texte = fabrique.fichier();
    ecrit_fichier(d.chemins().config_file, texte);
    const Config lu = charge_config(d.chemins());
    const Config attendu = modele(Config::parse(texte), d.chemins());
    ASSERT_EQ(lu, attendu) << texte;
    ASSERT_EQ(cles(lu), cles(attendu)) << texte;
  }
}


// Two keys of the sequence c0, c1... whose hashes agree in the low 32 bits,
// which the merge sorts members by.
std::pair<std::string, std::string> cles_en_collision() {
  std::unordered_map<std::uint32_t, std::string> vues;
  for (int i = 0;; ++i) {
    std::string cle = "c" + std::to_string(i);
    const auto bas = static_cast<std::uint32_t>(std::hash<std::string_view>{}(cle));
    const auto [place, nouvelle] = vues.emplace(bas, cle);
    if (!nouvelle) return {place->second, cle};
  }
}


// Keys that share a hash are still told apart, and each repeated one still
// folds into its first place with its last value.
TEST(Fusion, ClesDeMemeEmpreinte) {
  const DossierTemp d;
  const auto [a, b] = cles_en_collision();
  ASSERT_NE(a, b);
  ecrit_fichier(d.chemins().config_file, "{\"" + a + "\": 1, \"" + b + "\": 2, \"z\": 0, \"" + a + "\": 3, \"" + b +
                                             "\": 4, \"" + a + "\": 5, \"niveau\": 2}");
  const Config lu = charge_config(d.chemins());
  EXPECT_EQ(cles(lu), (std::vector<std::string>{"images_dir", "language", "position_aleatoire", "niveau", "mode",
                                                 a, b, "z"}));
  EXPECT_EQ(lu[a], 5);
  EXPECT_EQ(lu[b], 4);
  EXPECT_EQ(niveau(lu), 2);
}


// A hundred thousand members, one in seven given again at the end with a new
// value: every one in its first place, with its last value.
TEST(Fusion, RepetitionsNombreuses) {
  const DossierTemp d;
  constexpr int MEMBRES = 100000;
  std::string texte = "{";
  for (int i = 0; i < MEMBRES; ++i) texte += "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  for (int i = 0; i < MEMBRES; i += 7) texte += "\"m" + std::to_string(i) + "\":" + std::to_string(-i) + ",";
  texte += "\"voix\":false}";
  ecrit_fichier(d.chemins().config_file, texte);
  const Config lu = charge_config(d.chemins());
  ASSERT_EQ(lu.size(), 6u + MEMBRES);
  EXPECT_FALSE(voix_active(lu));
  auto it = std::next(lu.begin(), 6);
  for (int i = 0; i < MEMBRES; ++i, ++it) {
    ASSERT_EQ(it.key(), "m" + std::to_string(i));
    ASSERT_EQ(it.value(), i % 7 == 0 ? -i : i) << it.key();
  }
}


// "voix" goes right after the defaults wherever and however the file wrote
// it; its first place is its own, its value the last given.
TEST(Fusion, VoixALaPlaceQuiEstLaSienne) {
  const DossierTemp d;
  struct Cas { std::string texte; std::vector<std::string> apres_les_cinq; bool active; };
  const std::vector<Cas> cas = {
      {R"({"voix": false})", {"voix"}, false},
      {R"({"a": 1, "b": 2, "voix": false})", {"voix", "a", "b"}, false},
      {R"({"a": 1, "vo\u0069x": false, "b": 2})", {"voix", "a", "b"}, false},
      {R"({"a": 1, "voix": false, "b": 2, "voix": true})", {"voix", "a", "b"}, true},
      {R"({"a": 1, "voix": true, "a": 2, "voix": false})", {"voix", "a"}, false},
      {R"({"a": {"voix": false}, "b": "voix"})", {"a", "b"}, true},
      {R"({"a": "\u0076oix"})", {"a"}, true},
  };
  for (const Cas& un : cas) {
    ecrit_fichier(d.chemins().config_file, un.texte);
    const Config lu = charge_config(d.chemins());
    std::vector<std::string> attendues = {"images_dir", "language", "position_aleatoire", "niveau", "mode"};
    attendues.insert(attendues.end(), un.apres_les_cinq.begin(), un.apres_les_cinq.end());
    EXPECT_EQ(cles(lu), attendues) << un.texte;
    EXPECT_EQ(voix_active(lu), un.active) << un.texte;
  }
}


// Values kept as text (here nested past the tree's depth) have their strings
// written as the writer escapes them, whether the file escaped them or not.
TEST(Fusion, ChainesDesValeursGardeesEnTexte) {
  const DossierTemp d;
  const std::string profond(70, '[');
  const std::string fin(70, ']');
  ecrit_fichier(d.chemins().config_file, "{\"x\": " + profond + "\"a\\/b\\u00e9\\u0001\\n\\\"\", \"caf\xC3\xA9 \\\\ \" , "
                                             "\"\\ud83d\\ude00\"" + fin + "}");
  const std::string ecrit = ecrit_config(charge_config(d.chemins()));
  EXPECT_NE(ecrit.find("\"a/b\xC3\xA9\\u0001\\n\\\"\",\n"), std::string::npos) << ecrit;
  EXPECT_NE(ecrit.find("\"caf\xC3\xA9 \\\\ \",\n"), std::string::npos) << ecrit;
  EXPECT_NE(ecrit.find("\"\xF0\x9F\x98\x80\"\n"), std::string::npos) << ecrit;
}


// Pieces of text that each put the check's ASCII stretches, word edges and
// the stretches handed to GLib in a different place.
std::string octets_au_hasard(std::mt19937& hasard) {
  static const std::vector<std::string> MORCEAUX = {
      "a", "0123456789abcdef", std::string(63, 'x'), "\xC3\xA9", "\xE2\x80\x94", "\xF0\x9F\x98\x80",
      std::string(1, '\0'), "\x80", "\xC3", "\xE2\x80", "\xF0\x9F\x98", "\xC0\xAF", "\xED\xA0\x80",
      "\xF4\x90\x80\x80", "\xFF", "\x7F"};
  std::string texte;
  const int morceaux = std::uniform_int_distribution<int>(0, 40)(hasard);
  for (int k = 0; k < morceaux; ++k) {
    // Mostly valid pieces, so that a whole text is often valid.
    const int n = std::uniform_int_distribution<int>(0, 99)(hasard);
    texte += MORCEAUX[static_cast<std::size_t>(n < 95 ? n % 6 : 6 + n % 10)];
  }
  return texte;
}


TEST(Utf8, CommeGLib) {
  std::mt19937 hasard(7);
  int valides = 0;
  for (int essai = 0; essai < 20000; ++essai) {
    const std::string texte = octets_au_hasard(hasard);
    const bool glib = g_utf8_validate_len(texte.data(), texte.size(), nullptr);
    ASSERT_EQ(est_utf8(texte), glib) << essai;
    valides += glib;
  }
  // Both answers were met often.
  EXPECT_GT(valides, 2000);
  EXPECT_LT(valides, 18000);
}


// One bad byte or NUL at every place of a long ASCII text, and a character
// cut by the end of the text.
TEST(Utf8, UnOctetFautifOuQueCeSoit) {
  for (const std::string& mauvais : {std::string("\xFF"), std::string(1, '\0'), std::string("\xC3")}) {
    for (std::size_t place = 0; place <= 150; ++place) {
      std::string texte(150, 'a');
      texte.insert(place, mauvais);
      EXPECT_FALSE(est_utf8(texte)) << place;
    }
  }
  EXPECT_TRUE(est_utf8(std::string(100, 'a') + "\xF0\x9F\x98\x80"));
  EXPECT_FALSE(est_utf8(std::string(100, 'a') + "\xF0\x9F\x98"));
  EXPECT_TRUE(est_utf8(""));
}

}  // namespace
}  // namespace pimola
