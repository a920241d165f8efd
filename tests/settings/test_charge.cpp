// Reading the settings file: defaults, merge order, corrections, and every
// kind of file that must give the defaults instead of a crash or a hang.
#include "settings/config.hpp"
#include "settings/lecture.hpp"
#include "tests/settings/cles.hpp"
#include "tests/settings/dossier_temp.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

namespace pimola {
namespace {

using essai::DossierTemp;
using essai::ecrit_fichier;
using essai::lit_fichier;
using essai::cles;


// A set, because directory_iterator gives entries in no particular order and two snapshots must
// compare equal. It holds the paths of the direct entries only, so a changed text in the same file
// has to be checked separately. The folder must exist, or the iterator throws.
std::set<std::filesystem::path> contenu_du_dossier(const std::filesystem::path& dossier) {
  std::set<std::filesystem::path> resultat;
  for (const auto& entree : std::filesystem::directory_iterator(dossier)) resultat.insert(entree.path());
  return resultat;
}


TEST(ChargeConfig, SansDossierLesDefautsEtRienDEcrit) {
  const DossierTemp d;
  const Json config = en_json(charge_config(d.chemins()));
  EXPECT_EQ(cles(config), (std::vector<std::string>{"images_dir", "language", "position_aleatoire",
                                                     "niveau", "mode"}));
  EXPECT_EQ(config["images_dir"], (d.racine() / "home/.config/kavrel/mains").string());
  EXPECT_TRUE(config["language"].is_null());
  EXPECT_EQ(config["position_aleatoire"], true);
  EXPECT_EQ(config["niveau"], 1);
  EXPECT_EQ(config["mode"], "mains");
  EXPECT_EQ(charge_config(d.chemins()), config_defaut(d.chemins()));
  // Loading twice must not have created the settings folder: only a save writes.
  EXPECT_FALSE(std::filesystem::exists(d.chemins().config_dir));
}


// The five keys stay first in their order; other members follow in file order.
TEST(ChargeConfig, FusionDansLOrdre) {
  const DossierTemp d;
  // The known keys are scattered among the others here, so the order checked below can only come
  // from the merge.
  ecrit_fichier(d.chemins().config_file,
                R"({"zeta": 1, "mode": "objets", "alpha": [1, {"b": null}], "images_dir": "/i",)"
                R"( "niveau": 3, "language": "de", "position_aleatoire": false, "beta": {}})");
  const Json config = en_json(charge_config(d.chemins()));
  EXPECT_EQ(cles(config), (std::vector<std::string>{"images_dir", "language", "position_aleatoire",
                                                     "niveau", "mode", "zeta", "alpha", "beta"}));
  EXPECT_EQ(config["images_dir"], "/i");
  EXPECT_EQ(config["language"], "de");
  EXPECT_EQ(config["position_aleatoire"], false);
  EXPECT_EQ(config["niveau"], 3);
  EXPECT_EQ(config["mode"], "objets");
  EXPECT_EQ(config["alpha"], Json::parse(R"([1, {"b": null}])"));
}


// Corrections stay in memory; the file keeps 7 and "formes" until a change.
TEST(ChargeConfig, CorrigeSansRienEcrire) {
  const DossierTemp d;
  const std::string texte = "{\"niveau\": 7, \"mode\": \"formes\"}";
  ecrit_fichier(d.chemins().config_file, texte);
  // Taken after the file is written, since the folder must exist by then, and before the load, so
  // that a backup or temporary file made by the load would show as a difference.
  const auto avant = contenu_du_dossier(d.chemins().config_dir);
  const Json config = en_json(charge_config(d.chemins()));
  EXPECT_EQ(config["niveau"], 1);
  EXPECT_EQ(config["mode"], "mains");
  EXPECT_EQ(lit_fichier(d.chemins().config_file), texte);
  EXPECT_EQ(contenu_du_dossier(d.chemins().config_dir), avant);
}


// Each text would give level 3 if it were wrongly accepted.
TEST(ChargeConfig, FichiersInvalidesDonnentLesDefauts) {
  const DossierTemp d;
  // Some are broken JSON, some are valid JSON but not an object. Others fail on their text: a byte
  // order mark, a lone \xE9, the overlong form C0 AF, a surrogate as bytes or as an escape, a raw
  // tab in a string. The object with a NUL after it needs its length given, 13 characters + 1 =
  // 14, or the string would stop before the NUL.
  const std::vector<std::string> textes = {
      "",
      "   \n",
      "niveau = 3",
      "{\"niveau\": 3",
      "{\"niveau\": 3,}",
      "{\"niveau\": 3} {}",
      "// note\n{\"niveau\": 3}",
      "[{\"niveau\": 3}]",
      "\"niveau\"",
      "3",
      "null",
      "\xEF\xBB\xBF{\"niveau\": 3}",
      "{\"niveau\": 3, \"x\": \"caf\xE9\"}",
      "{\"niveau\": 3, \"x\": \"\xC0\xAF\"}",
      "{\"niveau\": 3, \"x\": \"\xED\xA0\x80\"}",
      "{\"niveau\": 3, \"x\": \"\\ud800\"}",
      std::string("{\"niveau\": 3}\0", 14),
      "{\"niveau\": 3, \"x\": \"a\tb\"}",
  };
  for (const std::string& texte : textes) {
    ecrit_fichier(d.chemins().config_file, texte);
    EXPECT_EQ(charge_config(d.chemins()), config_defaut(d.chemins())) << "[" << texte << "]";
  }
  // White space around the object is allowed.
  ecrit_fichier(d.chemins().config_file, " \r\n\t{\"niveau\": 3}\n\n");
  EXPECT_EQ(niveau(charge_config(d.chemins())), 3);
}


TEST(ChargeConfig, FichierQuiNEstPasUnFichierOrdinaire) {
  const DossierTemp d;
  const CheminsUtilisateur& c = d.chemins();
  // The target sits beside the link under another name, so that removing the link later leaves it
  // in place.
  const std::filesystem::path vrai = c.config_dir / "ailleurs.conf";
  ecrit_fichier(vrai, "{\"niveau\": 3}");

  std::filesystem::create_symlink(vrai, c.config_file);
  EXPECT_EQ(niveau(charge_config(c)), 3) << "a link to a file is followed";

  // The lambdas capture nothing, which lets them convert to plain function pointers. They return
  // void, as ASSERT_EQ requires of the function it is used in.
  struct Cas { const char* nom; void (*prepare)(const std::filesystem::path&); };
  const std::vector<Cas> cas = {
      {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
      {"FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"dangling link", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/nonexistent/x", p); }},
      {"device", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
  };
  for (const Cas& un : cas) {
    // Clears what the previous case left. remove() deletes a link and not its target, and takes an
    // empty folder as well as a FIFO.
    std::filesystem::remove(c.config_file);
    un.prepare(c.config_file);
    // The load must also come back: a blocking open of a FIFO with no writer would wait for ever,
    // and /dev/zero has no end to read to.
    EXPECT_EQ(charge_config(c), config_defaut(c)) << un.nom;
  }
}


TEST(ChargeConfig, TailleDuFichier) {
  const DossierTemp d;
  const CheminsUtilisateur& c = d.chemins();
  // Extra data kept by another tool is fine while the file stays small.
  ecrit_fichier(c.config_file, "{\"niveau\": 3, \"notes\": \"" + std::string(16 * 1024, 'a') + "\"}");
  EXPECT_EQ(niveau(charge_config(c)), 3);

  const std::string debut = "{\"niveau\": 3, \"notes\": \"";
  // The prefix, the padding and the closing two characters add up to TAILLE_MAX_FICHIER + 1: size
  // + (max - size - 1) + 2. The text is otherwise valid and would give level 3, so the size alone
  // explains the defaults.
  ecrit_fichier(c.config_file, debut + std::string(TAILLE_MAX_FICHIER - debut.size() - 1, 'a') + "\"}");
  EXPECT_EQ(charge_config(c), config_defaut(c)) << "one byte over the limit";

  // 100 MB of nothing, without using the disk.
  std::filesystem::remove(c.config_file);
  const int fd = open(c.config_file.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  // Growing an empty file this way leaves a hole that reads back as zero bytes.
  ASSERT_EQ(ftruncate(fd, 100 * 1000 * 1000), 0);
  close(fd);
  EXPECT_EQ(charge_config(c), config_defaut(c));
}


// Builds an otherwise valid file whose member "x" is nested that many times: 2 with brackets gives
// {"niveau": 3, "x": [[0]]}, three levels deep with the outer object. Level 3 differs from the
// default 1, so it tells whether the file was accepted.
std::string imbrique(std::size_t niveaux, std::string_view ouvre, std::string_view ferme) {
  std::string texte = "{\"niveau\": 3, \"x\": ";
  for (std::size_t i = 0; i < niveaux; ++i) texte += ouvre;
  texte += "0";
  for (std::size_t i = 0; i < niveaux; ++i) texte += ferme;
  return texte + "}";
}


// Nesting up to the limit (the object itself is one level) loads and goes
// back to the file unchanged at the next save.
TEST(ChargeConfig, ImbricationJusquALaLimite) {
  const DossierTemp d;
  const CheminsUtilisateur& c = d.chemins();
  // PROFONDEUR_MAX - 1 openings plus the outer object reach the limit exactly, once with arrays
  // and once with objects.
  for (const std::string& texte : {imbrique(PROFONDEUR_MAX - 1, "[", "]"), imbrique(PROFONDEUR_MAX - 1, "{\"a\": ", "}"),
                                   imbrique(50, "[", "]")}) {
    ecrit_fichier(c.config_file, texte);
    Reglages config = charge_config(c);
    EXPECT_EQ(niveau(config), 3) << texte.size() << " bytes";
    // A real change before the save: finding it again after the second load proves that the saved
    // text was read, and not just that "x" survived.
    change_mode_objets(config, true);
    sauvegarde_config(config, c);
    const Reglages relu = charge_config(c);
    EXPECT_EQ(relu, config) << texte.size() << " bytes";
    EXPECT_TRUE(mode_objets(relu));
    EXPECT_EQ(en_json(relu)["x"], Json::parse(texte)["x"]);
  }
}


// Deeper, the file gives the defaults, and is kept aside whole at the next
// save rather than overwritten.
TEST(ChargeConfig, ImbricationAuDelaGardee) {
  // One opening more than in the test above puts the depth one past the limit. The 100000 cases
  // check that a very deep file is turned down in the same way, without exhausting the stack.
  for (const std::string& texte : {imbrique(PROFONDEUR_MAX, "[", "]"), imbrique(PROFONDEUR_MAX, "{\"a\": ", "}"),
                                   imbrique(100000, "[", "]"), imbrique(100000, "{\"a\":", "}")}) {
    // A new folder for each text, so that the backup found below can only be the one made by this
    // save.
    const DossierTemp d;
    const CheminsUtilisateur& c = d.chemins();
    ecrit_fichier(c.config_file, texte);
    Reglages config = charge_config(c);
    EXPECT_EQ(config, config_defaut(c)) << texte.size() << " bytes";
    change_niveau(config, 2);
    sauvegarde_config(config, c);
    // The backup is the refused text byte for byte, while the main file now holds the defaults
    // with the new level.
    EXPECT_EQ(lit_fichier(c.config_dir / "pimola.conf.bak"), texte);
    EXPECT_EQ(niveau(charge_config(c)), 2);
  }
}

}  // namespace
}  // namespace pimola
