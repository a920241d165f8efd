// Writing the settings file: the exact text, members kept through a write,
// and failed writes that leave the previous file whole.
#include "settings/config.hpp"
#include "tests/settings/cles.hpp"
#include "tests/settings/dossier_temp.hpp"

#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

namespace pimola {
namespace {

using essai::DossierTemp;
using essai::ecrit_fichier;
using essai::lit_fichier;

// Bare names in the order the folder gives them, which is unspecified. The callers expect a single
// entry, so they need no sorting; a test expecting several would have to sort first.
std::vector<std::string> noms_dans(const std::filesystem::path& dossier) {
  std::vector<std::string> noms;
  for (const auto& entree : std::filesystem::directory_iterator(dossier)) {
    noms.push_back(entree.path().filename().string());
  }
  return noms;
}


TEST(EcritureConfig, FichierParDefautOctetPourOctet) {
  const DossierTemp d;
  const CheminsUtilisateur& c = d.chemins();
  sauvegarde_config(config_defaut(c), c);
  // The exact layout: two spaces of indent, one member per line, null for a language not chosen,
  // and no line break after the last brace.
  const std::string attendu = "{\n  \"images_dir\": \"" + (d.racine() / "home/.config/kavrel/mains").string() +
                              "\",\n  \"language\": null,\n  \"position_aleatoire\": true,\n"
                              "  \"niveau\": 1,\n  \"mode\": \"mains\"\n}";
  EXPECT_EQ(lit_fichier(c.config_file), attendu);
  // The folder is made with its parents; no temporary file is left behind.
  EXPECT_EQ(noms_dans(c.config_dir), std::vector<std::string>{"pimola.conf"});
}


TEST(EcritureConfig, TexteExact) {
  const Reglages config = depuis_json(Json::parse(R"({
    "images_dir": "/home/\u00e9l\u00e8ve/Mes images \u25b8/a/b",
    "language": "de", "position_aleatoire": false, "niveau": 4, "mode": "objets",
    "vides": [{}, [], ""],
    "echap\u00e9s\t": "\b\f\n\r\t\"\\/\u0001\u001f\u007f\u00e9\u2014",
    "nombres": [-5, 0, 18446744073709551615, -9223372036854775808, 2.5],
    "imbrique": {"a": [true, null, {"b": false}]}})"));
  // Only what JSON requires is escaped: quotes, backslashes and control characters below 0x20,
  // with the short forms where they exist. The slash, 0x7f and accented letters go out as they
  // are. The two long integers are the ends of the unsigned and signed 64-bit ranges and must keep
  // every digit.
  const std::string attendu =
      "{\n"
      "  \"images_dir\": \"/home/\u00e9l\u00e8ve/Mes images \u25b8/a/b\",\n"
      "  \"language\": \"de\",\n"
      "  \"position_aleatoire\": false,\n"
      "  \"niveau\": 4,\n"
      "  \"mode\": \"objets\",\n"
      "  \"vides\": [\n    {},\n    [],\n    \"\"\n  ],\n"
      "  \"echap\u00e9s\\t\": \"\\b\\f\\n\\r\\t\\\"\\\\/\\u0001\\u001f\x7f\u00e9\u2014\",\n"
      "  \"nombres\": [\n    -5,\n    0,\n    18446744073709551615,\n    -9223372036854775808,\n    2.5\n  ],\n"
      "  \"imbrique\": {\n    \"a\": [\n      true,\n      null,\n      {\n        \"b\": false\n      }\n    ]\n  }\n"
      "}";
  EXPECT_EQ(ecrit_config(config), attendu);
  // Settings the system-wide file gives are not written for the user.
  Reglages vide = config_defaut();
  vide.systeme.valeurs = {{"images_dir", "/srv"}, {"language", "en"}, {"position_aleatoire", true},
                          {"niveau", 2}, {"mode", "mains"}};
  EXPECT_EQ(ecrit_config(vide), "{}");
}


// Unknown members come back after the five keys, in their order and unchanged.
TEST(EcritureConfig, MembresInconnusConservesDansLOrdre) {
  const DossierTemp d;
  const CheminsUtilisateur& c = d.chemins();
  // Level 7 and "formes" are corrected at load, so the save writes 1 and "mains" although neither
  // was changed by hand. The 500 trailing spaces make the old file longer than the new text, so
  // any remains of it would break the exact comparison.
  ecrit_fichier(c.config_file, "\n\n{ \"extra\" : [1, {}],   \"niveau\": 7,\n \"autre\": \"x\",\n"
                               "  \"mode\": \"formes\", \"images_dir\": \"/i\" }\n\n" + std::string(500, ' '));
  Reglages config = charge_config(c);
  change_position_aleatoire(config, false);
  sauvegarde_config(config, c);
  EXPECT_EQ(lit_fichier(c.config_file),
            "{\n  \"images_dir\": \"/i\",\n  \"language\": null,\n  \"position_aleatoire\": false,\n"
            "  \"niveau\": 1,\n  \"mode\": \"mains\",\n  \"extra\": [\n    1,\n    {}\n  ],\n"
            "  \"autre\": \"x\"\n}");
  EXPECT_EQ(charge_config(c), config);
}


// Numbers with a fraction may be written in any form that reads back the same.
TEST(EcritureConfig, NombresRelusALIdentique) {
  const DossierTemp d;
  const CheminsUtilisateur& c = d.chemins();
  Json objet = Json::object();
  // Values that show a loss of precision: 5e-324 is the smallest positive double, and 1/3 needs
  // its full digits to read back the same.
  objet["reels"] = {0.1, 1e300, -2.5e-8, 123456789.125, 1.0 / 3.0, 5e-324, -0.0};
  // 9007199254740993 is 2^53 + 1, which a double cannot hold; going through one would give ...992.
  objet["entiers"] = {9007199254740993LL, -1, 18446744073709551615ULL};
  sauvegarde_config(depuis_json(objet, c), c);
  const Json config = en_json(depuis_json(objet, c));
  const Json relu = en_json(charge_config(c));
  ASSERT_EQ(relu["reels"].size(), config["reels"].size());
  for (std::size_t i = 0; i < config["reels"].size(); ++i) {
    EXPECT_EQ(relu["reels"][i].get<double>(), config["reels"][i].get<double>()) << i;
  }
  // -0.0 compares equal to 0.0, so the loop above cannot see a lost sign; signbit can. Index 6 is
  // the -0.0 of the list.
  EXPECT_TRUE(std::signbit(relu["reels"][6].get<double>()));
  EXPECT_EQ(relu["entiers"], config["entiers"]);
  // The comma after the digits shows that the number was written as an integer, with no fraction
  // or exponent.
  EXPECT_NE(lit_fichier(c.config_file).find("9007199254740993,"), std::string::npos);
}


TEST(EcritureConfig, CheminNonAsciiEcritTelQuel) {
  const DossierTemp d;
  // A second home inside the temporary folder, so it is removed with the rest. It does not exist
  // yet, and the save has to create it.
  const CheminsUtilisateur c = CheminsUtilisateur::depuis_home(d.racine() / "\u00e9l\u00e8ve");
  sauvegarde_config(config_defaut(c), c);
  const std::string texte = lit_fichier(c.config_file);
  EXPECT_NE(texte.find("/\u00e9l\u00e8ve/.config/kavrel/mains\""), std::string::npos) << texte;
  EXPECT_EQ(texte.find("\\u"), std::string::npos);
  EXPECT_EQ(texte.back(), '}');
  EXPECT_EQ(dossier_images(charge_config(c), c), c.default_images_dir);
}


// A folder name that is not UTF-8 must not make the whole file unreadable.
TEST(EcritureConfig, CheminNonUtf8GardeLeFichierLisible) {
  const DossierTemp d;
  const CheminsUtilisateur& c = d.chemins();
  Reglages config = config_defaut(c);
  // \xE9 is "é" in Latin-1 but not valid UTF-8 by itself. A Linux path may hold such a byte, a
  // JSON text may not.
  config.images_dir = "/photos/caf\xE9";
  change_niveau(config, 3);
  sauvegarde_config(config, c);
  const std::string texte = lit_fichier(c.config_file);
  EXPECT_TRUE(g_utf8_validate(texte.data(), static_cast<gssize>(texte.size()), nullptr));
  const Reglages relu = charge_config(c);
  EXPECT_EQ(niveau(relu), 3);
  // The bad byte was replaced by U+FFFD. The path read back is therefore not the one set, but the
  // other settings survive, as level 3 shows.
  EXPECT_EQ(en_json(relu)["images_dir"], "/photos/caf\uFFFD");
}


TEST(EcritureConfig, EchecSilencieuxQuandLeDossierNePeutExister) {
  const DossierTemp d;
  const CheminsUtilisateur& c = d.chemins();
  // A plain file stands where the folder should go, so the folder cannot be created.
  ecrit_fichier(c.config_dir, "a file where the folder should be");
  EXPECT_NO_THROW(sauvegarde_config(config_defaut(c), c));
  EXPECT_EQ(lit_fichier(c.config_dir), "a file where the folder should be");
}


TEST(EcritureConfig, EchecSilencieuxQuandUnDossierOccupeLaPlace) {
  const DossierTemp d;
  const CheminsUtilisateur& c = d.chemins();
  // Here the file's own name is taken by a folder, which a file cannot replace.
  std::filesystem::create_directories(c.config_file);
  EXPECT_NO_THROW(sauvegarde_config(config_defaut(c), c));
  EXPECT_TRUE(std::filesystem::is_directory(c.config_file));
  // The one entry is that folder; the failed save left no temporary file beside it.
  EXPECT_EQ(noms_dans(c.config_dir), std::vector<std::string>{"pimola.conf"});
}


// Stands for a full disk: every write past a few bytes fails, also for root.
class LimiteTailleFichier {
 public:
  // Past the limit the kernel sends SIGXFSZ, which by default ends the process. Ignoring it first
  // turns the overrun into a write that fails with an error. Only the soft limit is lowered, so
  // the destructor can raise it again without privileges.
  explicit LimiteTailleFichier(rlim_t octets) {
    ancien_signal_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &ancienne_);
    rlimit nouvelle = ancienne_;
    nouvelle.rlim_cur = octets;
    ok_ = setrlimit(RLIMIT_FSIZE, &nouvelle) == 0;
  }
  // The limit goes back before the signal, so that there is no moment when the low limit is in
  // force with the default action.
  ~LimiteTailleFichier() {
    setrlimit(RLIMIT_FSIZE, &ancienne_);
    signal(SIGXFSZ, ancien_signal_);
  }
  // Must be checked before relying on the limit; without it the save would succeed and the test
  // would prove nothing.
  bool ok() const { return ok_; }

 private:
  rlimit ancienne_{};
  void (*ancien_signal_)(int);
  bool ok_ = false;
};


TEST(EcritureConfig, DisquePleinLaisseLAncienFichierEntier) {
  const DossierTemp d;
  const CheminsUtilisateur& c = d.chemins();
  Reglages config = config_defaut(c);
  change_dossier_images(config, "/ancien");
  change_niveau(config, 2);
  sauvegarde_config(config, c);
  const std::string ancien = lit_fichier(c.config_file);

  // The write stops after the first bytes that differ from the old file.
  change_dossier_images(config, "/nouveau");
  change_niveau(config, 4);
  {
    // The new text reaches 30 bytes at the end of its "images_dir" line, so 40 lets the changed
    // path through and stops in the next member. Writing straight over the old file would have
    // damaged it. The limit holds for the whole process, and the block lifts it before the checks.
    const LimiteTailleFichier limite(40);
    ASSERT_TRUE(limite.ok());
    EXPECT_NO_THROW(sauvegarde_config(config, c));
  }
  EXPECT_EQ(lit_fichier(c.config_file), ancien);
  EXPECT_EQ(noms_dans(c.config_dir), std::vector<std::string>{"pimola.conf"});
  EXPECT_EQ(niveau(config), 4) << "the record keeps the new value";
  EXPECT_EQ(niveau(charge_config(c)), 2);
}


TEST(EcritureConfig, DossierEnLectureSeule) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root; the full-disk test covers this";
  const DossierTemp d;
  const CheminsUtilisateur& c = d.chemins();
  sauvegarde_config(config_defaut(c), c);
  const std::string ancien = lit_fichier(c.config_file);
  // Without write permission no file can be created or renamed in the folder, though its files can
  // still be read.
  std::filesystem::permissions(c.config_dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  Reglages config = config_defaut(c);
  change_mode_objets(config, true);
  EXPECT_NO_THROW(sauvegarde_config(config, c));
  // Permissions come back before the checks, so that the temporary folder can be emptied at the
  // end of the test.
  std::filesystem::permissions(c.config_dir, std::filesystem::perms::owner_all);
  EXPECT_EQ(lit_fichier(c.config_file), ancien);
}

}  // namespace
}  // namespace pimola
