// Where a recording goes, and that deleting one touches nothing else.
#include "recording/voix_enseignant.hpp"

#include <gtest/gtest.h>

#include "tests/outils/dossier_temporaire.hpp"
#include "tests/outils/fichiers.hpp"

namespace pimola {
namespace {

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
    EXPECT_EQ(fichier_enregistrement(base, c.lang, c.cle), c.attendu) << c.lang << " " << c.cle;
  }
}


TEST(VoixEnseignant, SupprimerNeRetireQueLEnregistrementDemande) {
  essai::DossierTemporaire d;
  const auto fr = d.chemin() / "fr";
  std::filesystem::create_directories(fr);
  for (const char* nom : {"consigne_gauche.ogg", "consigne_droite.ogg", "consigne_gauche.wav", "consigne_gauche.OGG"}) {
    essai::ecrit_fichier(fr / nom, "x");
  }
  essai::ecrit_fichier(d.chemin() / "ailleurs.ogg", "garde");
  std::filesystem::create_symlink(d.chemin() / "ailleurs.ogg", fr / "consigne_gauche_image.ogg");

  const auto cible = *fichier_enregistrement(d.chemin(), "fr", "consigne_gauche");
  EXPECT_TRUE(enregistrement_present(cible));
  EXPECT_TRUE(supprime_enregistrement(cible));
  EXPECT_FALSE(std::filesystem::exists(cible));
  EXPECT_FALSE(supprime_enregistrement(cible)) << "nothing left to delete";
  for (const char* nom : {"consigne_droite.ogg", "consigne_gauche.wav", "consigne_gauche.OGG"}) {
    EXPECT_TRUE(std::filesystem::exists(fr / nom)) << nom;
  }
  // A link is not a recording this program made: neither it nor its target goes.
  const auto lien = *fichier_enregistrement(d.chemin(), "fr", "consigne_gauche_image");
  EXPECT_FALSE(enregistrement_present(lien));
  EXPECT_FALSE(supprime_enregistrement(lien));
  EXPECT_TRUE(std::filesystem::is_symlink(lien));
  EXPECT_EQ(essai::lit_fichier(d.chemin() / "ailleurs.ogg"), "garde");
}

}  // namespace
}  // namespace pimola
