// One voice at a time: a new voice, a repeat past the short grace and the
// voice's end stop the script still speaking with every process of its
// group, a quick repeat is let be, feedback sounds are left alone, and every
// script is reaped. The fake scripts write "debut", "arret" (on SIGTERM) and
// "fin" (played to the end, once the test writes "go") with the sound's name.
#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sound/parole.hpp"
#include "sound/son.hpp"
#include "tests/sound/outils_son.hpp"

using namespace pimola;
using namespace pimola::test;
namespace fs = std::filesystem;

namespace {

// What plays the sound: the script itself, or a player it leaves running in
// the background before it exits at once, as the example script does.
const std::string JOUE =
    "trap 'echo \"arret $1\" >> journal; exit 0' TERM\n"
    "echo \"debut $1\" >> journal\n"
    "n=0; while [ ! -e go ] && [ $n -lt 1200 ]; do sleep 0.05; n=$((n + 1)); done\n"
    "echo \"fin $1\" >> journal\n";

struct Script {
  const char* nom;
  std::string corps;
};

const std::vector<Script> SCRIPTS = {
    {"the script plays", "cd \"$(dirname \"$0\")\"; exec 2>/dev/null\n" + JOUE},
    {"a player left in the background",
     "cd \"$(dirname \"$0\")\"\n( " + JOUE + ") </dev/null >/dev/null 2>&1 &\nexit 0\n"},
};


class ParoleTest : public ::testing::Test {
protected:
  DossierTemporaire tmp;
  fs::path script = tmp / "notification_son.sh";
  fs::path journal = tmp / "journal";
  gint64 maintenant = 0;
  Parole parole{[this] { return maintenant; }};

  std::vector<std::string> journal_lu() const { return lignes(journal); }
  std::size_t compte(const std::string& ligne) const {
    const auto lu = journal_lu();
    return static_cast<std::size_t>(std::count(lu.begin(), lu.end(), ligne));
  }
  // Waits until the journal holds each of these lines at least as often.
  bool attend(const std::vector<std::string>& attendues) {
    return attend_que([&] {
      return std::all_of(attendues.begin(), attendues.end(), [&](const std::string& l) {
        return compte(l) >= static_cast<std::size_t>(
                                std::count(attendues.begin(), attendues.end(), l));
      });
    });
  }
  // Lets every script still waiting play to its end, and waits for them all.
  void termine() {
    ecrit_fichier(tmp / "go", "");
    EXPECT_TRUE(attend_fin_des_enfants());
  }
};


TEST_F(ParoleTest, ANewVoiceStopsTheWholeGroupStillSpeakingThenStarts) {
  for (const Script& s : SCRIPTS) {
    SCOPED_TRACE(s.nom);
    std::error_code ignore;
    fs::remove(journal, ignore);
    fs::remove(tmp / "go", ignore);
    ecrit_script(script, s.corps);
    ASSERT_TRUE(parole.dit("a.wav", script));
    ASSERT_TRUE(attend({"debut a.wav"}));
    EXPECT_TRUE(parole.parle());
    maintenant += G_USEC_PER_SEC;
    ASSERT_TRUE(parole.dit("b.wav", script));
    EXPECT_TRUE(attend({"arret a.wav", "debut b.wav"}));
    parole.tait();
    EXPECT_TRUE(attend({"arret b.wav"}));
    EXPECT_TRUE(attend_fin_des_enfants()) << "every group ended and its leader reaped";
    EXPECT_FALSE(parole.parle());
    termine();
    EXPECT_EQ(compte("fin a.wav") + compte("fin b.wav"), 0u);
    EXPECT_EQ(journal_lu().size(), 4u);
  }
}


// A voice that played to its end is forgotten: stopping afterwards sends
// nothing, and the next voice starts as usual.
TEST_F(ParoleTest, AVoiceThatEndedIsReapedAndNotStoppedAgain) {
  for (const Script& s : SCRIPTS) {
    SCOPED_TRACE(s.nom);
    std::error_code ignore;
    fs::remove(journal, ignore);
    fs::remove(tmp / "go", ignore);
    ecrit_script(script, s.corps);
    ASSERT_TRUE(parole.dit("a.wav", script));
    termine();
    EXPECT_FALSE(parole.parle());
    parole.tait();
    fs::remove(tmp / "go");
    maintenant += G_USEC_PER_SEC;
    ASSERT_TRUE(parole.dit("b.wav", script));
    ASSERT_TRUE(attend({"debut b.wav"}));
    termine();
    EXPECT_EQ(journal_lu(), (std::vector<std::string>{"debut a.wav", "fin a.wav", "debut b.wav",
                                                      "fin b.wav"}));
  }
}


// Only a repeat within the grace after the last start is let be; a new voice
// always starts.
TEST_F(ParoleTest, AQuickRepeatIsLetBe) {
  struct Cas {
    bool repetition;
    gint64 apres_us;
    bool redemarre;
  };
  const std::vector<Cas> cas = {
      {true, 0, false},
      {true, REPETITION_IGNOREE_US - 1, false},
      {true, REPETITION_IGNOREE_US, true},
      {true, 5 * G_USEC_PER_SEC, true},
      {false, 0, true},
      {false, REPETITION_IGNOREE_US - 1, true},
  };
  ecrit_script(script, SCRIPTS[1].corps);
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.repetition << " after " << c.apres_us << " us");
    std::error_code ignore;
    fs::remove(journal, ignore);
    maintenant = 100 * G_USEC_PER_SEC;
    ASSERT_TRUE(parole.dit("a.wav", script));
    ASSERT_TRUE(attend({"debut a.wav"}));
    maintenant += c.apres_us;
    EXPECT_EQ(parole.dit("a.wav", script, c.repetition), c.redemarre);
    if (c.redemarre) {
      EXPECT_TRUE(attend({"arret a.wav", "debut a.wav", "debut a.wav"}));
    }
    EXPECT_TRUE(parole.parle());
    parole.tait();
    EXPECT_TRUE(attend_fin_des_enfants());
    EXPECT_EQ(compte("debut a.wav"), c.redemarre ? 2u : 1u);
    EXPECT_EQ(compte("arret a.wav"), c.redemarre ? 2u : 1u);
  }
}


// Feedback sounds run in the game's group: a voice never stops them, and they
// never stop a voice.
TEST_F(ParoleTest, FeedbackSoundsAreNotStoppedAndDoNotStopAVoice) {
  ecrit_script(script, SCRIPTS[0].corps);
  ecrit_fichier(tmp / "banque" / "oui.wav", "RIFF");
  Hasard hasard(7);
  ASSERT_TRUE(parole.dit("a.wav", script));
  joue_son_aleatoire(tmp / "banque", hasard, script);
  const std::string retour = "debut " + (tmp / "banque" / "oui.wav").string();
  ASSERT_TRUE(attend({"debut a.wav", retour}));
  EXPECT_TRUE(parole.parle());
  maintenant += G_USEC_PER_SEC;
  ASSERT_TRUE(parole.dit("b.wav", script));
  ASSERT_TRUE(attend({"debut b.wav"}));
  parole.tait();
  ASSERT_TRUE(attend({"arret a.wav", "arret b.wav"}));
  termine();
  EXPECT_EQ(compte("fin " + (tmp / "banque" / "oui.wav").string()), 1u);
  EXPECT_EQ(compte("arret " + (tmp / "banque" / "oui.wav").string()), 0u);
}


// Closing the window ends its voice: the voice stops when it goes.
TEST_F(ParoleTest, AVoiceThatGoesStopsWhatItSays) {
  for (const Script& s : SCRIPTS) {
    SCOPED_TRACE(s.nom);
    std::error_code ignore;
    fs::remove(journal, ignore);
    ecrit_script(script, s.corps);
    {
      Parole autre;
      ASSERT_TRUE(autre.dit("a.wav", script));
      ASSERT_TRUE(attend({"debut a.wav"}));
    }
    EXPECT_TRUE(attend({"arret a.wav"}));
    EXPECT_TRUE(attend_fin_des_enfants());
  }
}


TEST_F(ParoleTest, AScriptThatCannotStartSaysNothing) {
  EXPECT_FALSE(parole.dit("a.wav", script));
  ecrit_script(script, SCRIPTS[0].corps);
  fs::permissions(script, fs::perms(0644));
  EXPECT_FALSE(parole.dit("a.wav", script));
  EXPECT_FALSE(parole.parle());
  EXPECT_TRUE(attend_fin_des_enfants());
  EXPECT_FALSE(fs::exists(journal));
}


// Stopped scripts that will not end keep their place: past the cap no new
// voice starts, and once they end voices start again.
TEST_F(ParoleTest, ScriptsThatIgnoreTheStopAreCapped) {
  ecrit_script(script, "cd \"$(dirname \"$0\")\"\ntrap '' TERM\n" + JOUE.substr(JOUE.find('\n') + 1));
  for (std::size_t i = 0; i < SCRIPTS_SON_MAX; ++i) {
    maintenant += G_USEC_PER_SEC;
    ASSERT_TRUE(parole.dit("a.wav", script)) << i;
    // Stopped before it ignores the stop, it would end at once.
    ASSERT_TRUE(attend(std::vector<std::string>(i + 1, "debut a.wav")));
  }
  maintenant += G_USEC_PER_SEC;
  EXPECT_FALSE(parole.dit("b.wav", script));
  termine();
  EXPECT_EQ(compte("fin a.wav"), SCRIPTS_SON_MAX);
  fs::remove(tmp / "go");
  EXPECT_TRUE(parole.dit("b.wav", script));
  ASSERT_TRUE(attend({"debut b.wav"}));
  termine();
}

}  // namespace
