// The results file: appended whole lines, cut lines left alone, the 16 MiB
// window, and paths that cannot or must not be written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "results/fichier_resultats.hpp"
#include "tests/outils/dossier_temporaire.hpp"
#include "tests/outils/fichiers.hpp"
#include "tests/results/exemples.hpp"

namespace pimola {
namespace {

using essai::lit_fichier;
using essai::ecrit_fichier;
using essai::serie_mains;
using essai::serie_objets;

// Gives each test its own temporary folder. `fichier` is built from `dossier`, so it must stay
// declared after it; the folders in between are not created here, and a test that needs them makes
// them itself.
class FichierResultats : public ::testing::Test {
protected:
  essai::DossierTemporaire dossier{"pimola-resultats"};
  std::filesystem::path fichier = dossier / "donnees/kavrel/pimola/resultats.jsonl";
};

TEST_F(FichierResultats, FirstRecordMakesFoldersAndAReadableFile) {
  // The umask is pinned because it decides the permissions of a new file, and 0644 is expected
  // below. It belongs to the whole process, so it is put back before the first ASSERT, which could
  // leave the test early.
  const mode_t avant = umask(022);
  const bool ecrit = ajoute_resultat(fichier, serie_mains(7));
  umask(avant);
  ASSERT_TRUE(ecrit);
  EXPECT_EQ(lit_fichier(fichier), ligne_json(serie_mains(7)) + "\n");
  struct stat etat {};
  ASSERT_EQ(stat(fichier.c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0644u);
}

TEST_F(FichierResultats, RecordsAreAppendedAfterWhatIsThere) {
  // Not a record, yet it must survive: appending keeps foreign text byte for byte, and reading
  // skips it, hence two records from three lines.
  ecrit_fichier(fichier, "une ligne d'avant\n");
  ASSERT_TRUE(ajoute_resultat(fichier, serie_mains(3)));
  ASSERT_TRUE(ajoute_resultat(fichier, serie_objets()));
  EXPECT_EQ(lit_fichier(fichier), "une ligne d'avant\n" + ligne_json(serie_mains(3)) + "\n" +
                                      ligne_json(serie_objets()) + "\n");
  const std::vector<SerieEnregistree> lues = lit_resultats(fichier);
  ASSERT_EQ(lues.size(), 2u);
  EXPECT_EQ(lues[0], serie_mains(3));
  EXPECT_EQ(lues[1], serie_objets());
}

TEST_F(FichierResultats, LineCutShortStaysAndTheNextStartsOnItsOwnLine) {
  const std::string premiere = ligne_json(serie_mains(9)) + "\n";
  // For this record, 123 bytes end just after the score and the opening quote of the next member
  // name, so the piece is neither valid JSON nor closed by a line feed.
  const std::string coupee = ligne_json(serie_mains(4)).substr(0, 123);
  ecrit_fichier(fichier, premiere + coupee);
  ASSERT_TRUE(ajoute_resultat(fichier, serie_objets()));
  // The append has to add the missing line feed first. Without it the new record would be glued to
  // the cut one, and both would be lost to the reader.
  EXPECT_EQ(lit_fichier(fichier), premiere + coupee + "\n" + ligne_json(serie_objets()) + "\n");
  const std::vector<SerieEnregistree> lues = lit_resultats(fichier);
  ASSERT_EQ(lues.size(), 2u);
  EXPECT_EQ(lues[0], serie_mains(9));
  EXPECT_EQ(lues[1], serie_objets());
}

TEST_F(FichierResultats, OnlyLinesStartingInTheLast16MiBAreRead) {
  // The two records differ in their score, so the checks below can tell which of them was read.
  const std::string r1 = ligne_json(serie_mains(1)) + "\n";
  const std::string r2 = ligne_json(serie_mains(2)) + "\n";
  // Where the window starts within the first record: at its first byte, one
  // byte in, at its line feed, just after it.
  const std::vector<std::pair<std::size_t, std::size_t>> cas = {
      {0, 2}, {1, 1}, {r1.size() - 1, 1}, {r1.size(), 1}};
  // When the window starts exactly on the first byte of `r1`, that record is whole and counts. One
  // byte later its beginning is gone, so it must be dropped and only `r2` remains.
  for (const auto& [dans_r1, attendues] : cas) {
    // A valid record before the window, so that a window reaching too far
    // shows it; then the first record, lines of garbage and the last record,
    // together 16 MiB and `dans_r1` bytes.
    const std::size_t remplissage = LECTURE_MAX_RESULTATS + dans_r1 - r1.size() - r2.size();
    // From `r1` to the end there are `r1.size() + remplissage + r2.size()` bytes, the filler's
    // line feed included, which is the window plus `dans_r1`. The window therefore opens `dans_r1`
    // bytes into `r1`.
    const std::string contenu = ligne_json(serie_objets()) + "\n" + r1 +
                                std::string(remplissage - 1, 'x') + "\n" + r2;
    ecrit_fichier(fichier, contenu);
    const std::vector<SerieEnregistree> lues = lit_resultats(fichier);
    ASSERT_EQ(lues.size(), attendues) << "window starting " << dans_r1 << " bytes into the first record";
    EXPECT_EQ(lues.back(), serie_mains(2));
    if (attendues == 2) {
      EXPECT_EQ(lues.front(), serie_mains(1));
    }
  }
}

TEST_F(FichierResultats, MissingFileReadsAsNoHistory) {
  EXPECT_TRUE(lit_resultats(fichier).empty());
}

// Two ways to fail: a parent that is a regular file, so no folder can be made there, and a target
// that is itself a folder. Both give false instead of an exception, and reading the folder gives
// no history.
TEST_F(FichierResultats, PlacesThatCannotBeWrittenReportFailureAndChangeNothing) {
  const std::filesystem::path fichier_pas_dossier = dossier / "pas-un-dossier";
  ecrit_fichier(fichier_pas_dossier, "texte");
  const std::filesystem::path un_dossier = dossier / "un-dossier";
  std::filesystem::create_directories(un_dossier);
  EXPECT_FALSE(ajoute_resultat(fichier_pas_dossier / "resultats.jsonl", serie_mains(5)));
  EXPECT_EQ(lit_fichier(fichier_pas_dossier), "texte");
  EXPECT_FALSE(ajoute_resultat(un_dossier, serie_mains(5)));
  EXPECT_TRUE(std::filesystem::is_empty(un_dossier));
  EXPECT_TRUE(lit_resultats(un_dossier).empty());
}

TEST_F(FichierResultats, ReadOnlyFolderReportsFailure) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes in a read-only folder";
  const std::filesystem::path protege = dossier / "protege";
  std::filesystem::create_directories(protege);
  // Mode 0555 keeps the search permission, so the existence check below can still look inside the
  // folder.
  ASSERT_EQ(chmod(protege.c_str(), 0555), 0);
  EXPECT_FALSE(ajoute_resultat(protege / "resultats.jsonl", serie_mains(5)));
  EXPECT_FALSE(std::filesystem::exists(protege / "resultats.jsonl"));
}

// Opening a FIFO normally waits for the other end, and nobody opens it here: a blocking open, for
// writing or reading, would hang the test rather than fail it.
TEST_F(FichierResultats, FifoAtThePathNeitherBlocksNorIsWritten) {
  std::filesystem::create_directories(fichier.parent_path());
  ASSERT_EQ(mkfifo(fichier.c_str(), 0644), 0);
  EXPECT_FALSE(ajoute_resultat(fichier, serie_mains(5)));
  EXPECT_TRUE(lit_resultats(fichier).empty());
  EXPECT_TRUE(std::filesystem::is_fifo(fichier));
}

// Writes to /dev/zero succeed and reads from it never end, so neither would report an error by
// itself. The refusal has to come from the kind of file the link leads to.
TEST_F(FichierResultats, DeviceBehindALinkIsNotWritten) {
  std::filesystem::create_directories(fichier.parent_path());
  std::filesystem::create_symlink("/dev/zero", fichier);
  EXPECT_FALSE(ajoute_resultat(fichier, serie_mains(5)));
  EXPECT_TRUE(lit_resultats(fichier).empty());
}

// A pupil's or class's file may live elsewhere through a link. Saving by renaming a new file over
// the path would replace the link and leave the target empty; appending through it keeps both.
TEST_F(FichierResultats, LinkToARegularFileIsFollowedAndKept) {
  const std::filesystem::path ailleurs = dossier / "cle-usb/resultats-classe.jsonl";
  ecrit_fichier(ailleurs, "");
  std::filesystem::create_directories(fichier.parent_path());
  std::filesystem::create_symlink(ailleurs, fichier);
  ASSERT_TRUE(ajoute_resultat(fichier, serie_mains(6)));
  EXPECT_TRUE(std::filesystem::is_symlink(fichier));
  EXPECT_EQ(lit_fichier(ailleurs), ligne_json(serie_mains(6)) + "\n");
  ASSERT_EQ(lit_resultats(fichier).size(), 1u);
}

TEST_F(FichierResultats, DefaultPlaceIsInTheDataFolder) {
  // The temporary folder plays the home folder, so the overloads taking `CheminsUtilisateur` write
  // and read inside it.
  const CheminsUtilisateur c = CheminsUtilisateur::depuis_home(dossier.chemin());
  EXPECT_EQ(c.resultats_file, dossier / ".local/share/kavrel/pimola/resultats.jsonl");
  ASSERT_TRUE(ajoute_resultat(c, serie_objets()));
  ASSERT_EQ(lit_resultats(c).size(), 1u);
}

}  // namespace
}  // namespace pimola
