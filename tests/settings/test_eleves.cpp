// The pupils' names in the settings: what a name may be, who the current
// pupil is, and that neither member is written before it is set.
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

TEST(Eleves, NomsNettoyes) {
  struct Cas { std::string nom; std::vector<std::string> donnes, gardes; };
  const std::string quarante(40, 'a');
  // White space is trimmed at the ends, but a tab or line break inside refuses the name. Length
  // counts characters and not bytes: forty "é" take 80 bytes and fit. The cut comes before a last
  // trim: 39 "e", a space and "f" make 41 characters, cutting to 40 leaves the space at the end,
  // and 39 remain. The fifty \xc3 bytes are refused as invalid UTF-8, not cut.
  const std::vector<Cas> cas = {
      {"trimmed, Unicode spaces too", {"  Ana ", "\u00a0L\u00e9a\u3000", "\tBo\n"}, {"Ana", "L\u00e9a", "Bo"}},
      {"empty names dropped", {"", "   ", "\u2028", "Cy"}, {"Cy"}},
      {"repeats dropped, first kept", {"Ana", "Bo", " Ana", "Bo "}, {"Ana", "Bo"}},
      {"case tells names apart", {"ana", "Ana"}, {"ana", "Ana"}},
      {"control characters refused", {"A\nna", "B\to", "C\x7f" "y", "Dan"}, {"Dan"}},
      {"invalid UTF-8 refused", {"caf\xe9", "Eve"}, {"Eve"}},
      {"cut to forty characters", {quarante + "bcd", std::string(39, 'e') + " f", std::string(50, '\xc3') }, {quarante, std::string(39, 'e')}},
      {"forty accented letters kept whole", {[] { std::string s; for (int i = 0; i < 45; ++i) s += "\u00e9"; return s; }()},
       {[] { std::string s; for (int i = 0; i < 40; ++i) s += "\u00e9"; return s; }()}},
  };
  for (const Cas& un : cas) {
    Reglages r = config_defaut();
    change_eleves(r, un.donnes);
    EXPECT_EQ(eleves(r), un.gardes) << un.nom;
  }
}


TEST(Eleves, NombreBorne) {
  Reglages r = config_defaut();
  std::vector<std::string> noms;
  // Ten names too many. The last one kept is number ELEVES_MAX - 1, so the extra names are dropped
  // from the end and the first ones stay.
  for (std::size_t i = 0; i < ELEVES_MAX + 10; ++i) noms.push_back("E" + std::to_string(i));
  change_eleves(r, noms);
  ASSERT_EQ(eleves(r).size(), ELEVES_MAX);
  EXPECT_EQ(eleves(r).back(), "E" + std::to_string(ELEVES_MAX - 1));
}


// Only a listed name is the current pupil; a name taken off the list is
// forgotten; nullopt or an unknown name chooses nobody.
TEST(Eleves, EleveCourant) {
  Reglages r = config_defaut();
  EXPECT_EQ(eleve(r), std::nullopt);
  change_eleves(r, {"Ana", "Bo"});
  change_eleve(r, "Bo");
  EXPECT_EQ(eleve(r), "Bo");
  // An unknown name clears the choice; it does not leave "Bo" in place.
  change_eleve(r, "Zoe");
  EXPECT_EQ(eleve(r), std::nullopt);
  change_eleve(r, "Ana");
  change_eleves(r, {"Ana", "Cy"});
  EXPECT_EQ(eleve(r), "Ana") << "still listed";
  change_eleves(r, {"Cy"});
  EXPECT_EQ(eleve(r), std::nullopt);
  // The earlier choice was erased when "Ana" left the list, not merely hidden, so her return does
  // not bring it back.
  change_eleves(r, {"Cy", "Ana"});
  EXPECT_EQ(eleve(r), std::nullopt) << "put back on the list, not chosen again";
  change_eleve(r, "Cy");
  change_eleve(r, std::nullopt);
  EXPECT_EQ(eleve(r), std::nullopt);
}


// As a hand-edited file may hold them.
TEST(Eleves, LusDuFichier) {
  const DossierTemp d;
  struct Cas { std::string membres; std::string liste; std::optional<std::string> courant; };
  // The list is compared as names each followed by ";", and an empty text means no pupil. Entries
  // that are not strings are skipped and the rest cleaned as usual, so the third case keeps one
  // "Ana". A member of the wrong type counts as absent, and a current pupil without a list to be
  // on is nobody.
  const std::vector<Cas> cas = {
      {R"("eleves": ["Ana", "Bo"], "eleve": "Bo")", "Ana;Bo;", "Bo"},
      {R"("eleves": ["Ana"], "eleve": "Bo")", "Ana;", std::nullopt},
      {R"("eleves": [" Ana ", 3, null, "Ana", ""], "eleve": "Ana")", "Ana;", "Ana"},
      {R"("eleves": "Ana", "eleve": "Ana")", "", std::nullopt},
      {R"("eleve": "Ana")", "", std::nullopt},
      {R"("eleves": ["Ana"], "eleve": ["Ana"])", "Ana;", std::nullopt},
  };
  for (const Cas& un : cas) {
    ecrit_fichier(d.chemins().config_file, "{" + un.membres + "}");
    const Reglages r = charge_config(d.chemins());
    std::string liste;
    for (const std::string& n : eleves(r)) liste += n + ";";
    EXPECT_EQ(liste, un.liste) << un.membres;
    EXPECT_EQ(eleve(r), un.courant) << un.membres;
  }
}


// A name typed in the add dialog is taken trimmed, or refused whole: the
// dialog never adds a name other than the one shown.
TEST(Eleves, NouveauNomPrisEntierOuRefuse) {
  struct Cas { std::string saisi; std::optional<std::string> pris; };
  const std::string quarante = [] { std::string s; for (int i = 0; i < 40; ++i) s += "\u00e9"; return s; }();
  // Forty characters pass and forty-one are refused, where change_eleves would have cut the name.
  // A name already listed is refused after trimming too, but "ana" differs from "Ana" and passes.
  const std::vector<Cas> cas = {
      {"Zo\u00e9", "Zo\u00e9"},
      {"  Zo\u00e9\u00a0", "Zo\u00e9"},
      {quarante, quarante},
      {quarante + "e", std::nullopt},
      {"", std::nullopt},
      {" \u3000 ", std::nullopt},
      {"Ana", std::nullopt},
      {" Ana ", std::nullopt},
      {"ana", "ana"},
      {"A\tna", std::nullopt},
      {"caf\xe9", std::nullopt},
  };
  Reglages r = config_defaut();
  change_eleves(r, {"Ana", "Bo"});
  // The record is shared by the cases, and "Zoé" is accepted twice: asking does not add the name
  // to the list.
  for (const Cas& un : cas) EXPECT_EQ(nouveau_nom_eleve(r, un.saisi), un.pris) << un.saisi;

  std::vector<std::string> pleine;
  for (std::size_t i = 0; i < ELEVES_MAX; ++i) pleine.push_back("E" + std::to_string(i));
  change_eleves(r, pleine);
  EXPECT_EQ(nouveau_nom_eleve(r, "Zo\u00e9"), std::nullopt) << "a full list";
  // Back to a short list first, so that the refusal below comes from the lock and not from a full
  // list.
  change_eleves(r, {"Ana"});
  r.systeme.verrous = {"eleves"};
  EXPECT_EQ(nouveau_nom_eleve(r, "Zo\u00e9"), std::nullopt) << "a locked list";
}


// Neither member is written until set; then both come after "voix", before
// the file's other members, and read back.
TEST(Eleves, EcritsSeulementUneFoisRegles) {
  const DossierTemp d;
  const CheminsUtilisateur& c = d.chemins();
  // "voix" stands after "autre" here, so its place in the saved text below comes from the writer
  // and not from the file.
  ecrit_fichier(c.config_file, R"({"autre": 1, "voix": false})");
  Reglages r = charge_config(c);
  change_niveau(r, 2);
  sauvegarde_config(r, c);
  // Searching for "eleve" covers both members, since "eleves" contains it.
  EXPECT_EQ(lit_fichier(c.config_file).find("eleve"), std::string::npos);

  // The list goes first: a pupil can only be chosen once listed.
  change_eleves(r, {"L\u00e9a", "Tom"});
  change_eleve(r, "Tom");
  sauvegarde_config(r, c);
  const std::string texte = lit_fichier(c.config_file);
  EXPECT_NE(texte.find("\"voix\": false,\n  \"eleves\": [\n    \"L\u00e9a\",\n    \"Tom\"\n  ],\n"
                       "  \"eleve\": \"Tom\",\n  \"autre\": 1\n}"),
            std::string::npos)
      << texte;
  const Reglages relu = charge_config(c);
  EXPECT_EQ(eleves(relu), (std::vector<std::string>{"L\u00e9a", "Tom"}));
  EXPECT_EQ(eleve(relu), "Tom");
  // The whole record compares equal, so the two new members come back along with "voix", the level
  // and the unknown "autre".
  EXPECT_EQ(relu, r);
}

}  // namespace
}  // namespace pimola
