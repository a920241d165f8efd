// The voices shipped with the game: one for each instruction of each language
// the speech engine speaks, each saying the text the table holds today (the
// manifest records what each file says), each a sound file that plays.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "texts/texts.hpp"
#include "tests/outils/fichiers.hpp"
#include "voice/voix.hpp"

using namespace pimola;
using namespace pimola::essai;
namespace fs = std::filesystem;

namespace {

const fs::path VOIX = fs::path(PIMOLA_SOURCE_DIR) / "voix";
const std::vector<std::string> LANGUES_PARLEES = {"fr", "en", "es", "de", "it", "nl"};

struct Ligne {
  std::string fichier;
  std::string texte;
};

// code -> key -> line of the manifest; a line that is not four tab-separated
// fields, or a pair named twice, fails the test.
std::map<std::string, std::map<std::string, Ligne>> manifeste() {
  std::map<std::string, std::map<std::string, Ligne>> lu;
  for (const std::string& ligne : lignes(VOIX / "manifest.tsv")) {
    if (ligne.empty() || ligne[0] == '#') continue;
    std::vector<std::string> champs;
    std::istringstream flux(ligne);
    for (std::string champ; std::getline(flux, champ, '\t');) champs.push_back(champ);
    EXPECT_EQ(champs.size(), 4u) << ligne;
    if (champs.size() != 4) continue;
    EXPECT_FALSE(lu[champs[0]].count(champs[1])) << "named twice: " << ligne;
    lu[champs[0]][champs[1]] = Ligne{champs[2], champs[3]};
  }
  return lu;
}

std::uint32_t mot32(const std::string& o, std::size_t i) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(o[i + k]);
  return v;
}

std::uint16_t mot16(const std::string& o, std::size_t i) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(o[i]) |
                                    (static_cast<unsigned char>(o[i + 1]) << 8));
}

// The length in seconds of a 16-bit PCM mono WAV file whose chunks account
// for every byte; a negative value says what is wrong.
double duree_wav(const std::string& o, std::string& defaut) {
  if (o.size() < 12 || o.compare(0, 4, "RIFF") || o.compare(8, 4, "WAVE"))
    return defaut = "no RIFF/WAVE header", -1;
  if (mot32(o, 4) + 8 != o.size()) return defaut = "RIFF size is not the file's", -1;
  std::uint32_t taux = 0, donnees = 0;
  for (std::size_t i = 12; i + 8 <= o.size();) {
    const std::string id = o.substr(i, 4);
    const std::uint32_t taille = mot32(o, i + 4);
    if (i + 8 + taille > o.size()) return defaut = "chunk " + id + " runs past the end", -1;
    if (id == "fmt ") {
      if (taille < 16 || mot16(o, i + 8) != 1 || mot16(o, i + 10) != 1 || mot16(o, i + 22) != 16)
        return defaut = "not 16-bit PCM mono", -1;
      taux = mot32(o, i + 12);
    }
    if (id == "data") donnees = taille;
    i += 8 + taille + (taille & 1);
  }
  if (taux < 8000 || taux > 48000) return defaut = "odd sample rate", -1;
  if (donnees == 0) return defaut = "no sound data", -1;
  return donnees / 2.0 / taux;
}


TEST(VoixLivrees, TheManifestSaysTheTableTextOfEveryInstructionInEverySpokenLanguage) {
  const auto lu = manifeste();
  std::set<std::string> codes;
  for (const auto& [code, cles] : lu) codes.insert(code);
  EXPECT_EQ(codes, std::set<std::string>(LANGUES_PARLEES.begin(), LANGUES_PARLEES.end()))
      << "Occitan and Corsican have no shipped voice; the six others all have one";
  for (const auto& [code, cles] : lu) {
    EXPECT_EQ(cles.size(), CLES_VOIX.size()) << code;
    for (std::string_view cle : CLES_VOIX) {
      SCOPED_TRACE(code + " " + std::string(cle));
      const auto ligne = cles.find(std::string(cle));
      ASSERT_NE(ligne, cles.end());
      EXPECT_EQ(ligne->second.texte, texte(code, cle))
          << "the text changed: run tools/make_voices.sh and commit voix/";
      EXPECT_EQ(ligne->second.fichier, code + "/" + std::string(cle) + ".wav");
    }
  }
}


TEST(VoixLivrees, EveryShippedFileIsAPlayableWavThatTheLookupTakes) {
  std::set<fs::path> nommes;
  const DossiersVoix livrees{fs::path("/nonexistent/pimola/voix"), VOIX, {}};
  for (const auto& [code, cles] : manifeste()) {
    for (const auto& [cle, ligne] : cles) {
      SCOPED_TRACE(ligne.fichier);
      const fs::path fichier = VOIX / ligne.fichier;
      nommes.insert(fichier);
      ASSERT_TRUE(fs::is_regular_file(fichier));
      std::string defaut;
      const double duree = duree_wav(lit_fichier(fichier), defaut);
      EXPECT_GE(duree, 0.5) << defaut;
      EXPECT_LE(duree, 5.0) << "an instruction is a few words";
      EXPECT_EQ(fichier_voix(code, cle, livrees), fichier);
    }
  }
  // A file the manifest does not name says a text nobody checks.
  for (const auto& entree : fs::recursive_directory_iterator(VOIX)) {
    if (entree.path().extension() == ".wav") {
      EXPECT_TRUE(nommes.count(entree.path())) << entree.path();
    }
  }
}


#ifdef PIMOLA_RUNTIME_DIR
// The build puts the voices beside the program, where it looks for them.
TEST(VoixLivrees, TheBuildCopiesTheVoicesBesideTheProgram) {
  for (const auto& [code, cles] : manifeste())
    for (const auto& [cle, ligne] : cles)
      EXPECT_EQ(lit_fichier(fs::path(PIMOLA_RUNTIME_DIR) / "voix" / ligne.fichier),
                lit_fichier(VOIX / ligne.fichier))
          << ligne.fichier;
}
#endif

}  // namespace
