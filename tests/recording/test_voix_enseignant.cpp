// Where a recording goes, and that deleting one touches nothing else.
#include "recording/voix_enseignant.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/outils/dossier_temporaire.hpp"
#include "tests/outils/fichiers.hpp"

namespace pimola {
namespace {

// A path comes back only when the language and the key are both known, compared whole and with
// case: "FR" gives nothing, nor does "fr" with "../../pimola.conf", so neither argument can lead
// out of the base folder.
TEST(VoixEnseignant, SeulesLesHuitLanguesEtLesQuatreConsignesFontUnChemin) {
  const std::filesystem::path base{"/home/x/.config/kavrel/voix"};
  struct Cas { std::string_view lang, cle; std::optional<std::filesystem::path> attendu; };
  for (const Cas& c : {Cas{"fr", "consigne_gauche", base / "fr/consigne_gauche.ogg"},
                       Cas{"co", "consigne_droite_image", base / "co/consigne_droite_image.ogg"},
                       Cas{"pt", "consigne_gauche", std::nullopt},
                       Cas{"..", "consigne_gauche", std::nullopt},
                       Cas{"fr", "bravo", std::nullopt},
                       Cas{"fr", "../../pimola.conf", std::nullopt},
                       Cas{"FR", "consigne_gauche", std::nullopt}}) {
    // Optionals are compared whole: a refused pair must equal nullopt, an accepted one must hold
    // the exact path.
    EXPECT_EQ(fichier_enregistrement(base, c.lang, c.cle), c.attendu) << c.lang << " " << c.cle;
  }
}


// What this program writes at the head of a recording, enough to be known.
std::string entete_des_notres() { return std::string("OggS....COMMENT=") + MARQUE_ENREGISTREMENT + "...."; }


TEST(VoixEnseignant, SupprimerNeRetireQueLEnregistrementDemande) {
  essai::DossierTemporaire d;
  const auto fr = d.chemin() / "fr";
  std::filesystem::create_directories(fr);
  // Each neighbour differs from the target in one thing, the key, the extension or its case, and
  // all carry the same header, so only the exact name can spare them.
  for (const char* nom : {"consigne_gauche.ogg", "consigne_droite.ogg", "consigne_gauche.wav", "consigne_gauche.OGG"}) {
    essai::ecrit_fichier(fr / nom, entete_des_notres());
  }
  // Dereferenced unchecked, which holds only while this pair is an accepted one.
  const auto cible = *fichier_enregistrement(d.chemin(), "fr", "consigne_gauche");
  EXPECT_TRUE(enregistrement_present(cible));
  EXPECT_TRUE(supprime_enregistrement(cible));
  EXPECT_FALSE(std::filesystem::exists(cible));
  EXPECT_FALSE(supprime_enregistrement(cible)) << "nothing left to delete";
  // This needs a file system that tells case apart; elsewhere the .OGG and .ogg names would be one
  // file.
  for (const char* nom : {"consigne_droite.ogg", "consigne_gauche.wav", "consigne_gauche.OGG"}) {
    EXPECT_TRUE(std::filesystem::exists(fr / nom)) << nom;
  }
}


// Under a recording's name, whatever this program did not write stays: a
// teacher's own Ogg file, a link (and its target), a pipe (without blocking),
// a folder, an empty file.
TEST(VoixEnseignant, CeQueLeProgrammeNAPasFaitNEstNiReconnuNiSupprime) {
  essai::DossierTemporaire d;
  const auto fr = d.chemin() / "fr";
  std::filesystem::create_directories(fr);
  // The link's target has a genuine header, so the link must be refused for being a link, not for
  // what it leads to.
  essai::ecrit_fichier(d.chemin() / "ailleurs.ogg", entete_des_notres());
  struct Cas { std::string_view cle; std::function<void(const std::filesystem::path&)> fait; };
  const std::vector<Cas> cas = {
      {"consigne_gauche", [](const auto& f) { essai::ecrit_fichier(f, "OggS\x00\x02 vorbis by hand"); }},
      {"consigne_droite", [&](const auto& f) { std::filesystem::create_symlink(d.chemin() / "ailleurs.ogg", f); }},
      {"consigne_gauche_image", [](const auto& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }},
      {"consigne_droite_image", [](const auto& f) { std::filesystem::create_directory(f); }},
  };
  // Each case has its own key, so the obstacles share one folder without colliding.
  for (const Cas& c : cas) {
    const auto f = *fichier_enregistrement(d.chemin(), "fr", c.cle);
    c.fait(f);
    EXPECT_FALSE(enregistrement_present(f)) << c.cle;
    // The name is taken although no recording is recognised there: the two questions must answer
    // differently.
    EXPECT_TRUE(chemin_occupe(f)) << c.cle;
    EXPECT_FALSE(supprime_enregistrement(f)) << c.cle;
    // Asked again because a false return alone would not prove that the obstacle survived.
    EXPECT_TRUE(chemin_occupe(f)) << c.cle;
  }
  EXPECT_EQ(essai::lit_fichier(d.chemin() / "ailleurs.ogg"), entete_des_notres());
  const auto vide = d.chemin() / "vide.ogg";
  essai::ecrit_fichier(vide, "");
  EXPECT_FALSE(enregistrement_present(vide));
  // The counterpart of the checks above: a name with nothing under it is free.
  EXPECT_FALSE(chemin_occupe(d.chemin() / "absent.ogg"));
}

}  // namespace
}  // namespace pimola
