/*
 * Checks, on real files in temporary folders, how the default pictures are copied into the user's
 * folder and how a resource is looked up by name. The copy tests build a source folder with
 * fais_mains_defaut, run installe_images_defaut, then compare names, times, modes and contents.
 * The lookup tests pass a list of candidate folders, or start a helper program through a link. The
 * last test reads the shipped pictures themselves and holds them to the button's working size.
 */
#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <map>
#include <set>

#include "hands/bibliotheque.hpp"
#include "hands/decodage.hpp"
#include "hands/geometrie.hpp"
#include "hands/preparation.hpp"
#include "hands/ressources.hpp"
#include "outils.hpp"

using namespace pimola;
using essai::DossierTemporaire;
namespace fs = std::filesystem;

namespace {

// Lists one level only, and a dangling link counts as a name like the others. The set makes
// comparisons independent of the order in which the folder is read.
std::set<std::string> noms(const fs::path& dossier) {
  std::set<std::string> resultat;
  for (const auto& entree : fs::directory_iterator(dossier))
    resultat.insert(entree.path().filename().native());
  return resultat;
}

// Sets both access and modification times, to the second.
void date(const fs::path& chemin, time_t acces, time_t modification) {
  // utimensat takes the access time first, then the modification time. With flags 0 it follows
  // links, so a link's own times are never set here.
  const timespec temps[2] = {{acces, 0}, {modification, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, chemin.c_str(), temps, 0), 0);
}

// stat follows links, so for a link this is the state of its target. The check is an EXPECT
// because ASSERT cannot be used in a function that returns a value.
struct stat etat(const fs::path& chemin) {
  struct stat e {};
  EXPECT_EQ(stat(chemin.c_str(), &e), 0) << chemin;
  return e;
}

// "mains_defaut" as installed: two pictures with their own times and
// modes, a link to a picture elsewhere, a sub-folder, a dangling link and a FIFO.
fs::path fais_mains_defaut(const DossierTemporaire& racine) {
  // The times are set last, since writing a file would move its modification time. Access and
  // modification times differ for each picture, so a copy that swapped them would show. The FIFO
  // has no writer: a copy that opened it for plain reading would block.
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

// What a copy must hold: the two regular files and the link whose target exists. The sub-folder,
// the dangling link and the FIFO are left out although two of them have picture names.
const std::set<std::string> COPIES{"a_gauche_paume.png", "b_droite_dos.jpg", "lien_gauche.gif"};

}  // namespace

TEST(InstalleImagesDefaut, FillsAMissingFolderWithTheFilesKeepingTimesAndModes) {
  DossierTemporaire racine;
  const fs::path source = fais_mains_defaut(racine);
  // Some file systems refuse user attributes, so the attribute is checked at the end only if it
  // could be set here. The 3 bytes leave out the terminating zero.
  const bool xattr = setxattr((source / "a_gauche_paume.png").c_str(), "user.pimola", "oui", 3, 0) == 0;
  // None of these folders exists yet: the parents have to be made as well.
  const fs::path cible = racine / "home" / ".config" / "kavrel" / "mains";
  // Any read moves an access time on a relatime mount, the copy's own read of
  // its source included: times are taken before the copy and before any read.
  std::map<std::string, struct stat> avant;
  for (const auto& nom : COPIES) avant[nom] = etat(source / nom);

  installe_images_defaut(cible, source);

  // Fatal, because the loop below opens each of these copies by name.
  ASSERT_EQ(noms(cible), COPIES);
  for (const auto& nom : COPIES) {
    SCOPED_TRACE(nom);
    const fs::path copie = cible / nom;
    // Taken before lit_fichier reads the copy, as that read could move the access time compared
    // below.
    const struct stat apres = etat(copie);
    // symlink_status does not follow links, so this fails if the link was copied as a link and not
    // as the picture it points to.
    EXPECT_EQ(fs::symlink_status(copie).type(), fs::file_type::regular);
    EXPECT_EQ(apres.st_mtime, avant[nom].st_mtime);
    EXPECT_EQ(apres.st_atime, avant[nom].st_atime);
    EXPECT_EQ(apres.st_mode & 07777, avant[nom].st_mode & 07777);
    EXPECT_EQ(essai::lit_fichier(copie), essai::lit_fichier(source / nom));
  }
  // This is the time given to cible_gauche.gif, the link's target, and not the moment the link was
  // made.
  EXPECT_EQ(etat(cible / "lien_gauche.gif").st_mtime, 1300000000);
  if (xattr) {
    // getxattr writes 3 bytes without a terminator; the zeroed buffer ends the string for the
    // comparison below.
    char valeur[8] = {};
    EXPECT_EQ(getxattr((cible / "a_gauche_paume.png").c_str(), "user.pimola", valeur, sizeof valeur), 3);
    EXPECT_STREQ(valeur, "oui");
  }
}

TEST(InstalleImagesDefaut, CopiesOnlyIntoAFolderWithoutAnyEntry) {
  struct Cas {
    const char* nom;
    void (*prepare)(const fs::path& cible);
    bool copie;
  };
  // Any entry at all keeps the copy from happening, even a hidden file or an empty folder, so a
  // user's folder is never topped up. A link to an empty folder counts as empty and is filled
  // through the link.
  const Cas cas[] = {
      {"present and empty", [](const fs::path& c) { fs::create_directories(c); }, true},
      {"a link to an empty folder",
       [](const fs::path& c) {
         fs::create_directories(c.parent_path() / "ailleurs");
         fs::create_directory_symlink(c.parent_path() / "ailleurs", c);
       },
       true},
      {"only a hidden file",
       [](const fs::path& c) {
         fs::create_directories(c);
         essai::ecrit_fichier(c / ".cache", "");
       },
       false},
      {"only an empty sub-folder", [](const fs::path& c) { fs::create_directories(c / "vide"); }, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    DossierTemporaire racine;
    const fs::path source = fais_mains_defaut(racine), cible = racine / "config" / "mains";
    fs::create_directories(cible.parent_path());
    c.prepare(cible);
    // Taken after the preparation, so that a case without a copy must leave exactly the entries it
    // started with.
    const auto avant = noms(cible);
    installe_images_defaut(cible, source);
    EXPECT_EQ(noms(cible), c.copie ? COPIES : avant);
  }
}

TEST(InstalleImagesDefaut, WithoutAFolderOfDefaultPicturesCreatesNothing) {
  DossierTemporaire racine;
  essai::ecrit_fichier(racine / "mains_defaut", "a file, not a folder");
  const fs::path cible = racine / "config" / "mains";
  // A plain file, a missing path and no path at all must be treated alike. They can share one
  // temporary folder because each pass must leave nothing behind.
  for (const std::optional<fs::path>& source :
       {std::optional<fs::path>(racine / "mains_defaut"), std::optional<fs::path>(racine / "absent"),
        std::optional<fs::path>()}) {
    installe_images_defaut(cible, source);
    // The parent is tested and not just the target: the source has to be checked before any folder
    // is made.
    EXPECT_FALSE(fs::exists(racine / "config"));
  }
}

TEST(InstalleImagesDefaut, FailsSilentlyWhenTheFolderCannotBeMade) {
  DossierTemporaire racine;
  const fs::path source = fais_mains_defaut(racine);
  essai::ecrit_fichier(racine / "config", "a file where a folder should be");
  // The parent is a regular file, so the folder cannot be created. An exception leaving this call
  // would fail the test, so a plain return is part of what is checked.
  installe_images_defaut(racine / "config" / "mains", source);
  EXPECT_EQ(essai::lit_fichier(racine / "config"), "a file where a folder should be");
}

TEST(CheminRessource, TakesTheFirstCandidateWhereTheNameExists) {
  DossierTemporaire racine;
  for (const char* d : {"a", "b", "c"}) fs::create_directory(racine / d);
  essai::ecrit_fichier(racine / "b" / "logo.png", "b");
  essai::ecrit_fichier(racine / "c" / "logo.png", "c");
  fs::create_symlink(racine / "absent", racine / "a" / "casse.png");
  essai::ecrit_fichier(racine / "b" / "casse.png", "b");
  fs::create_directory(racine / "c" / "mains_defaut");
  fs::create_symlink(racine / "c" / "logo.png", racine / "a" / "lien.png");

  struct Cas {
    const char* nom;
    std::optional<fs::path> attendu;
  };
  // The order is the priority: logo.png is in both b and c, and b wins because it comes first.
  const std::vector<fs::path> candidats{racine / "a", racine / "b", racine / "c"};
  const Cas cas[] = {
      {"logo.png", racine / "b" / "logo.png"},
      {"casse.png", racine / "b" / "casse.png"},  // a dangling link does not exist
      {"mains_defaut", racine / "c" / "mains_defaut"},  // the kind is not tested
      {"lien.png", racine / "a" / "lien.png"},          // found, not resolved
      {"rien.png", std::nullopt},
  };
  for (const auto& c : cas) EXPECT_EQ(chemin_ressource(c.nom, candidats), c.attendu) << c.nom;
  EXPECT_EQ(chemin_ressource("logo.png", {}), std::nullopt);
}

// The helper program prints chemin_ressource("x"). Copied into one folder and
// started through a link from another, both holding an "x", it must find the
// one beside its real file.
TEST(CheminRessource, FindsResourcesBesideTheRealExecutableWhenStartedThroughALink) {
  DossierTemporaire racine;
  const fs::path reel = racine / "installe", ailleurs = racine / "bureau";
  fs::create_directory(reel);
  fs::create_directory(ailleurs);
  // A copy, so that the test decides what lies beside the real program file.
  fs::copy_file(PIMOLA_AIDE_CHEMIN_RESSOURCE, reel / "aide");
  fs::permissions(reel / "aide", fs::perms(0755));
  essai::ecrit_fichier(reel / "x", "");
  // A decoy: a lookup based on the path used to start the program would find this one.
  essai::ecrit_fichier(ailleurs / "x", "");
  fs::create_symlink(reel / "aide", ailleurs / "raccourci");

  const auto lance = [](const fs::path& programme) {
    gchar* sortie = nullptr;
    gint statut = -1;
    // The path is absolute and the default flags do not search PATH, so the program starts through
    // the link and receives the link's path as argv[0].
    char* argv[] = {const_cast<char*>(programme.c_str()), nullptr};
    EXPECT_TRUE(g_spawn_sync(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &sortie,
                             nullptr, &statut, nullptr));
    // Frees the output on return, after the returned string has been built from it.
    GCharPtr garde(sortie);
    EXPECT_EQ(statut, 0);
    return std::string(sortie ? sortie : "");
  };
  EXPECT_EQ(lance(ailleurs / "raccourci"), (reel / "x").native());
  // The decoy beside the link is still there, so the answer "-" shows that the link's folder is
  // not used as a fallback either.
  fs::remove(reel / "x");
  EXPECT_EQ(lance(ailleurs / "raccourci"), "-");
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
    // With the fit above leaving the size unchanged, the longer side can only be TAILLE_TRAVAIL or
    // one pixel less.
    EXPECT_GE(std::max(decodee->vraie.largeur, decodee->vraie.hauteur), TAILLE_TRAVAIL - 1);
    ++images;
  }
  // Without this count an empty folder would pass, as the loop would check nothing. Adding or
  // removing a shipped picture means changing it.
  EXPECT_EQ(images, 12);
}
