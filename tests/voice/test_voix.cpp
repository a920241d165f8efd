// Which file says an instruction: the teacher's recording before the shipped
// voice, only for the eight languages and the four instructions, silence for
// every file that cannot be played; and the file handed to the sound script.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/sound/outils_son.hpp"
#include "voice/voix.hpp"

using namespace pimola;
using namespace pimola::test;
namespace fs = std::filesystem;

namespace {

const std::string OGG = std::string("OggS\0\2", 6) + "teacher's ogg";
const std::string WAV = "RIFF\x24\0\0\0WAVEfmt teacher's wav";

// A teacher's folder and a shipped folder side by side, both empty at first.
class Voix : public ::testing::Test {
protected:
  DossierTemporaire tmp;
  fs::path enseignant = tmp / "kavrel" / "voix";
  fs::path livrees = tmp / "programme" / "voix";
  DossiersVoix dossiers{enseignant, livrees};

  fs::path ens(const char* code, const char* nom) { return enseignant / code / nom; }
  fs::path livree(const char* code, const char* nom) { return livrees / code / nom; }
  std::optional<fs::path> cherche(const char* code = "fr", const char* cle = "consigne_gauche") {
    return fichier_voix(code, cle, dossiers);
  }
};


TEST_F(Voix, TheTeachersOggThenTheirWavThenTheShippedWav) {
  struct Cas {
    bool ogg, wav, livre;
    const char* gagnant;  // "ogg", "wav", "livre" or "" for silence
  };
  const std::vector<Cas> cas = {
      {true, true, true, "ogg"},   {true, false, true, "ogg"},  {true, true, false, "ogg"},
      {false, true, true, "wav"},  {false, true, false, "wav"}, {false, false, true, "livre"},
      {false, false, false, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.ogg << c.wav << c.livre);
    std::error_code ignore;
    fs::remove_all(tmp / "kavrel", ignore);
    fs::remove_all(tmp / "programme", ignore);
    if (c.ogg) ecrit_fichier(ens("fr", "consigne_gauche.ogg"), OGG);
    if (c.wav) ecrit_fichier(ens("fr", "consigne_gauche.wav"), WAV);
    if (c.livre) ecrit_fichier(livree("fr", "consigne_gauche.wav"), WAV);
    const std::string g = c.gagnant;
    const std::optional<fs::path> attendu =
        g == "ogg"   ? std::optional(ens("fr", "consigne_gauche.ogg"))
        : g == "wav" ? std::optional(ens("fr", "consigne_gauche.wav"))
        : g == "livre" ? std::optional(livree("fr", "consigne_gauche.wav"))
                       : std::nullopt;
    EXPECT_EQ(cherche(), attendu);
  }
}


TEST_F(Voix, EachLanguageAndInstructionHasItsOwnFileAndNoShippedOggIsTaken) {
  ecrit_fichier(livree("de", "consigne_droite_image.wav"), WAV);
  ecrit_fichier(livree("de", "consigne_droite.ogg"), OGG);  // shipped voices are wav only
  ecrit_fichier(ens("oc", "consigne_gauche_image.ogg"), OGG);
  EXPECT_EQ(cherche("de", "consigne_droite_image"), livree("de", "consigne_droite_image.wav"));
  EXPECT_EQ(cherche("de", "consigne_droite"), std::nullopt);
  EXPECT_EQ(cherche("de", "consigne_gauche_image"), std::nullopt);
  EXPECT_EQ(cherche("fr", "consigne_droite_image"), std::nullopt);
  // Occitan has no shipped voice, but a teacher may record one.
  EXPECT_EQ(cherche("oc", "consigne_gauche_image"), ens("oc", "consigne_gauche_image.ogg"));
  EXPECT_EQ(cherche("co", "consigne_gauche_image"), std::nullopt);
  // Without a shipped folder, the teacher's files still count.
  dossiers.livrees.reset();
  EXPECT_EQ(cherche("oc", "consigne_gauche_image"), ens("oc", "consigne_gauche_image.ogg"));
  EXPECT_EQ(cherche("de", "consigne_droite_image"), std::nullopt);
}


// Every one of these would find a file if the code or the key were simply
// joined into a path.
TEST_F(Voix, OnlyTheEightCodesAndTheFourInstructionsAreLookedUp) {
  for (const char* f : {"fr/consigne_gauche.ogg", "fr/bravo.ogg", "FR/consigne_gauche.ogg",
                        "xx/consigne_gauche.ogg", "consigne_gauche.ogg",
                        "fr/consigne_gauche.ogg.ogg", "fr/Consigne_gauche.ogg"})
    ecrit_fichier(enseignant / f, OGG);
  ecrit_fichier(tmp / "kavrel" / "consigne_gauche.ogg", OGG);
  ASSERT_EQ(cherche("fr", "consigne_gauche"), ens("fr", "consigne_gauche.ogg"));
  const std::vector<std::pair<const char*, const char*>> refuses = {
      {"fr", "bravo"},          {"FR", "consigne_gauche"},      {"xx", "consigne_gauche"},
      {"", "consigne_gauche"},  {".", "consigne_gauche"},       {"..", "voix/fr/consigne_gauche"},
      {"fr/../fr", "consigne_gauche"}, {"fr", "../fr/consigne_gauche"},
      {"fr", "consigne_gauche.ogg"},   {"fr", "Consigne_gauche"}, {"fr", ""},
      {"fr ", "consigne_gauche"},
  };
  for (const auto& [code, cle] : refuses) {
    SCOPED_TRACE(std::string(code) + " / " + cle);
    EXPECT_EQ(cherche(code, cle), std::nullopt);
  }
  EXPECT_EQ(fichier_voix("fr", std::string_view("consigne_gauche\0", 16), dossiers), std::nullopt);
}


struct CasHostile {
  const char* nom;
  std::function<void(const fs::path& fichier)> prepare;  // makes the bad file at that place
};

const std::vector<CasHostile> CAS_HOSTILES = {
    {"a folder", [](const fs::path& f) { fs::create_directories(f); }},
    {"a folder holding a file",
     [](const fs::path& f) { ecrit_fichier(f / "consigne_gauche.ogg", OGG); }},
    {"a FIFO",
     [](const fs::path& f) {
       fs::create_directories(f.parent_path());
       ASSERT_EQ(mkfifo(f.c_str(), 0644), 0);
     }},
    {"a dangling link",
     [](const fs::path& f) {
       fs::create_directories(f.parent_path());
       fs::create_symlink(f.parent_path() / "gone.ogg", f);
     }},
    {"a link to a device",
     [](const fs::path& f) {
       fs::create_directories(f.parent_path());
       fs::create_symlink("/dev/zero", f);
     }},
    {"a link loop",
     [](const fs::path& f) {
       fs::create_directories(f.parent_path());
       fs::create_symlink(f, f);
     }},
    {"empty", [](const fs::path& f) { ecrit_fichier(f, ""); }},
    {"shorter than a header", [](const fs::path& f) { ecrit_fichier(f, "Og"); }},
    {"not a recording", [](const fs::path& f) { ecrit_fichier(f, "<html>not a sound</html>"); }},
    {"the other format under this name",
     [](const fs::path& f) { ecrit_fichier(f, f.extension() == ".ogg" ? WAV : OGG); }},
    {"unreadable",
     [](const fs::path& f) {
       ecrit_fichier(f, OGG);
       fs::permissions(f, fs::perms::none);
     }},
};


// A bad recording of the teacher is passed over: the shipped voice speaks
// when there is one, else nothing is said. Never a wait, never a throw.
TEST_F(Voix, ABadRecordingIsPassedOverForTheShippedVoiceOrSilence) {
  for (const CasHostile& cas : CAS_HOSTILES) {
    SCOPED_TRACE(cas.nom);
    // Root reads any file: there is no unreadable file to make.
    if (std::string(cas.nom) == "unreadable" && geteuid() == 0) continue;
    for (bool avec_livree : {true, false}) {
      std::error_code ignore;
      fs::remove_all(tmp / "kavrel", ignore);
      fs::remove_all(tmp / "programme", ignore);
      cas.prepare(ens("fr", "consigne_gauche.ogg"));
      cas.prepare(ens("fr", "consigne_gauche.wav"));
      if (avec_livree) ecrit_fichier(livree("fr", "consigne_gauche.wav"), WAV);
      const auto attendu =
          avec_livree ? std::optional(livree("fr", "consigne_gauche.wav")) : std::nullopt;
      EXPECT_EQ(cherche(), attendu) << (avec_livree ? "with" : "without") << " a shipped voice";
    }
    // The same bad file as the shipped voice gives silence.
    std::error_code ignore;
    fs::remove_all(tmp / "kavrel", ignore);
    fs::remove_all(tmp / "programme", ignore);
    cas.prepare(livree("fr", "consigne_gauche.wav"));
    EXPECT_EQ(cherche(), std::nullopt) << "as the shipped voice";
  }
}


TEST_F(Voix, FoldersThatAreFilesGiveTheNextPlaceOrSilence) {
  ecrit_fichier(livree("fr", "consigne_gauche.wav"), WAV);
  ecrit_fichier(enseignant, "a file where the voices folder should be");
  EXPECT_EQ(cherche(), livree("fr", "consigne_gauche.wav"));
  fs::remove(enseignant);
  ecrit_fichier(enseignant / "fr", "a file where the language folder should be");
  EXPECT_EQ(cherche(), livree("fr", "consigne_gauche.wav"));
  fs::remove_all(livrees);
  ecrit_fichier(livrees, "a file where the shipped voices should be");
  EXPECT_EQ(cherche(), std::nullopt);
}


TEST_F(Voix, ALinkToARecordingIsFollowed) {
  ecrit_fichier(tmp / "ailleurs" / "ma_voix.ogg", OGG);
  fs::create_directories(enseignant / "fr");
  fs::create_symlink(tmp / "ailleurs" / "ma_voix.ogg", ens("fr", "consigne_droite.ogg"));
  fs::create_symlink(tmp / "ailleurs", enseignant / "en");
  ecrit_fichier(tmp / "ailleurs" / "consigne_gauche.ogg", OGG);
  EXPECT_EQ(cherche("fr", "consigne_droite"), ens("fr", "consigne_droite.ogg"));
  EXPECT_EQ(cherche("en", "consigne_gauche"), ens("en", "consigne_gauche.ogg"));
}


// The right file is found among ten thousand others by its name; nothing
// else of the folder is read.
TEST_F(Voix, ALanguageFolderWithTenThousandEntries) {
  for (int i = 0; i < 10000; ++i) {
    const std::string nom = "enregistrement_" + std::to_string(i) + (i % 2 ? ".ogg" : ".wav");
    ecrit_fichier(enseignant / "fr" / nom, i % 3 ? OGG : "");
  }
  ecrit_fichier(ens("fr", "consigne_droite.wav"), WAV);
  ecrit_fichier(livree("fr", "consigne_gauche.wav"), WAV);
  EXPECT_EQ(cherche("fr", "consigne_droite"), ens("fr", "consigne_droite.wav"));
  EXPECT_EQ(cherche("fr", "consigne_gauche"), livree("fr", "consigne_gauche.wav"));
  EXPECT_EQ(cherche("fr", "consigne_droite_image"), std::nullopt);
}


// The sound script gets the file as its only argument, and is reaped.
TEST_F(Voix, SayingHandsTheFileToTheSoundScript) {
  const fs::path script = tmp / "notification_son.sh";
  const fs::path journal = tmp / "journal";
  ecrit_script_journal(script, journal);
  ecrit_fichier(ens("it", "consigne_droite.wav"), WAV);
  ecrit_fichier(livree("it", "consigne_gauche.wav"), WAV);
  dit_consigne("it", "consigne_droite", dossiers, script);
  dit_consigne("it", "consigne_gauche", dossiers, script);
  dit_consigne("it", "consigne_gauche_image", dossiers, script);  // no file: nothing
  dit_consigne("xx", "consigne_droite", dossiers, script);        // no such language: nothing
  EXPECT_TRUE(attend_fin_des_enfants()) << "a script was not reaped";
  // Two scripts run side by side: either may write first.
  const std::vector<std::string> journal_lu = lignes(journal);
  EXPECT_EQ(std::multiset<std::string>(journal_lu.begin(), journal_lu.end()),
            (std::multiset<std::string>{ens("it", "consigne_droite.wav"),
                                        livree("it", "consigne_gauche.wav")}));
}


TEST_F(Voix, NoScriptOrAScriptThatCannotStartIsSilence) {
  ecrit_fichier(ens("fr", "consigne_gauche.ogg"), OGG);
  const fs::path script = tmp / "notification_son.sh";
  dit_consigne("fr", "consigne_gauche", dossiers, script);
  ecrit_fichier(script, "#!/bin/sh\ntouch " + (tmp / "joue").string() + "\n");
  fs::permissions(script, fs::perms(0644));  // not executable
  dit_consigne("fr", "consigne_gauche", dossiers, script);
  EXPECT_TRUE(attend_fin_des_enfants());
  EXPECT_FALSE(fs::exists(tmp / "joue"));
}

}  // namespace
