// Which file says an instruction: the teacher's recordings, then the room's,
// then the shipped voice, each source only with both sides of the pair; the
// language of the texts on show, French for a code they do not know; and
// silence for every file that cannot be played.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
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

// The recording's content for its name: the format its extension says, in
// any case; a name starting with "!" is an empty file under that name.
void enregistre(const fs::path& racine, std::string nom) {
  const bool vide = nom.starts_with('!');
  if (vide) nom.erase(0, 1);
  std::string extension = fs::path(nom).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(c));
  ecrit_fichier(racine / nom, vide ? "" : extension == ".ogg" ? OGG : WAV);
}


// A teacher's folder, two room folders and a shipped folder side by side, all
// empty at first; files are named from the test's folder: "ens/fr/...",
// "salle1/...", "salle2/...", "livre/...".
class Voix : public ::testing::Test {
protected:
  DossierTemporaire tmp;
  fs::path enseignant = tmp / "ens";
  fs::path livrees = tmp / "livre";
  DossiersVoix dossiers{enseignant, livrees, {tmp / "salle1", tmp / "salle2"}};

  fs::path ens(const char* code, const char* nom) { return enseignant / code / nom; }
  fs::path livree(const char* code, const char* nom) { return livrees / code / nom; }
  std::optional<fs::path> cherche(const char* code = "fr", const char* cle = "consigne_gauche") {
    return fichier_voix(code, cle, dossiers);
  }
  void vide() {
    for (const char* d : {"ens", "salle1", "salle2", "livre"}) {
      std::error_code ignore;
      fs::remove_all(tmp / d, ignore);
    }
  }
  // The file found for the key, as named from the test's folder; "" for silence.
  std::string trouve(const char* code, std::string_view cle) {
    const auto f = fichier_voix(code, cle, dossiers);
    return f ? f->lexically_relative(tmp.chemin()).string() : "";
  }
};


// For each set of files: what is said for the left and the right side of
// both pairs.
TEST_F(Voix, ASourceCountsOnlyWithBothSidesOfThePair) {
  struct Cas {
    const char* nom;
    std::vector<std::string> fichiers;
    std::map<std::string_view, std::string> attendus;  // key -> file; keys absent: silence
  };
  const std::vector<std::string> LIVREES = {
      "livre/fr/consigne_gauche.wav", "livre/fr/consigne_droite.wav",
      "livre/fr/consigne_gauche_image.wav", "livre/fr/consigne_droite_image.wav"};
  const std::map<std::string_view, std::string> TOUT_LIVRE = {
      {"consigne_gauche", LIVREES[0]}, {"consigne_droite", LIVREES[1]},
      {"consigne_gauche_image", LIVREES[2]}, {"consigne_droite_image", LIVREES[3]}};
  auto avec = [&](std::vector<std::string> en_plus) {
    en_plus.insert(en_plus.end(), LIVREES.begin(), LIVREES.end());
    return en_plus;
  };
  auto sauf = [&](std::map<std::string_view, std::string> remplaces) {
    auto tout = TOUT_LIVRE;
    for (auto& [cle, f] : remplaces) tout[cle] = f;
    return tout;
  };
  const std::vector<Cas> cas = {
      {"shipped only", LIVREES, TOUT_LIVRE},
      {"the teacher's left alone", avec({"ens/fr/consigne_gauche.ogg"}), TOUT_LIVRE},
      {"the teacher's right alone", avec({"ens/fr/consigne_droite.wav"}), TOUT_LIVRE},
      {"the teacher's pair, one ogg, one wav",
       avec({"ens/fr/consigne_gauche.ogg", "ens/fr/consigne_droite.wav"}),
       sauf({{"consigne_gauche", "ens/fr/consigne_gauche.ogg"},
             {"consigne_droite", "ens/fr/consigne_droite.wav"}})},
      {"the ogg before the wav",
       avec({"ens/fr/consigne_gauche.ogg", "ens/fr/consigne_gauche.wav",
             "ens/fr/consigne_droite.wav", "ens/fr/consigne_droite.ogg"}),
       sauf({{"consigne_gauche", "ens/fr/consigne_gauche.ogg"},
             {"consigne_droite", "ens/fr/consigne_droite.ogg"}})},
      {"extensions in any case",
       avec({"ens/fr/consigne_gauche_image.OGG", "ens/fr/consigne_droite_image.Wav"}),
       sauf({{"consigne_gauche_image", "ens/fr/consigne_gauche_image.OGG"},
             {"consigne_droite_image", "ens/fr/consigne_droite_image.Wav"}})},
      {"an empty side breaks the pair",
       avec({"ens/fr/consigne_gauche.ogg", "!ens/fr/consigne_droite.ogg"}), TOUT_LIVRE},
      {"an empty ogg beside a usable wav",
       avec({"ens/fr/consigne_gauche.ogg", "!ens/fr/consigne_droite.ogg",
             "ens/fr/consigne_droite.WAV"}),
       sauf({{"consigne_gauche", "ens/fr/consigne_gauche.ogg"},
             {"consigne_droite", "ens/fr/consigne_droite.WAV"}})},
      {"sides of two different pairs",
       avec({"ens/fr/consigne_gauche.ogg", "ens/fr/consigne_droite_image.ogg"}), TOUT_LIVRE},
      {"a lone shipped side says nothing",
       {"livre/fr/consigne_gauche.wav", "livre/fr/consigne_droite_image.wav"}, {}},
      {"a lone teacher's side without a shipped voice", {"ens/fr/consigne_gauche.ogg"}, {}},
      {"the room's pair",
       avec({"salle1/fr/consigne_gauche.ogg", "salle1/fr/consigne_droite.ogg"}),
       sauf({{"consigne_gauche", "salle1/fr/consigne_gauche.ogg"},
             {"consigne_droite", "salle1/fr/consigne_droite.ogg"}})},
      {"the first room folder with the whole pair",
       avec({"salle1/fr/consigne_gauche.ogg", "salle2/fr/consigne_gauche.wav",
             "salle2/fr/consigne_droite.wav"}),
       sauf({{"consigne_gauche", "salle2/fr/consigne_gauche.wav"},
             {"consigne_droite", "salle2/fr/consigne_droite.wav"}})},
      {"the teacher's pair before the room's",
       avec({"salle1/fr/consigne_gauche.ogg", "salle1/fr/consigne_droite.ogg",
             "ens/fr/consigne_gauche.wav", "ens/fr/consigne_droite.wav"}),
       sauf({{"consigne_gauche", "ens/fr/consigne_gauche.wav"},
             {"consigne_droite", "ens/fr/consigne_droite.wav"}})},
      {"sides of one pair from two sources never mix",
       avec({"ens/fr/consigne_gauche.ogg", "salle1/fr/consigne_droite.ogg"}), TOUT_LIVRE},
      {"the room's pair when the teacher's is half made",
       avec({"ens/fr/consigne_droite.ogg", "salle2/fr/consigne_gauche.ogg",
             "salle2/fr/consigne_droite.ogg"}),
       sauf({{"consigne_gauche", "salle2/fr/consigne_gauche.ogg"},
             {"consigne_droite", "salle2/fr/consigne_droite.ogg"}})},
      {"no shipped ogg", {"livre/fr/consigne_gauche.ogg", "livre/fr/consigne_droite.ogg"}, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    vide();
    for (const std::string& f : c.fichiers) enregistre(tmp.chemin(), f);
    for (std::string_view cle : CLES_VOIX) {
      const auto attendu = c.attendus.find(cle);
      EXPECT_EQ(trouve("fr", cle), attendu == c.attendus.end() ? "" : attendu->second) << cle;
    }
  }
}


TEST_F(Voix, EachLanguageHasItsOwnFiles) {
  for (const char* f : {"livre/de/consigne_gauche_image.wav", "livre/de/consigne_droite_image.wav",
                        "ens/oc/consigne_gauche_image.ogg", "ens/oc/consigne_droite_image.ogg"})
    enregistre(tmp.chemin(), f);
  EXPECT_EQ(trouve("de", "consigne_droite_image"), "livre/de/consigne_droite_image.wav");
  EXPECT_EQ(trouve("de", "consigne_droite"), "");
  EXPECT_EQ(trouve("fr", "consigne_droite_image"), "");
  // Occitan has no shipped voice, but a teacher may record one.
  EXPECT_EQ(trouve("oc", "consigne_gauche_image"), "ens/oc/consigne_gauche_image.ogg");
  EXPECT_EQ(trouve("co", "consigne_gauche_image"), "");
  // Without a shipped folder, the teacher's files still count.
  dossiers.livrees.reset();
  EXPECT_EQ(trouve("oc", "consigne_gauche_image"), "ens/oc/consigne_gauche_image.ogg");
  EXPECT_EQ(trouve("de", "consigne_droite_image"), "");
}


// The texts show French for a code they do not know: the voice says French
// too. Files under such a code are never looked at, and only the four keys
// are: every one of these would find a file if simply joined into a path.
TEST_F(Voix, AnUnknownCodeSaysFrenchAndOnlyTheFourInstructionsAreLookedUp) {
  for (const char* f : {"fr/consigne_gauche.ogg", "fr/consigne_droite.ogg", "fr/bravo.ogg",
                        "FR/consigne_gauche.ogg", "xx/consigne_gauche.ogg", "pt/consigne_gauche.ogg",
                        "pt/consigne_droite.ogg", "consigne_gauche.ogg",
                        "fr/consigne_gauche.ogg.ogg", "fr/Consigne_gauche.ogg"})
    ecrit_fichier(enseignant / f, OGG);
  for (const char* code : {"fr", "FR", "xx", "pt", "fr-FR", "", ".", "..", "fr/../fr", "fr "}) {
    SCOPED_TRACE(std::string("code \"") + code + "\"");
    EXPECT_EQ(langue_parlee(code), "fr");
    EXPECT_EQ(cherche(code, "consigne_gauche"), ens("fr", "consigne_gauche.ogg"));
  }
  for (const char* code : {"en", "oc", "co", "nl"}) EXPECT_EQ(langue_parlee(code), code);
  for (const char* cle : {"bravo", "../fr/consigne_gauche", "voix/fr/consigne_gauche",
                          "consigne_gauche.ogg", "Consigne_gauche", "", "consigne_gauche "}) {
    SCOPED_TRACE(std::string("key \"") + cle + "\"");
    EXPECT_EQ(cherche("fr", cle), std::nullopt);
  }
  EXPECT_EQ(fichier_voix("fr", std::string_view("consigne_gauche\0", 16), dossiers), std::nullopt);
}


TEST_F(Voix, AVoiceIsAvailableWhereSomePairCanBeSaid) {
  struct Cas {
    const char* code;
    std::vector<std::string> fichiers;
    bool disponible;
  };
  const std::vector<Cas> cas = {
      {"fr", {"livre/fr/consigne_gauche.wav", "livre/fr/consigne_droite.wav"}, true},
      {"oc", {"livre/fr/consigne_gauche.wav", "livre/fr/consigne_droite.wav"}, false},
      {"co", {}, false},
      {"co", {"ens/co/consigne_gauche.ogg"}, false},
      {"co", {"ens/co/consigne_gauche.ogg", "!ens/co/consigne_droite.ogg"}, false},
      {"co", {"ens/co/consigne_gauche_image.OGG", "ens/co/consigne_droite_image.ogg"}, true},
      {"oc", {"salle2/oc/consigne_gauche.wav", "salle2/oc/consigne_droite.wav"}, true},
      {"pt", {"livre/fr/consigne_gauche.wav", "livre/fr/consigne_droite.wav"}, true},
      {"pt", {"livre/pt/consigne_gauche.wav", "livre/pt/consigne_droite.wav"}, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.code << " with " << c.fichiers.size() << " files");
    vide();
    for (const std::string& f : c.fichiers) enregistre(tmp.chemin(), f);
    EXPECT_EQ(voix_disponible(c.code, dossiers), c.disponible);
  }
}


// The room's folders are the system configuration folders, in their order.
TEST_F(Voix, TheRoomsFoldersComeFromTheSystemConfigurationFolders) {
  CheminsUtilisateur c = CheminsUtilisateur::depuis_home(tmp / "maison");
  c.dossiers_systeme = {tmp / "etc" / "xdg", tmp / "partage"};
  const DossiersVoix d = dossiers_voix(c, livrees);
  EXPECT_EQ(d.enseignant, tmp / "maison" / ".config" / "kavrel" / "voix");
  EXPECT_EQ(d.partagees, (std::vector<fs::path>{tmp / "etc" / "xdg" / "kavrel" / "voix",
                                                tmp / "partage" / "kavrel" / "voix"}));
  EXPECT_EQ(d.livrees, livrees);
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
     [](const fs::path& f) {
       std::string e = f.extension().string();
       ecrit_fichier(f, e == ".ogg" || e == ".OGG" ? WAV : OGG);
     }},
    {"unreadable",
     [](const fs::path& f) {
       ecrit_fichier(f, OGG);
       fs::permissions(f, fs::perms::none);
     }},
};


// A bad recording of the teacher is passed over, and with it the other side
// of its pair: the shipped voice speaks both when there is one, else nothing
// is said. Never a wait, never a throw.
TEST_F(Voix, ABadRecordingIsPassedOverForTheShippedVoiceOrSilence) {
  for (const CasHostile& cas : CAS_HOSTILES) {
    SCOPED_TRACE(cas.nom);
    // Root reads any file: there is no unreadable file to make.
    if (std::string(cas.nom) == "unreadable" && geteuid() == 0) continue;
    for (bool avec_livree : {true, false}) {
      vide();
      for (const char* nom : {"consigne_gauche.ogg", "consigne_gauche.wav", "consigne_gauche.OGG"})
        cas.prepare(ens("fr", nom));
      ecrit_fichier(ens("fr", "consigne_droite.ogg"), OGG);
      if (avec_livree) {
        ecrit_fichier(livree("fr", "consigne_gauche.wav"), WAV);
        ecrit_fichier(livree("fr", "consigne_droite.wav"), WAV);
      }
      const char* avec = avec_livree ? "with" : "without";
      EXPECT_EQ(trouve("fr", "consigne_gauche"), avec_livree ? "livre/fr/consigne_gauche.wav" : "")
          << avec << " a shipped voice";
      EXPECT_EQ(trouve("fr", "consigne_droite"), avec_livree ? "livre/fr/consigne_droite.wav" : "")
          << avec << " a shipped voice";
    }
    // The same bad file as the shipped voice gives silence.
    vide();
    cas.prepare(livree("fr", "consigne_gauche.wav"));
    ecrit_fichier(livree("fr", "consigne_droite.wav"), WAV);
    EXPECT_EQ(cherche(), std::nullopt) << "as the shipped voice";
  }
}


TEST_F(Voix, FoldersThatAreFilesGiveTheNextPlaceOrSilence) {
  ecrit_fichier(livree("fr", "consigne_gauche.wav"), WAV);
  ecrit_fichier(livree("fr", "consigne_droite.wav"), WAV);
  ecrit_fichier(enseignant, "a file where the voices folder should be");
  ecrit_fichier(tmp / "salle1", "a file where the room's voices should be");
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
  ecrit_fichier(ens("fr", "consigne_gauche.wav"), WAV);
  fs::create_symlink(tmp / "ailleurs" / "ma_voix.ogg", ens("fr", "consigne_droite.ogg"));
  fs::create_symlink(tmp / "ailleurs", enseignant / "en");
  ecrit_fichier(tmp / "ailleurs" / "consigne_gauche.ogg", OGG);
  ecrit_fichier(tmp / "ailleurs" / "consigne_droite.ogg", OGG);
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
  ecrit_fichier(ens("fr", "consigne_gauche.Ogg"), OGG);
  ecrit_fichier(livree("fr", "consigne_gauche_image.wav"), WAV);
  ecrit_fichier(livree("fr", "consigne_droite_image.wav"), WAV);
  EXPECT_EQ(cherche("fr", "consigne_droite"), ens("fr", "consigne_droite.wav"));
  EXPECT_EQ(cherche("fr", "consigne_gauche"), ens("fr", "consigne_gauche.Ogg"));
  EXPECT_EQ(cherche("fr", "consigne_gauche_image"), livree("fr", "consigne_gauche_image.wav"));
}


}  // namespace
