// The system-wide settings of a school: which value wins (the user's, the
// system's, the built-in default), locks, and system files that are wrong.
#include "settings/config.hpp"
#include "settings/lecture.hpp"
#include "tests/settings/cles.hpp"
#include "tests/settings/dossier_temp.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pimola {
namespace {

using essai::DossierTemp;
using essai::ecrit_fichier;
using essai::lit_fichier;
namespace fs = std::filesystem;

// How a test reads one setting, as text.
using Lecteur = std::function<std::string(const Reglages&, const CheminsUtilisateur&)>;

std::string texte_de(const std::vector<std::string>& noms) {
  std::string t;
  for (const std::string& n : noms) t += n + ";";
  return t;
}

struct Membre {
  std::string nom;
  std::string valeur_utilisateur, valeur_systeme;  // as JSON
  std::string lu_utilisateur, lu_systeme, lu_defaut;
  Lecteur lis;
  std::function<void(Reglages&)> change;  // a setter, away from both values
};

const std::vector<Membre>& membres() {
  static const std::vector<Membre> tous = {
      {"images_dir", "\"/u\"", "\"/s\"", "/u", "/s", "<defaut>",
       [](const Reglages& r, const CheminsUtilisateur& c) {
         const fs::path d = dossier_images(r, c);
         return d == c.default_images_dir ? std::string("<defaut>") : d.string();
       },
       [](Reglages& r) { change_dossier_images(r, "/autre"); }},
      {"language", "\"de\"", "\"en\"", "de", "en", "-",
       [](const Reglages& r, const CheminsUtilisateur&) { return langue_config(r).value_or("-"); },
       [](Reglages& r) { change_langue(r, "it"); }},
      {"position_aleatoire", "true", "false", "1", "0", "1",
       [](const Reglages& r, const CheminsUtilisateur&) { return std::to_string(position_aleatoire(r)); },
       [](Reglages& r) { change_position_aleatoire(r, !position_aleatoire(r)); }},
      {"niveau", "2", "5", "2", "5", "1",
       [](const Reglages& r, const CheminsUtilisateur&) { return std::to_string(niveau(r)); },
       [](Reglages& r) { change_niveau(r, 6); }},
      {"mode", "\"mains\"", "\"objets\"", "0", "1", "0",
       [](const Reglages& r, const CheminsUtilisateur&) { return std::to_string(mode_objets(r)); },
       [](Reglages& r) { change_mode_objets(r, !mode_objets(r)); }},
      {"voix", "true", "false", "1", "0", "1",
       [](const Reglages& r, const CheminsUtilisateur&) { return std::to_string(voix_active(r)); },
       [](Reglages& r) { change_voix(r, !voix_active(r)); }},
      {"eleves", "[\"Ana\"]", "[\"Bo\", \"Cy\"]", "Ana;", "Bo;Cy;", "",
       [](const Reglages& r, const CheminsUtilisateur&) { return texte_de(eleves(r)); },
       [](Reglages& r) { change_eleves(r, {"Zoe"}); }},
  };
  return tous;
}

std::string objet(const std::string& cle, const std::string& valeur, const std::string& reste = "") {
  return "{\"" + cle + "\": " + valeur + reste + "}";
}


class Systeme : public ::testing::Test {
protected:
  void systeme(const std::string& texte) { ecrit_fichier(d.systeme() / "pimola.conf", texte); }
  void utilisateur(const std::string& texte) { ecrit_fichier(d.chemins().config_file, texte); }
  Reglages charge() { return charge_config(d.chemins()); }

  DossierTemp d;
};


// For every setting: the user's value, else the system's, else the default.
TEST_F(Systeme, PreseanceUtilisateurSystemeDefaut) {
  for (const Membre& m : membres()) {
    SCOPED_TRACE(m.nom);
    const CheminsUtilisateur& c = d.chemins();
    utilisateur(objet(m.nom, m.valeur_utilisateur));
    systeme(objet(m.nom, m.valeur_systeme));
    EXPECT_EQ(m.lis(charge(), c), m.lu_utilisateur) << "the user's file sets it";
    utilisateur("{\"autre\": 1}");
    EXPECT_EQ(m.lis(charge(), c), m.lu_systeme) << "only the system file sets it";
    fs::remove(d.systeme() / "pimola.conf");
    EXPECT_EQ(m.lis(charge(), c), m.lu_defaut) << "neither sets it";
  }
}


// A setting the user's file does not hold and the system file gives is not
// written into the user's file by a save: the school's value goes on
// applying, and a later change of it reaches the account.
TEST_F(Systeme, ValeurDuSystemeJamaisEcriteChezLUtilisateur) {
  systeme(R"({"mode": "objets", "niveau": 4, "language": "en"})");
  Reglages r = charge();
  change_position_aleatoire(r, false);
  sauvegarde_config(r, d.chemins());
  const Json ecrit = Json::parse(lit_fichier(d.chemins().config_file));
  EXPECT_EQ(essai::cles(ecrit), (std::vector<std::string>{"images_dir", "position_aleatoire"}));
  systeme(R"({"mode": "mains", "niveau": 2})");
  const Reglages relu = charge();
  EXPECT_FALSE(mode_objets(relu));
  EXPECT_EQ(niveau(relu), 2);
  EXPECT_FALSE(position_aleatoire(relu));
}


// A locked setting takes the system value whatever the user's file says; its
// setter does nothing; the user's file keeps the user's own value and never
// receives the lock list, so lifting the lock gives the user's choice back.
TEST_F(Systeme, ChaqueVerrou) {
  for (const Membre& m : membres()) {
    SCOPED_TRACE(m.nom);
    const CheminsUtilisateur& c = d.chemins();
    utilisateur(objet(m.nom, m.valeur_utilisateur, ", \"autre\": 1"));
    systeme(objet(m.nom, m.valeur_systeme, ", \"verrouille\": [\"" + m.nom + "\"]"));
    Reglages r = charge();
    EXPECT_TRUE(verrouille(r, m.nom));
    EXPECT_EQ(m.lis(r, c), m.lu_systeme);
    m.change(r);
    EXPECT_EQ(m.lis(r, c), m.lu_systeme) << "the setter changed a locked setting";
    change_niveau(r, m.nom == "niveau" ? 3 : 4);  // some other change, then a save
    sauvegarde_config(r, c);
    const Json ecrit = Json::parse(lit_fichier(c.config_file));
    EXPECT_EQ(ecrit[m.nom], Json::parse(m.valeur_utilisateur)) << "the user's own value is kept";
    EXPECT_FALSE(ecrit.contains("verrouille"));
    systeme(objet(m.nom, m.valeur_systeme));
    EXPECT_EQ(m.lis(charge(), c), m.lu_utilisateur) << "lock lifted: the user's choice is back";
  }
}


// A lock without a value holds the setting at its built-in default.
TEST_F(Systeme, VerrouSansValeurDonneLeDefaut) {
  utilisateur(R"({"niveau": 3, "mode": "objets"})");
  systeme(R"({"verrouille": ["niveau", "mode"]})");
  const Reglages r = charge();
  EXPECT_EQ(niveau(r), 1);
  EXPECT_FALSE(mode_objets(r));
  EXPECT_FALSE(verrouille(r, "voix"));
}


// Whatever is wrong with the system file, the game starts with the user's
// settings, one warning is printed, and the user's file is not touched.
TEST_F(Systeme, FichiersSystemeFautifs) {
  struct Cas { std::string nom; std::function<void(const fs::path&)> fabrique; std::string attendu; };
  auto texte = [](std::string t) { return [t](const fs::path& p) { ecrit_fichier(p, t); }; };
  const std::vector<Cas> cas = {
      {"not JSON", texte("{\"niveau\": 5"), "3/0/0"},
      {"not an object", texte("[{\"niveau\": 5}]"), "3/0/0"},
      {"not UTF-8", texte("{\"mode\": \"objets\xff\"}"), "3/0/0"},
      {"over the size limit", texte("{\"mode\": \"objets\", \"n\": \"" + std::string(TAILLE_MAX_FICHIER, 'n') + "\"}"),
       "3/0/0"},
      {"a folder", [](const fs::path& p) { fs::create_directories(p); }, "3/0/0"},
      // Member by member: the good ones still apply.
      {"members of the wrong type",
       texte(R"({"niveau": "5", "mode": "objets", "voix": 0, "language": 3, "images_dir": ""})"), "3/1/0"},
      {"a level out of range", texte(R"({"niveau": 9, "mode": "objets", "verrouille": ["niveau"]})"), "1/1/1"},
      {"locks that are not a list", texte(R"({"mode": "objets", "verrouille": "mode"})"), "3/1/0"},
      {"a lock of no setting", texte(R"({"mode": "objets", "verrouille": ["mode", "couleur", 3]})"), "3/1/1"},
  };
  const std::string utilisateur_texte = R"({"niveau": 3})";
  for (const Cas& un : cas) {
    SCOPED_TRACE(un.nom);
    fs::remove_all(d.systeme());
    un.fabrique(d.systeme() / "pimola.conf");
    utilisateur(utilisateur_texte);
    ::testing::internal::CaptureStderr();
    const Reglages r = charge();
    const std::string erreurs = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::to_string(niveau(r)) + "/" + std::to_string(mode_objets(r)) + "/" +
                  std::to_string(verrouille(r, "mode") || verrouille(r, "niveau")),
              un.attendu);
    EXPECT_EQ(std::count(erreurs.begin(), erreurs.end(), '\n'), 1) << erreurs;
    EXPECT_NE(erreurs.find("pimola.conf"), std::string::npos) << erreurs;
    EXPECT_EQ(lit_fichier(d.chemins().config_file), utilisateur_texte);
  }
}


TEST_F(Systeme, SansFichierSystemeRienADire) {
  ::testing::internal::CaptureStderr();
  const Reglages r = charge();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(r, config_defaut(d.chemins()));
}


// The first system folder that holds the file is the one read.
TEST_F(Systeme, PremierDossierSystemeQuiALeFichier) {
  const fs::path second = d.racine() / "xdg2" / "kavrel" / "pimola.conf";
  ecrit_fichier(second, R"({"niveau": 6})");
  EXPECT_EQ(niveau(charge()), 6);
  systeme(R"({"niveau": 2})");
  EXPECT_EQ(niveau(charge()), 2);
}


// The system's language file stands in only for an account that has none.
TEST_F(Systeme, FichierDeLangueDuSysteme) {
  const CheminsUtilisateur& c = d.chemins();
  EXPECT_EQ(langue_systeme(c), "fr");
  ecrit_fichier(d.systeme() / "language", "nl\n");
  EXPECT_EQ(langue_systeme(c), "nl");
  EXPECT_EQ(langue_interface(charge(), c), "nl");
  ecrit_fichier(c.language_file, "es");
  EXPECT_EQ(langue_systeme(c), "es");
  ecrit_fichier(c.language_file, "pt");
  EXPECT_EQ(langue_systeme(c), "fr") << "the user's own file decides, even when it names no known code";
}


// A locked pictures folder is the school's, which the game never writes in;
// a folder the user chose, even one the system also offers, is the user's.
TEST_F(Systeme, DossierDImagesDuSysteme) {
  const CheminsUtilisateur& c = d.chemins();
  systeme(R"({"images_dir": "/srv/mains", "verrouille": ["images_dir"]})");
  utilisateur(R"({"images_dir": "/home/x"})");
  EXPECT_TRUE(dossier_images_du_systeme(charge(), c));
  EXPECT_EQ(dossier_images(charge(), c), "/srv/mains");
  systeme(R"({"images_dir": "/srv/mains"})");
  EXPECT_FALSE(dossier_images_du_systeme(charge(), c));
  EXPECT_FALSE(dossier_images_du_systeme(config_defaut(c), c));
}

}  // namespace
}  // namespace pimola
