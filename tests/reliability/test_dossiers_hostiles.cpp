// Hostile folders and configuration files: the pictures folder, the settings
// file, the shared language file, the first-run copy and the sound banks each
// fall back as they should, without blocking or crashing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>

#include "hands/bibliotheque.hpp"
#include "hands/preparation.hpp"
#include "hands/images_defaut.hpp"
#include "settings/config.hpp"
#include "sound/son.hpp"
#include "tests/reliability/outils.hpp"

namespace pimola::fiabilite {
namespace {

namespace fs = std::filesystem;

// A hostile thing made at a path the game reads (the path's folder exists).
struct Cas {
  const char* nom;
  std::function<void(const fs::path&)> fabrique;
  bool sans_privileges = false;
};

std::ostream& operator<<(std::ostream& os, const Cas& cas) { return os << cas.nom; }

// A settings or language file: the hostile thing is made from the content
// that the game would otherwise take (so the default shows the fallback).
struct CasFichier {
  const char* nom;
  std::function<void(const fs::path&, std::string_view valide)> fabrique;
  bool sans_privileges = false;
};

std::ostream& operator<<(std::ostream& os, const CasFichier& cas) { return os << cas.nom; }

// Valid content followed by white space up to 100 MB: only its size is wrong.
void ecrit_cent_mega_octets(const fs::path& p, std::string_view valide) {
  std::ofstream sortie(p, std::ios::binary);
  sortie << valide;
  const std::string blancs(1 << 20, ' ');
  for (int i = 0; i < 100; ++i) sortie << blancs;
  ASSERT_TRUE(sortie.good());
}

const CasFichier CAS_FICHIERS[] = {
    {"cent_mega_octets", ecrit_cent_mega_octets},
    {"dossier", [](const fs::path& p, auto) { fs::create_directory(p); }},
    {"fifo", [](const fs::path& p, auto) { fabrique_fifo(p); }},
    {"lien_vers_fifo",
     [](const fs::path& p, auto) {
       fabrique_fifo(p.string() + ".tube");
       fs::create_symlink(p.string() + ".tube", p);
     }},
    {"lien_vers_peripherique", [](const fs::path& p, auto) { fs::create_symlink("/dev/urandom", p); }},
    {"lien_pendant", [](const fs::path& p, auto) { fs::create_symlink(p.string() + ".absent", p); }},
    {"boucle_de_liens",
     [](const fs::path& p, auto) {
       fs::create_symlink(p.string() + ".b", p);
       fs::create_symlink(p, p.string() + ".b");
     }},
    {"pas_utf8", [](const fs::path& p, std::string_view v) { ecrit_fichier(p, std::string(v) + "\n\xff"); }},
    {"illisible",
     [](const fs::path& p, std::string_view v) {
       ecrit_fichier(p, v);
       fs::permissions(p, fs::perms::owner_write);
     },
     true},
};

class FichierConfigHostile : public ::testing::TestWithParam<CasFichier> {};

Issue lance(bool sans_privileges, const DossierTemporaire& d, const std::function<bool()>& verdict) {
  const bool baisse = sans_privileges && est_root();
  if (baisse) donne_a_nobody(d.chemin());
  return dans_enfant(verdict, baisse);
}

TEST_P(FichierConfigHostile, ReglagesParDefaut) {
  DossierTemporaire d;
  const auto c = CheminsUtilisateur::depuis_home(d / "home");
  fs::create_directories(c.config_dir);
  // The same content, as a plain file, is taken: the case tests the fallback.
  ecrit_fichier(c.config_file, "{\"niveau\": 3}");
  ASSERT_EQ(niveau(charge_config(c)), 3);
  fs::remove(c.config_file);
  GetParam().fabrique(c.config_file, "{\"niveau\": 3}");
  const Issue issue = lance(GetParam().sans_privileges, d, [&] { return charge_config(c) == config_defaut(c); });
  EXPECT_EQ(nom_issue(issue), nom_issue(Issue::reussi));
}

TEST_P(FichierConfigHostile, LangueFrancaise) {
  DossierTemporaire d;
  const auto c = CheminsUtilisateur::depuis_home(d / "home");
  fs::create_directories(c.config_dir);
  ecrit_fichier(c.language_file, "en");
  ASSERT_EQ(langue_systeme(c), "en");
  fs::remove(c.language_file);
  GetParam().fabrique(c.language_file, "en");
  const Issue issue = lance(GetParam().sans_privileges, d, [&] { return langue_systeme(c) == "fr"; });
  EXPECT_EQ(nom_issue(issue), nom_issue(Issue::reussi));
}

INSTANTIATE_TEST_SUITE_P(Fichiers, FichierConfigHostile, ::testing::ValuesIn(CAS_FICHIERS),
                         [](const auto& cas) { return std::string(cas.param.nom); });


TEST(DossierConfigHostile, UnFichierALaPlaceDuDossierDonneLesDefauts) {
  DossierTemporaire d;
  const auto c = CheminsUtilisateur::depuis_home(d / "home");
  fs::create_directories(c.config_dir.parent_path());
  ecrit_fichier(c.config_dir, "{\"niveau\": 3}");
  EXPECT_EQ(charge_config(c), config_defaut(c));
  EXPECT_EQ(langue_systeme(c), "fr");
}


// Pictures folders that cannot be read as a whole give the empty library.
const Cas CAS_DOSSIERS_IMAGES[] = {
    {"fichier", [](const fs::path& p) { ecrit_fichier(p, png_uni(4, 4)); }},
    {"fifo", [](const fs::path& p) { fabrique_fifo(p); }},
    {"lien_pendant", [](const fs::path& p) { fs::create_symlink(p.string() + ".absent", p); }},
    {"boucle_de_liens",
     [](const fs::path& p) {
       fs::create_symlink(p.string() + ".b", p);
       fs::create_symlink(p, p.string() + ".b");
     }},
    {"illisible",
     [](const fs::path& p) {
       fs::create_directory(p);
       ecrit_fichier(p / "main_gauche.png", png_uni(4, 4));
       fs::permissions(p, fs::perms::owner_write | fs::perms::owner_exec);
     },
     true},
};

class DossierImagesHostile : public ::testing::TestWithParam<Cas> {};

bool bibliotheque_vide_de(const Bibliotheque& images) {
  return !a_des_images(images, Cote::gauche) && !a_des_images(images, Cote::droite);
}

TEST_P(DossierImagesHostile, BibliothequeVide) {
  DossierTemporaire d;
  GetParam().fabrique(d / "mains");
  const Issue issue = lance(GetParam().sans_privileges, d, [&] { return bibliotheque_vide_de(scan_images(d / "mains")); });
  EXPECT_EQ(nom_issue(issue), nom_issue(Issue::reussi));
}

INSTANTIATE_TEST_SUITE_P(Dossiers, DossierImagesHostile, ::testing::ValuesIn(CAS_DOSSIERS_IMAGES),
                         [](const auto& cas) { return std::string(cas.param.nom); });


// A folder full of hostile entries named like pictures, on the game's whole
// road: read the folder, then prepare every picture it lists. The one good
// picture shows; every other entry gives the placeholder; nothing blocks.
TEST(DossierImagesHostile, ChaqueEntreeDonneImageOuPlaceholder) {
  DossierTemporaire d;
  const fs::path m = d / "mains";
  fs::create_directory(m);
  ecrit_fichier(m / "main_gauche_paume.png", png_uni(30, 40));
  ecrit_fichier(m / "main_gauche_\xe9\xff.png", "pas une image");
  fs::create_directory(m / "main_droite_dos.png");
  fabrique_fifo(m / "main_droite_paume.gif");
  fs::create_symlink(m / "absente.png", m / "main_gauche_dos.jpg");
  fs::create_symlink(m / "main_droite.jpeg", m / "main_droite.jpeg");
  fs::create_symlink("/dev/zero", m / "gauche.jpeg");
  const Issue issue = dans_enfant([&] {
    const Bibliotheque images = scan_images(m);
    std::size_t total = 0, vues = 0;
    for (Cote cote : COTES)
      for (Nature nature : TOUTES_NATURES)
        for (const auto& nom : images.noms(cote, nature)) {
          const fs::path chemin = images.chemin(nom);
          ++total;
          const ImageRGBA canevas = prepare_image(chemin);
          vues += canevas.pixel(BTN_SIZE / 2, BTN_SIZE / 2) != COULEUR_PLACEHOLDER;
          if (canevas.pixel(BTN_SIZE / 2, BTN_SIZE / 2) != COULEUR_PLACEHOLDER &&
              chemin.filename() != "main_gauche_paume.png")
            return false;
        }
    return total == 7 && vues == 1;
  });
  EXPECT_EQ(nom_issue(issue), nom_issue(Issue::reussi));
}


// The first-run copy takes the regular files of the installed pictures and
// skips whatever else stands there, without blocking on a FIFO.
TEST(ImagesDefautHostiles, SeulsLesFichiersOrdinairesSontCopies) {
  DossierTemporaire d;
  const fs::path source = d / "mains_defaut", cible = d / "home/mains";
  fs::create_directory(source);
  ecrit_fichier(source / "main_gauche.png", png_uni(4, 4));
  fabrique_fifo(source / "main_droite.png");
  fs::create_directory(source / "main_droite_dos.png");
  fs::create_symlink(source / "absente.png", source / "main_gauche_dos.png");
  const Issue issue = dans_enfant([&] {
    installe_images_defaut(cible, source);
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(cible)) n += e.is_regular_file() ? 1 : 100;
    return n == 1 && lit_fichier(cible / "main_gauche.png") == png_uni(4, 4);
  });
  EXPECT_EQ(nom_issue(issue), nom_issue(Issue::reussi));
}

// An empty default pictures folder the user cannot write to, or cannot list
// (it may hold anything then), stays as it is, and nothing is left beside it.
TEST(ImagesDefautHostiles, UnDossierCibleEnLectureSeuleOuIllisibleResteTel) {
  const std::pair<const char*, fs::perms> cas[] = {
      {"read-only", fs::perms::owner_read | fs::perms::owner_exec},
      {"unreadable", fs::perms::owner_write | fs::perms::owner_exec},
  };
  for (const auto& [nom, droits] : cas) {
    SCOPED_TRACE(nom);
    DossierTemporaire d;
    const fs::path source = d / "mains_defaut", cible = d / "home/mains";
    fs::create_directories(source);
    fs::create_directories(cible);
    ecrit_fichier(source / "main_gauche.png", png_uni(4, 4));
    const bool baisse = est_root();
    if (baisse) donne_a_nobody(d.chemin());
    fs::permissions(cible, droits);
    const Issue issue = dans_enfant(
        [&] {
          installe_images_defaut(cible, source);
          return true;
        },
        baisse);
    EXPECT_EQ(nom_issue(issue), nom_issue(Issue::reussi));
    fs::permissions(cible, fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(cible));
    EXPECT_EQ(std::distance(fs::directory_iterator(d / "home"), fs::directory_iterator()), 1);
  }
}


// A sound bank that cannot be used plays nothing: no script is started.
bool aucun_enfant() {
  siginfo_t info{};
  return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
}

const Cas CAS_BANQUES[] = {
    {"fifo", [](const fs::path& p) { fabrique_fifo(p); }},
    {"fichier", [](const fs::path& p) { ecrit_fichier(p, "son.ogg"); }},
    {"lien_pendant", [](const fs::path& p) { fs::create_symlink(p.string() + ".absent", p); }},
    {"boucle_de_liens",
     [](const fs::path& p) {
       fs::create_symlink(p.string() + ".b", p);
       fs::create_symlink(p, p.string() + ".b");
     }},
    {"illisible",
     [](const fs::path& p) {
       fs::create_directory(p);
       ecrit_fichier(p / "oui.ogg", "");
       fs::permissions(p, fs::perms::owner_write | fs::perms::owner_exec);
     },
     true},
};

class BanqueHostile : public ::testing::TestWithParam<Cas> {};

TEST_P(BanqueHostile, RienNEstJoue) {
  DossierTemporaire d;
  ecrit_fichier(d / "script.sh", "#!/bin/sh\nexit 0\n");
  fs::permissions(d / "script.sh", fs::perms::owner_all | fs::perms::others_exec | fs::perms::others_read);
  GetParam().fabrique(d / "OUI");
  const Issue issue = lance(GetParam().sans_privileges, d, [&] {
    Hasard hasard(7);
    joue_son_aleatoire(d / "OUI", hasard, d / "script.sh");
    return aucun_enfant();
  });
  EXPECT_EQ(nom_issue(issue), nom_issue(Issue::reussi));
}

// The same check sees a script that does start.
TEST(BanqueHostile, UneBanqueUtilisableLanceLeScript) {
  DossierTemporaire d;
  ecrit_fichier(d / "script.sh", "#!/bin/sh\nexit 0\n");
  fs::permissions(d / "script.sh", fs::perms::owner_all);
  fs::create_directory(d / "OUI");
  ecrit_fichier(d / "OUI/oui.ogg", "");
  const Issue issue = dans_enfant([&] {
    Hasard hasard(7);
    joue_son_aleatoire(d / "OUI", hasard, d / "script.sh");
    return !aucun_enfant();
  });
  EXPECT_EQ(nom_issue(issue), nom_issue(Issue::reussi));
}

INSTANTIATE_TEST_SUITE_P(Banques, BanqueHostile, ::testing::ValuesIn(CAS_BANQUES),
                         [](const auto& cas) { return std::string(cas.param.nom); });

}  // namespace
}  // namespace pimola::fiabilite
