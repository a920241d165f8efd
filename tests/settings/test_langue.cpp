// The shared language file and the choice of the interface language.
#include "settings/config.hpp"
#include "settings/lecture.hpp"
#include "tests/settings/dossier_temp.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace pimola {
namespace {

using essai::DossierTemp;
using essai::ecrit_fichier;

// Outer white space is dropped and case folded before the code is looked up: "\t De \r\n\r\n"
// gives "de". White space inside stays, so "en\nde" is no code and gives "fr".
TEST(LangueSysteme, ContenuDuFichier) {
  const DossierTemp d;
  struct Cas { std::string contenu; std::string attendu; };
  // The NUL case passes its length, 3, because a plain literal would stop at the NUL and test "en"
  // instead.
  const std::vector<Cas> cas = {
      {"en", "en"}, {"EN\n", "en"}, {" en", "en"}, {"\t De \r\n\r\n", "de"}, {"co", "co"},
      // Unicode white space counts too: no-break, ideographic, line separator, NEL.
      {"\u00a0nl\u3000", "nl"}, {"\u2028It\u2029", "it"}, {"\u0085oc\u000b", "oc"},
      {"pt", "fr"}, {"", "fr"}, {"  \n", "fr"}, {"e n", "fr"}, {"en\nde", "fr"}, {"eng", "fr"},
      {"\xEF\xBB\xBF" "en", "fr"}, {"\"en\"", "fr"}, {"en\xFF", "fr"}, {"\xC3", "fr"},
      {std::string("en\0", 3), "fr"}, {"\u200ben", "fr"},
      // Blanks of both kinds mixed on either side; a long word is no code.
      {" \u00a0 \u3000\t" + std::string(1000, ' ') + "Es\u2028" + std::string(1000, '\n') + "\u0085 ", "es"},
      {std::string(100, 'e'), "fr"}, {"e" + std::string(100, ' ') + "n", "fr"},
  };
  for (const Cas& c : cas) {
    ecrit_fichier(d.chemins().language_file, c.contenu);
    EXPECT_EQ(langue_systeme(d.chemins()), c.attendu) << "[" << c.contenu << "]";
  }
}


TEST(LangueSysteme, FichierAbsentOuInutilisable) {
  const DossierTemp d;
  const CheminsUtilisateur& c = d.chemins();
  EXPECT_EQ(langue_systeme(c), "fr");
  // This makes a folder at the file's own path, and also its parents, which mkfifo needs below:
  // remove takes away only the last level.
  std::filesystem::create_directories(c.language_file);
  EXPECT_EQ(langue_systeme(c), "fr");
  std::filesystem::remove(c.language_file);
  // mkfifo fails if the name is taken, hence the remove before it. Nothing ever writes to this
  // pipe, so a read that waited would hang the test.
  ASSERT_EQ(mkfifo(c.language_file.c_str(), 0600), 0);
  EXPECT_EQ(langue_systeme(c), "fr") << "a FIFO is refused without waiting for a writer";
  std::filesystem::remove(c.language_file);
  // Two letters and the limit less two make a file of exactly TAILLE_MAX_FICHIER bytes; the next
  // one is two bytes over.
  ecrit_fichier(c.language_file, "de" + std::string(TAILLE_MAX_FICHIER - 2, '\n'));
  EXPECT_EQ(langue_systeme(c), "de") << "white space up to the limit is still read";
  ecrit_fichier(c.language_file, "de" + std::string(TAILLE_MAX_FICHIER, '\n'));
  EXPECT_EQ(langue_systeme(c), "fr") << "a file over the limit is refused";
  EXPECT_FALSE(std::filesystem::exists(c.config_file)) << "reading writes nothing";
}


// A non-empty string in the setting wins as it stands, so "EN" keeps its capitals. Null, false, ""
// and {} fall back to the file, while true and ["de"] give "fr" even though the file says "de".
TEST(LangueInterface, ReglageSinonFichierPartage) {
  const DossierTemp d;
  const CheminsUtilisateur& c = d.chemins();
  struct Cas { std::string_view langue_reglage; const char* fichier; std::string attendu; };
  const std::vector<Cas> cas = {
      {"\"en\"", "de", "en"},     {"\"EN\"", "de", "EN"},   {"\"en \"", "de", "en "},
      {"null", "de", "de"},       {"\"\"", "de\n", "de"},   {"false", " IT", "it"},
      {"{}", "de", "de"},         {"true", "de", "fr"},     {"[\"de\"]", "de", "fr"},
      {"null", nullptr, "fr"},    {"null", "pt", "fr"},
  };
  for (const Cas& un : cas) {
    // Without this, a case with no file (nullptr) would read the one left by the case before.
    std::filesystem::remove(c.language_file);
    if (un.fichier) ecrit_fichier(c.language_file, un.fichier);
    Reglages config = config_defaut(c);
    config.language = Json::parse(un.langue_reglage);
    EXPECT_EQ(langue_interface(config, c), un.attendu) << un.langue_reglage << " / " << (un.fichier ? un.fichier : "-");
  }
}

}  // namespace
}  // namespace pimola
