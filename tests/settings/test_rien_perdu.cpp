// Nothing of a settings file is lost: large files, numbers, repeated keys, a
// file refused kept aside, links and permission bits, temporary files of
// killed saves (and only those), a folder path that is not UTF-8.
#include "settings/config.hpp"
#include "settings/lecture.hpp"
#include "tests/settings/cles.hpp"
#include "tests/settings/dossier_temp.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <string>
#include <vector>

namespace pimola {
namespace {

using essai::DossierTemp;
using essai::ecrit_fichier;
using essai::lit_fichier;
namespace fs = std::filesystem;

// Loads the file, changes one setting as the menu does, saves, gives the text.
std::string apres_un_changement(const CheminsUtilisateur& c) {
  Reglages config = charge_config(c);
  change_niveau(config, 2);
  sauvegarde_config(config, c);
  return lit_fichier(c.config_file);
}


// Whole numbers of 64 bits go back as they were; any other number goes back
// as the double it reads as, in the JSON library's form, and is then stable.
TEST(RienPerdu, NombresReecritsCommeLaBibliothequeLesLit) {
  const DossierTemp d;
  struct Cas { std::string lu; std::string ecrit; };
  const std::vector<Cas> cas = {
      {"-9223372036854775809", "-9.223372036854776e+18"},
      {"18446744073709551616", "1.8446744073709552e+19"},
      {"123456789012345678901234567890", "1.2345678901234568e+29"},
      {"1e-400", "0.0"},
      {"0.1000000000000000055511151231257827", "0.1"},
      {"[1, 0.1000000000000000055511151231257827]", "[\n    1,\n    0.1\n  ]"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"18446744073709551615", "18446744073709551615"},
      {"2.50", "2.5"},
      {"1E2", "100.0"},
      {"100000000000000000000", "1e+20"},
  };
  for (const Cas& un : cas) {
    ecrit_fichier(d.chemins().config_file, "{\"n\": " + un.lu + "}");
    const std::string texte = apres_un_changement(d.chemins());
    EXPECT_NE(texte.find("\"n\": " + un.ecrit + "\n}"), std::string::npos) << un.lu << "\n" << texte;
    // And once more: what was written reads back and is written the same.
    EXPECT_EQ(apres_un_changement(d.chemins()), texte) << un.lu;
  }
}


// A number past what a double holds makes a file this program does not
// read: the defaults apply, and the file is kept aside at the next save.
TEST(RienPerdu, NombreHorsDoubleGardeALaSauvegarde) {
  for (const std::string nombre : {"1e400", "-1E+400", "[0, 2e308]"}) {
    const DossierTemp d;
    const std::string texte = "{\"niveau\": 3, \"n\": " + nombre + "}";
    ecrit_fichier(d.chemins().config_file, texte);
    EXPECT_EQ(charge_config(d.chemins()), config_defaut(d.chemins())) << nombre;
    apres_un_changement(d.chemins());
    EXPECT_EQ(lit_fichier(d.chemins().config_dir / "pimola.conf.bak"), texte) << nombre;
  }
}


// A file the start could not read (a hand-edited file with a typo, not an
// object, not UTF-8) gives the defaults for the run; the first change from the
// menu keeps it aside whole before writing, so none of its members is lost.
// An empty file holds nothing and is simply written.
TEST(RienPerdu, FichierNonLuGardeALaSauvegarde) {
  struct Cas { std::string texte; bool garde; };
  const std::vector<Cas> cas = {
      {"{\"niveau\": 3, \"mode\": \"objets\" \"notes\": \"x\"}", true},
      {"{\"niveau\": 3,}", true},
      {"[1, 2]", true},
      {"\"pimola\"", true},
      {std::string("{\"a\": \"\xff\"}"), true},
      {"", false},
  };
  for (const Cas& un : cas) {
    const DossierTemp d;
    const CheminsUtilisateur& c = d.chemins();
    ecrit_fichier(c.config_file, un.texte);
    EXPECT_EQ(charge_config(c), config_defaut(c)) << un.texte;
    apres_un_changement(c);
    EXPECT_EQ(fs::exists(c.config_dir / "pimola.conf.bak"), un.garde) << un.texte;
    if (un.garde) {
      EXPECT_EQ(lit_fichier(c.config_dir / "pimola.conf.bak"), un.texte);
    }
    EXPECT_EQ(niveau(charge_config(c)), 2) << un.texte;
  }
}


// The five values read through numbers no double holds exactly.
TEST(RienPerdu, ValeursLuesDeNombresHorsDouble) {
  const DossierTemp d;
  ecrit_fichier(d.chemins().config_file,
                "{\"niveau\": 3.00000000000000000000001, \"position_aleatoire\": 1e-400, \"language\": 1e308}");
  const Reglages config = charge_config(d.chemins());
  EXPECT_EQ(niveau(config), 3);
  EXPECT_FALSE(position_aleatoire(config)) << "1e-400 is zero as a double";
  EXPECT_EQ(langue_config(config), "fr") << "a number that is not zero names no language";
}


// A member repeated keeps its first place and its last value, as before.
TEST(RienPerdu, CleRepeteeGardeSaPlaceEtSaDerniereValeur) {
  const DossierTemp d;
  ecrit_fichier(d.chemins().config_file, R"({"a": 1, "b": 2, "a": 3, "niveau": 4, "niveau": 3})");
  const Reglages config = charge_config(d.chemins());
  EXPECT_EQ(niveau(config), 3);
  EXPECT_EQ(ecrit_config(config).substr(ecrit_config(config).find("\"mode\"")),
            "\"mode\": \"mains\",\n  \"a\": 3,\n  \"b\": 2\n}");
}


// Sixty thousand members, as many as the size limit allows: read in one pass
// (a search per member would take a minute here), every one kept in order
// and written back.
TEST(RienPerdu, GrandFichierLuEtReecritEnEntier) {
  const DossierTemp d;
  const CheminsUtilisateur& c = d.chemins();
  constexpr int MEMBRES = 60000;
  std::string texte = "{";
  for (int i = 0; i < MEMBRES; ++i) texte += "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  texte += "\"niveau\":4}";
  ASSERT_GT(texte.size(), 800u * 1000);
  ASSERT_LT(texte.size(), TAILLE_MAX_FICHIER);
  ecrit_fichier(c.config_file, texte);
  Reglages config = charge_config(c);
  const Json objet = en_json(config);
  ASSERT_EQ(objet.size(), 5u + MEMBRES);
  EXPECT_EQ(niveau(config), 4);
  EXPECT_EQ(std::next(objet.begin(), 5).key(), "m0");
  EXPECT_EQ(objet.back(), MEMBRES - 1);
  change_mode_objets(config, true);
  sauvegarde_config(config, c);
  EXPECT_EQ(charge_config(c), config);
}


// A file larger than the program reads is not overwritten: the save keeps it
// whole as pimola.conf.bak, and refuses while that name is taken.
TEST(RienPerdu, FichierTropGrandGardeALaSauvegarde) {
  const DossierTemp d;
  const CheminsUtilisateur& c = d.chemins();
  const std::string enorme = "{\"niveau\": 3, \"notes\": \"" + std::string(TAILLE_MAX_FICHIER, 'a') + "\"}";
  ecrit_fichier(c.config_file, enorme);
  Reglages config = charge_config(c);
  EXPECT_EQ(config, config_defaut(c)) << "too large to read: the defaults";
  change_niveau(config, 2);
  sauvegarde_config(config, c);
  EXPECT_EQ(lit_fichier(c.config_dir / "pimola.conf.bak"), enorme);
  EXPECT_EQ(niveau(charge_config(c)), 2);

  // Another one, with the name of the kept copy taken: nothing is saved.
  const std::string autre = enorme + " ";
  ecrit_fichier(c.config_file, autre);
  sauvegarde_config(config, c);
  EXPECT_EQ(lit_fichier(c.config_file), autre);
  EXPECT_EQ(lit_fichier(c.config_dir / "pimola.conf.bak"), enorme);
}


// A link stays a link, its target takes the record; permission bits stay.
TEST(RienPerdu, LienSuiviEtDroitsGardes) {
  const DossierTemp d;
  const CheminsUtilisateur& c = d.chemins();
  const fs::path vrai = d.racine() / "ailleurs" / "reglages.json";
  ecrit_fichier(vrai, "{\"niveau\": 3, \"garde\": true}");
  fs::create_directories(c.config_dir);
  fs::create_symlink("../../../ailleurs/reglages.json", c.config_file);
  for (const mode_t mode : {0600, 0640, 0666}) {
    ASSERT_EQ(chmod(vrai.c_str(), mode), 0);
    const std::string texte = apres_un_changement(c);
    EXPECT_TRUE(fs::is_symlink(c.config_file));
    EXPECT_EQ(lit_fichier(vrai), texte);
    EXPECT_NE(texte.find("\"garde\": true"), std::string::npos);
    struct stat etat {};
    ASSERT_EQ(stat(vrai.c_str(), &etat), 0);
    EXPECT_EQ(etat.st_mode & 07777, mode);
  }
}


void vieillit(const fs::path& chemin, int secondes) {
  const time_t quand = time(nullptr) - secondes;
  const utimbuf temps{quand, quand};
  ASSERT_EQ(utime(chemin.c_str(), &temps), 0);
}


// Temporary files of killed saves go at the next save once a minute old;
// nothing else in the folder is touched, not even a name of the user's that
// looks like a temporary file of some other program.
TEST(RienPerdu, RestesDeSauvegardesTueesRetires) {
  const DossierTemp d;
  const CheminsUtilisateur& c = d.chemins();
  struct Cas { std::string nom; int age_s; bool retire; };
  const std::vector<Cas> cas = {
      {"pimola.conf.sauvegarde-pimola-aB3xY9", 120, true},
      {"pimola.conf.sauvegarde-pimola-ZZZZZZ", 3600, true},
      {"pimola.conf.sauvegarde-pimola-aB3xY8", 10, false},
      {"pimola.conf.sauvegarde-pimola-aB3xY", 120, false},
      {"pimola.conf.sauvegarde-pimola-aB3xY90", 120, false},
      {"pimola.conf.sauvegarde-pimola-aB-xY9", 120, false},
      {"autre.conf.sauvegarde-pimola-aB3xY9", 120, false},
      {"pimola.conf.backup", 120, false},  {"pimola.conf.ancien", 3600, false},
      {"pimola.conf.aB3xY9", 120, false},  {"pimola.conf.bak", 120, false},
      {"language", 120, false},
  };
  for (const Cas& un : cas) {
    ecrit_fichier(c.config_dir / un.nom, "x");
    vieillit(c.config_dir / un.nom, un.age_s);
  }
  const fs::path dossier = c.config_dir / "pimola.conf.sauvegarde-pimola-DOSSIE";
  fs::create_directory(dossier);
  vieillit(dossier, 120);
  sauvegarde_config(config_defaut(c), c);
  for (const Cas& un : cas) EXPECT_EQ(!fs::exists(c.config_dir / un.nom), un.retire) << un.nom;
  EXPECT_TRUE(fs::is_directory(dossier));
}


// A chosen folder whose path is not UTF-8 is used for the run; the file
// keeps the folder it had, which still names a folder at the next start.
TEST(RienPerdu, DossierNonUtf8UtiliseMaisPasEcrit) {
  const DossierTemp d;
  const CheminsUtilisateur& c = d.chemins();
  ecrit_fichier(c.config_file, "{\"images_dir\": \"/photos\", \"x\": 1}");
  Reglages config = charge_config(c);
  const fs::path brut = "/photos/caf\xE9";
  change_dossier_images(config, brut);
  change_niveau(config, 3);
  EXPECT_EQ(dossier_images(config, c), brut);
  sauvegarde_config(config, c);
  Reglages relu = charge_config(c);
  EXPECT_EQ(dossier_images(relu, c), "/photos");
  EXPECT_EQ(niveau(relu), 3);
  EXPECT_EQ(en_json(relu).size(), 6u) << "nothing of the run's folder is written";

  // A valid folder chosen afterwards is written as usual.
  change_dossier_images(config, "/photos/\u00e9t\u00e9");
  sauvegarde_config(config, c);
  EXPECT_EQ(dossier_images(charge_config(c), c), "/photos/\u00e9t\u00e9");
}

}  // namespace
}  // namespace pimola


namespace pimola {
namespace {

// A link to something that is not a regular file (a pipe, a folder) is not
// replaced by a save: it is not the program's to change.
TEST(RienPerdu, LienVersAutreChoseQuUnFichierLaisseTel) {
  const DossierTemp d;
  const CheminsUtilisateur& c = d.chemins();
  fs::create_directories(c.config_dir);
  struct Cas { const char* nom; void (*fabrique)(const fs::path&); bool (*est)(const fs::path&); };
  const std::vector<Cas> cas = {
      {"pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       [](const fs::path& p) { return fs::is_fifo(p); }},
      {"folder", [](const fs::path& p) { fs::create_directory(p); },
       [](const fs::path& p) { return fs::is_directory(p); }},
  };
  for (const Cas& un : cas) {
    const fs::path cible = d.racine() / un.nom;
    un.fabrique(cible);
    fs::remove(c.config_file);
    fs::create_symlink(cible, c.config_file);
    Reglages config = charge_config(c);
    change_niveau(config, 2);
    sauvegarde_config(config, c);
    EXPECT_TRUE(un.est(cible)) << un.nom;
    EXPECT_TRUE(fs::is_symlink(c.config_file)) << un.nom;
    for (const auto& e : fs::recursive_directory_iterator(d.racine()))
      EXPECT_EQ(e.path().filename().string().find("sauvegarde"), std::string::npos) << un.nom << ": " << e.path();
  }
}

}  // namespace
}  // namespace pimola
