// One instruction said at a time: each new one stops the one still said (one
// that cannot be said too), a change of language stops it, a quick repeat
// lets it go on.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/sound/outils_son.hpp"
#include "voice/voix.hpp"

using namespace pimola;
using namespace pimola::test;
namespace fs = std::filesystem;

namespace {

const std::string WAV = "RIFF\x24\0\0\0WAVEfmt shipped wav";

// The voice: a script that writes what it starts on, and on SIGTERM that it
// was stopped, then waits to be let go.
class VoixDite : public ::testing::Test {
protected:
  void SetUp() override {
    ecrit_script(script, "cd \"$(dirname \"$0\")\"; exec 2>/dev/null\n"
                         "trap 'echo \"arret $1\" >> journal; exit 0' TERM\n"
                         "echo \"$1\" >> journal\n"
                         "n=0; while [ ! -e go ] && [ $n -lt 1200 ]; do sleep 0.05; n=$((n + 1)); done\n");
    for (const char* code : {"it", "fr"})
      for (std::string_view cle : CLES_VOIX)
        ecrit_fichier(livrees / code / (std::string(cle) + ".wav"), WAV);
  }
  void TearDown() override {
    voix.tait();
    ecrit_fichier(tmp / "go", "");
    EXPECT_TRUE(attend_fin_des_enfants()) << "a script was not reaped";
  }
  std::string l(const char* code, const char* cle) {
    return (livrees / code / (std::string(cle) + ".wav")).string();
  }
  bool attend_journal(std::vector<std::string> attendu) {
    return attend_que([&] { return lignes(tmp / "journal") == attendu; });
  }

  DossierTemporaire tmp;
  fs::path livrees = tmp / "livre";
  DossiersVoix dossiers{tmp / "ens", livrees, {}};
  fs::path script = tmp / "notification_son.sh";
  gint64 maintenant = 0;
  VoixConsignes voix{[this] { return maintenant; }};
};


// Each instruction stops the one before; one that cannot be said stops it too.
TEST_F(VoixDite, EachInstructionStopsTheOneStillSaid) {
  voix.dit("it", "consigne_droite", dossiers, script);
  ASSERT_TRUE(attend_journal({l("it", "consigne_droite")}));
  voix.dit("xx", "consigne_gauche", dossiers, script);  // unknown: French
  ASSERT_TRUE(attend_que([&] { return lignes(tmp / "journal").size() == 3; }));
  const auto lu = lignes(tmp / "journal");
  EXPECT_EQ(std::set<std::string>(lu.begin() + 1, lu.end()),
            (std::set<std::string>{"arret " + l("it", "consigne_droite"), l("fr", "consigne_gauche")}));
  voix.dit("oc", "consigne_gauche", dossiers, script);  // no voice: silence
  EXPECT_TRUE(attend_que([&] { return lignes(tmp / "journal").size() == 4; }));
  EXPECT_EQ(lignes(tmp / "journal").back(), "arret " + l("fr", "consigne_gauche"));
  EXPECT_FALSE(voix.parole().parle());
}


// Texts in another language stop the instruction said in the former one;
// texts in the same language let it go on.
TEST_F(VoixDite, AChangeOfLanguageStopsTheInstructionStillSaid) {
  voix.dit("it", "consigne_gauche_image", dossiers, script);
  ASSERT_TRUE(attend_journal({l("it", "consigne_gauche_image")}));
  voix.suit_langue("it");
  EXPECT_TRUE(voix.parole().parle());
  voix.suit_langue("fr");
  EXPECT_TRUE(attend_journal({l("it", "consigne_gauche_image"),
                              "arret " + l("it", "consigne_gauche_image")}));
}


// A repeat just after the start lets the instruction go on; a later one says
// it again from the start.
TEST_F(VoixDite, AQuickRepeatLetsTheInstructionGoOn) {
  voix.dit("fr", "consigne_droite", dossiers, script);
  ASSERT_TRUE(attend_journal({l("fr", "consigne_droite")}));
  maintenant += REPETITION_IGNOREE_US / 2;
  voix.dit("fr", "consigne_droite", dossiers, script, true);
  EXPECT_TRUE(voix.parole().parle());
  maintenant += REPETITION_IGNOREE_US;
  voix.dit("fr", "consigne_droite", dossiers, script, true);
  EXPECT_TRUE(attend_que([&] { return lignes(tmp / "journal").size() == 3; }));
  voix.tait();
  EXPECT_TRUE(attend_que([&] { return lignes(tmp / "journal").size() == 4; }));
  const auto lu = lignes(tmp / "journal");
  EXPECT_EQ(std::multiset<std::string>(lu.begin(), lu.end()),
            (std::multiset<std::string>{l("fr", "consigne_droite"), l("fr", "consigne_droite"),
                                        "arret " + l("fr", "consigne_droite"),
                                        "arret " + l("fr", "consigne_droite")}));
}


TEST_F(VoixDite, NoScriptOrAScriptThatCannotStartIsSilence) {
  const fs::path absent = tmp / "absent.sh";
  voix.dit("fr", "consigne_gauche", dossiers, absent);
  ecrit_fichier(absent, "#!/bin/sh\ntouch " + (tmp / "joue").string() + "\n");
  fs::permissions(absent, fs::perms(0644));  // not executable
  voix.dit("fr", "consigne_gauche", dossiers, absent);
  EXPECT_FALSE(voix.parole().parle());
  EXPECT_TRUE(attend_fin_des_enfants());
  EXPECT_FALSE(fs::exists(tmp / "joue"));
}

}  // namespace
