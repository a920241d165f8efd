// The first-run copy of the default pictures: what it copies, and that it
// writes only into a missing or empty folder and removes only its own
// leftovers; and the pictures shipped with the game.
#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <map>
#include <set>

#include "hands/bibliotheque.hpp"
#include "hands/decodage.hpp"
#include "hands/geometrie.hpp"
#include "hands/preparation.hpp"
#include "hands/images_defaut.hpp"
#include "outils.hpp"

using namespace pimola;
using essai::DossierTemporaire;
namespace fs = std::filesystem;

namespace {

using essai::noms;

// Sets both access and modification times, to the second.
void date(const fs::path& chemin, time_t acces, time_t modification) {
  const timespec temps[2] = {{acces, 0}, {modification, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, chemin.c_str(), temps, 0), 0);
}

struct stat etat(const fs::path& chemin) {
  struct stat e {};
  EXPECT_EQ(stat(chemin.c_str(), &e), 0) << chemin;
  return e;
}

// "mains_defaut" as installed: two pictures with their own times and
// modes, a link to a picture elsewhere, a sub-folder, a dangling link and a FIFO.
fs::path fais_mains_defaut(const DossierTemporaire& racine) {
  const fs::path source = racine / "programme" / "mains_defaut";
  fs::create_directories(source / "sous_dossier");
  essai::ecrit_fichier(source / "sous_dossier" / "cache_gauche.png", "hidden");
  essai::ecrit_fichier(source / "a_gauche_paume.png", "picture a");
  essai::ecrit_fichier(source / "b_droite_dos.jpg", "picture b");
  essai::ecrit_fichier(racine / "cible_gauche.gif", "linked picture");
  fs::create_symlink(racine / "cible_gauche.gif", source / "lien_gauche.gif");
  fs::create_symlink(racine / "absent.png", source / "casse_droite.png");
  EXPECT_EQ(mkfifo((source / "tube_droite.png").c_str(), 0644), 0);
  fs::permissions(source / "a_gauche_paume.png", fs::perms(0640));
  fs::permissions(source / "b_droite_dos.jpg", fs::perms(0755));
  date(source / "a_gauche_paume.png", 1000000000, 981173106);
  date(source / "b_droite_dos.jpg", 1100000000, 1234567890);
  date(racine / "cible_gauche.gif", 1200000000, 1300000000);
  return source;
}

const std::set<std::string> COPIES{"a_gauche_paume.png", "b_droite_dos.jpg", "lien_gauche.gif"};

}  // namespace

TEST(InstalleImagesDefaut, FillsAMissingFolderWithTheFilesKeepingTimesAndModes) {
  DossierTemporaire racine;
  const fs::path source = fais_mains_defaut(racine);
  const bool xattr = setxattr((source / "a_gauche_paume.png").c_str(), "user.pimola", "oui", 3, 0) == 0;
  const fs::path cible = racine / "home" / ".config" / "kavrel" / "mains";
  // Any read moves an access time on a relatime mount, the copy's own read of
  // its source included: times are taken before the copy and before any read.
  std::map<std::string, struct stat> avant;
  for (const auto& nom : COPIES) avant[nom] = etat(source / nom);

  installe_images_defaut(cible, source);

  ASSERT_EQ(noms(cible), COPIES);
  for (const auto& nom : COPIES) {
    SCOPED_TRACE(nom);
    const fs::path copie = cible / nom;
    const struct stat apres = etat(copie);
    EXPECT_EQ(fs::symlink_status(copie).type(), fs::file_type::regular);
    EXPECT_EQ(apres.st_mtime, avant[nom].st_mtime);
    EXPECT_EQ(apres.st_atime, avant[nom].st_atime);
    EXPECT_EQ(apres.st_mode & 07777, avant[nom].st_mode & 07777);
    EXPECT_EQ(essai::lit_fichier(copie), essai::lit_fichier(source / nom));
  }
  EXPECT_EQ(etat(cible / "lien_gauche.gif").st_mtime, 1300000000);
  if (xattr) {
    char valeur[8] = {};
    EXPECT_EQ(getxattr((cible / "a_gauche_paume.png").c_str(), "user.pimola", valeur, sizeof valeur), 3);
    EXPECT_STREQ(valeur, "oui");
  }
}

namespace {

// How a start leaves the configuration folder: the set copied into a folder
// (`copie`, relative to the configuration folder) or nothing copied, and
// everything that was there before unchanged, but for what `partent` names
// (with all it holds).
struct CasCopie {
  const char* nom;
  void (*prepare)(const fs::path& config);
  const char* copie;
  std::vector<std::string> partent;
};

// The name a copy of the program's own gives its folder, with its marker.
// A copy is left once its folder has not changed for a minute: made two
// minutes ago, or just now for a copy that may still be running.
void reste_de_copie(const fs::path& config, bool marque, bool ancien = true) {
  const fs::path reste = config / ".mains.pimola-Ab12Cd";
  essai::ecrit_fichier(reste / "a_gauche_paume.png", "pict");
  if (marque) essai::ecrit_fichier(reste / ".pimola-copie-en-cours", "");
  const time_t avant = time(nullptr) - 120;
  if (ancien) date(reste, avant, avant);
}

const CasCopie CAS_COPIE[] = {
    {"missing", [](const fs::path&) {}, "mains", {}},
    {"present and empty", [](const fs::path& c) { fs::create_directories(c / "mains"); }, "mains", {}},
    {"a link to an empty folder",
     [](const fs::path& c) {
       fs::create_directories(c / "ailleurs");
       fs::create_directory_symlink(c / "ailleurs", c / "mains");
     },
     "ailleurs", {}},
    {"only a hidden file", [](const fs::path& c) { essai::ecrit_fichier(c / "mains" / ".cache", ""); }, nullptr, {}},
    {"only an empty sub-folder", [](const fs::path& c) { fs::create_directories(c / "mains" / "vide"); }, nullptr, {}},
    {"the teacher's own smaller picture and one default",
     [](const fs::path& c) {
       essai::ecrit_fichier(c / "mains" / "a_gauche_paume.png", "pic");
       essai::ecrit_fichier(c / "mains" / "b_droite_dos.jpg", "picture b");
     },
     nullptr, {}},
    {"a file under the folder's name", [](const fs::path& c) { essai::ecrit_fichier(c / "mains", "x"); }, nullptr, {}},
    {"a dangling link under the folder's name",
     [](const fs::path& c) { fs::create_symlink(c / "absent", c / "mains"); }, nullptr, {}},
    {"a folder of the user's named mains.copie-en-cours",
     [](const fs::path& c) { essai::ecrit_fichier(c / "mains.copie-en-cours" / "a_gauche_paume.png", "mine"); },
     "mains", {}},
    {"a folder named like the copy's own but without its marker",
     [](const fs::path& c) { reste_de_copie(c, false); }, "mains", {}},
    {"what a killed copy left, marker and all", [](const fs::path& c) { reste_de_copie(c, true); }, "mains",
     {".mains.pimola-Ab12Cd"}},
    {"a copy of another game started at the same moment, still running",
     [](const fs::path& c) { reste_de_copie(c, true, false); }, "mains", {}},
    {"a killed copy's folder the user added a file to",
     [](const fs::path& c) {
       essai::ecrit_fichier(c / ".mains.pimola-Ab12Cd" / "notes.txt", "mine");
       reste_de_copie(c, true);
     },
     "mains", {".mains.pimola-Ab12Cd/a_gauche_paume.png", ".mains.pimola-Ab12Cd/.pimola-copie-en-cours"}},
};

// Whether the entry is one of those named, or lies in one of them.
bool part(const std::string& nom, const std::vector<std::string>& partent) {
  return std::any_of(partent.begin(), partent.end(),
                     [&](const std::string& p) { return nom == p || nom.starts_with(p + "/"); });
}

}  // namespace

// Two starts: the first copies only into a missing or empty folder, removes
// only its own leftovers, and the second changes nothing more.
TEST(InstalleImagesDefaut, CopiesOnlyIntoAFolderWithoutAnyEntryAndTouchesNothingElse) {
  for (const auto& c : CAS_COPIE) {
    SCOPED_TRACE(c.nom);
    DossierTemporaire racine;
    const fs::path source = fais_mains_defaut(racine), config = racine / "config";
    fs::create_directories(config);
    c.prepare(config);
    const auto avant = essai::arbre(config);
    installe_images_defaut(config / "mains", source);
    const auto apres = essai::arbre(config);
    installe_images_defaut(config / "mains", source);
    EXPECT_EQ(essai::arbre(config), apres) << "the second start changed something";
    for (const auto& [nom, etat] : avant) {
      const std::string reste = apres.count(nom) ? apres.at(nom) : "gone";
      if (part(nom, c.partent)) {
        EXPECT_EQ(reste, "gone") << nom;
      } else if (!c.copie || nom != c.copie) {
        EXPECT_EQ(reste, etat) << nom;
      }
    }
    for (const auto& entree : apres) {
      const bool ajout_permis = avant.count(entree.first) || (c.copie && entree.first.starts_with(c.copie));
      EXPECT_TRUE(ajout_permis) << "added: " << entree.first;
    }
    if (c.copie) {
      EXPECT_EQ(noms(config / c.copie), COPIES);
    }
  }
}

// The real set of default pictures, as a teacher curates it: her own smaller
// main_gauche_paume.png and one default kept, the others deleted.
TEST(InstalleImagesDefaut, ATeachersCuratedFolderStaysByteForByte) {
  DossierTemporaire racine;
  const fs::path source = fs::path(PIMOLA_SOURCE_DIR) / "mains_defaut", mains = racine / "kavrel" / "mains";
  const std::string sienne = essai::lit_fichier(source / "main_gauche_paume.png").substr(0, 153);
  essai::ecrit_fichier(mains / "main_gauche_paume.png", sienne);
  fs::copy_file(source / "main_droite_dos.png", mains / "main_droite_dos.png");
  const auto avant = essai::arbre(racine.chemin());
  for (int demarrage = 0; demarrage < 2; ++demarrage) installe_images_defaut(mains, source);
  EXPECT_EQ(essai::arbre(racine.chemin()), avant);
}

TEST(InstalleImagesDefaut, WithoutAFolderOfDefaultPicturesCreatesNothing) {
  DossierTemporaire racine;
  essai::ecrit_fichier(racine / "mains_defaut", "a file, not a folder");
  const fs::path cible = racine / "config" / "mains";
  for (const std::optional<fs::path>& source :
       {std::optional<fs::path>(racine / "mains_defaut"), std::optional<fs::path>(racine / "absent"),
        std::optional<fs::path>()}) {
    installe_images_defaut(cible, source);
    EXPECT_FALSE(fs::exists(racine / "config"));
  }
}

TEST(InstalleImagesDefaut, FailsSilentlyWhenTheFolderCannotBeMade) {
  DossierTemporaire racine;
  const fs::path source = fais_mains_defaut(racine);
  essai::ecrit_fichier(racine / "config", "a file where a folder should be");
  installe_images_defaut(racine / "config" / "mains", source);
  EXPECT_EQ(essai::lit_fichier(racine / "config"), "a file where a folder should be");
}

// The default pictures are shipped at the size a button shows them: each one
// decodes, is classified as a hand with a side and a face, and needs no fit
// (nor is it much smaller than the button), so the first exercise of a first
// start is a small decode and nothing more.
TEST(MainsDefaut, ChaqueImageLivreeSeDecodeEtTientDansLeBouton) {
  const fs::path dossier = fs::path(PIMOLA_SOURCE_DIR) / "mains_defaut";
  int images = 0;
  for (const auto& entree : fs::directory_iterator(dossier)) {
    const std::string nom = entree.path().filename().string();
    SCOPED_TRACE(nom);
    const auto classement = classe_nom(nom);
    ASSERT_TRUE(classement);
    EXPECT_NE(classement->nature, Nature::indifferent);
    const auto decodee = decode_image(entree.path(), TAILLE_TRAVAIL);
    ASSERT_TRUE(decodee);
    EXPECT_EQ(decodee->reduction, 1);
    EXPECT_EQ(taille_ajustee(decodee->vraie, TAILLE_TRAVAIL), decodee->vraie);
    EXPECT_GE(std::max(decodee->vraie.largeur, decodee->vraie.hauteur), TAILLE_TRAVAIL - 1);
    ++images;
  }
  EXPECT_EQ(images, 12);
}
