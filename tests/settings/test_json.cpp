// The settings file's JSON as JSON itself has it: cases in the manner of the
// public conformance suite (y_: must be read, n_: must be refused), each as
// the value of a member, and the bounds this program sets on top.
#include "settings/config.hpp"
#include "settings/lecture.hpp"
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

// The file holding `valeur` as the member "v" beside level 3.
std::string fichier_avec(const std::string& valeur) { return "{\"niveau\": 3, \"v\": " + valeur + "}"; }


TEST(Json, ValeursValides) {
  const std::vector<std::string> valides = {
      "[]", "{}", "[[] ]", "[\"\"]", "[1E22]", "[1E-2]", "[1e+2]", "[-0]", "[-1]", "[0e1]", "[123e65]",
      "{\"a\":\"b\",\"a\":\"c\"}", "{\"\":0}", "[\"\\u0060\\u012a\\u12AB\"]", "[\"\\uD801\\udc37\"]",
      "[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"]", "[\"\xe2\x82\xac\xf0\x9d\x84\x9e\"]", "[\"\\u0000\"]", " [1] ",
      "[false, null, true]", "{\"a\":[{\"b\":[]}]}", "[1.5e-400]", "[\"\xef\xbf\xbf\"]",
  };
  const DossierTemp d;
  for (const std::string& v : valides) {
    const std::string texte = fichier_avec(v);
    ecrit_fichier(d.chemins().config_file, texte);
    EXPECT_EQ(niveau(charge_config(d.chemins())), 3) << v;
    EXPECT_EQ(lit_objet_json(texte).issue, ObjetLu::Issue::objet) << v;
  }
}


TEST(Json, TextesRefuses) {
  const std::vector<std::string> invalides = {
      "[1,]", "[,1]", "[1 2]", "[01]", "[-01]", "[.5]", "[1.]", "[1e]", "[+1]", "[0x1]", "[Infinity]",
      "[NaN]", "[-]", "[\"a]", "['a']", "[\"\\x00\"]", "[\"\\u00A\"]", "[\"\\uD800\"]", "[\"\\uDC00\\uD800\"]",
      "[\"\x01\"]", "[\"\t\"]", "[\"\xff\"]", "[\"\xc0\x80\"]", "[\"\xed\xa0\x80\"]", "[\"\xf4\x90\x80\x80\"]",
      "{\"a\" 1}", "{\"a\":1,}", "{a:1}", "{1:1}", "[true false]", "[tru]", "[nul]", "[1]x", "[1]]", "[[1]",
      "/* c */ 1", "[1] // c", "\xef\xbb\xbf[1]", "[1\xc2\xa0]", std::string("[1]\0", 4), "[\"\\a\"]",
  };
  const DossierTemp d;
  for (const std::string& v : invalides) {
    const std::string texte = fichier_avec(v);
    ecrit_fichier(d.chemins().config_file, texte);
    EXPECT_EQ(charge_config(d.chemins()), config_defaut(d.chemins())) << v;
    EXPECT_EQ(lit_objet_json(texte).issue, ObjetLu::Issue::invalide) << v;
  }
}


// Valid JSON past the program's bounds is refused, not taken for garbage:
// the save keeps it aside (see the settings tests on saving).
TEST(Json, BornesDuProgramme) {
  struct Cas { std::string nom; std::string texte; ObjetLu::Issue issue; };
  auto listes = [](std::size_t n) {
    std::string t = "{\"x\": [";
    for (std::size_t i = 0; i < n; ++i) t += "[],";
    return t + "0]}";
  };
  const std::vector<Cas> cas = {
      {"depth at the limit", "{\"x\":" + std::string(PROFONDEUR_MAX - 1, '[') + std::string(PROFONDEUR_MAX - 1, ']') + "}",
       ObjetLu::Issue::objet},
      {"one level more", "{\"x\":" + std::string(PROFONDEUR_MAX, '[') + std::string(PROFONDEUR_MAX, ']') + "}",
       ObjetLu::Issue::refuse},
      {"lists at the limit", listes(CONTENEURS_MAX - 2), ObjetLu::Issue::objet},
      {"one list more", listes(CONTENEURS_MAX - 1), ObjetLu::Issue::refuse},
      {"a number past a double", "{\"x\": 1e309}", ObjetLu::Issue::refuse},
      {"a negative one", "{\"x\": [-123123e100000000]}", ObjetLu::Issue::refuse},
      {"a number that is not JSON", "{\"x\": 1e}", ObjetLu::Issue::invalide},
      {"not an object", "[1]", ObjetLu::Issue::invalide},
  };
  for (const Cas& un : cas) EXPECT_EQ(lit_objet_json(un.texte).issue, un.issue) << un.nom;
}


// A key given again keeps its first place and takes its last value, in
// nested objects as at the top.
TEST(Json, ClesRepeteesAChaqueNiveau) {
  const ObjetLu lu = lit_objet_json(R"({"a": 1, "b": {"x": 1, "y": 2, "x": {"z": 0, "z": 5}}, "a": [3]})");
  ASSERT_EQ(lu.issue, ObjetLu::Issue::objet);
  EXPECT_EQ(lu.objet.dump(), R"({"a":[3],"b":{"x":{"z":5},"y":2}})");
  EXPECT_EQ(essai::cles(lu.objet), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace pimola
