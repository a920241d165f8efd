/*
 * Checks how picture files are sorted by name into sides and faces, and how one is then drawn at
 * random. The scan tests make real files in a temporary folder and flatten the resulting library
 * into a map from path to place, so that a path listed twice shows up. The tests on common faces
 * and on drawing need no disk: they fill a library by hand with made-up paths. Random draws use
 * fixed seeds, so each run sees the same sequence.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <stdexcept>
#include <string_view>
#include <tuple>

#include "hands/bibliotheque.hpp"
#include "outils.hpp"

using namespace pimola;
using essai::DossierTemporaire;
namespace fs = std::filesystem;

namespace {

// Empty files are enough, since these tests expect files to be sorted by name and not by content.
void touche(const fs::path& chemin) { essai::ecrit_fichier(chemin, ""); }

// One list of the library as full paths.
std::vector<fs::path> chemins(const Bibliotheque& images, Cote cote, Nature nature) {
  std::vector<fs::path> resultat;
  for (const std::string& nom : images.noms(cote, nature)) resultat.push_back(images.chemin(nom));
  return resultat;
}

// The side or the face a whole word of a case names.
Cote cote_du_cas(std::string_view texte) {
  // A word the library does not know throws, so a misspelt case fails its test instead of quietly
  // testing something else.
  if (const auto cote = cote_du_mot(texte)) return *cote;
  throw std::invalid_argument(std::string(texte));
}

Nature nature_du_cas(std::string_view texte) {
  if (const auto nature = nature_du_mot(texte)) return *nature;
  throw std::invalid_argument(std::string(texte));
}

// Where each path of the library lies: path -> (side, nature).
std::map<fs::path, std::pair<std::string, std::string>> places(const Bibliotheque& images) {
  std::map<fs::path, std::pair<std::string, std::string>> resultat;
  for (Cote cote : COTES)
    for (Nature nature : TOUTES_NATURES)
      for (const auto& chemin : chemins(images, cote, nature)) {
        // A duplicate is reported but does not stop the walk; the later place then replaces the
        // earlier one in the map.
        EXPECT_FALSE(resultat.contains(chemin)) << chemin << " is in two lists";
        resultat[chemin] = {std::string(mot(cote)), std::string(mot(nature))};
      }
  return resultat;
}

// Checks emptiness in two ways: by equality with the empty library, and by walking its lists,
// which would expose a path that equality overlooked.
void attend_six_listes_vides(const Bibliotheque& images) {
  EXPECT_EQ(images, bibliotheque_vide());
  EXPECT_TRUE(places(images).empty());
}

}  // namespace

TEST(ScanImages, ClassifiesEachFileByItsOwnName) {
  struct Cas {
    const char* nom;
    const char* cote;  // nullptr: not in the library
    const char* nature;
  };
  // The words are found anywhere in the name and in any letter case: "maladroite" holds droite and
  // "dossier" holds dos. When a name holds both sides gauche wins, and when it holds both faces
  // paume wins. The extension, though, counts only in lower case: GAUCHE_DOS.gif is in,
  // DROITE-dos.JPG is out.
  const Cas cas[] = {
      {"main_gauche_paume.png", "gauche", "paume"},
      {"Main-Droite-Dos.jpg", "droite", "dos"},
      {"DROITE-dos.JPG", nullptr, nullptr},
      {"photo.Jpg", nullptr, nullptr},
      {"droite_dossier.png", "droite", "dos"},
      {"maladroite.jpeg", "droite", "indifferent"},
      {"droite_gauche.png", "gauche", "indifferent"},
      {"droite_dos_paume.gif", "droite", "paume"},
      {"gauche.paume.png", "gauche", "paume"},
      {".gauche_dos.png", "gauche", "dos"},
      {"main.png", nullptr, nullptr},
      {"photo_gauche.webp", nullptr, nullptr},
      {"photo_gauche.bmp", nullptr, nullptr},
      {"gauche_paume.png.txt", nullptr, nullptr},
      {"a_gauche.png", "gauche", "indifferent"},
      {"b_droite.png", "droite", "indifferent"},
      {"c.png", nullptr, nullptr},
      {"D_DROITE.PNG", nullptr, nullptr},
      {"GAUCHE_DOS.gif", "gauche", "dos"},
      {"\xff\xfe_gauche.png", "gauche", "indifferent"},  // not UTF-8
  };
  DossierTemporaire dossier;
  for (const auto& c : cas) touche(dossier / c.nom);
  fs::create_directory(dossier / "gauche");
  touche(dossier / "gauche" / "paume.png");  // inside a folder named like a side

  const auto trouves = places(scan_images(dossier.chemin()));
  for (const auto& c : cas) {
    const auto place = trouves.find(dossier / c.nom);
    // No side expected means the file must be in none of the lists, not merely in another one.
    if (!c.cote) {
      EXPECT_EQ(place, trouves.end()) << c.nom;
      continue;
    }
    // Fatal, because the next check dereferences the iterator.
    ASSERT_NE(place, trouves.end()) << c.nom;
    EXPECT_EQ(place->second, std::make_pair(std::string(c.cote), std::string(c.nature))) << c.nom;
  }
  // The folder's name says gauche but its file's name gives only a face, so nothing is listed: a
  // side is not inherited from the folder.
  EXPECT_EQ(scan_images(dossier / "gauche"), bibliotheque_vide());
}

TEST(ClasseNom, RemovesOnlyTheLastExtensionAndLowersOnlyAsciiLetters) {
  struct Cas {
    const char* nom;
    std::optional<std::pair<std::string, std::string>> attendu;
  };
  // The name alone is judged here, so "DROITE" needs no picture extension. "dos.gauche.png" loses
  // only ".png" and keeps both words, whereas "gauche.dos" loses its face along with the
  // extension. In "ÉGAUCHE_PAUME.png" the bytes of É match nothing, and the ASCII letters after
  // them are still lowered and found.
  const Cas cas[] = {
      {".gauche", {{"gauche", "indifferent"}}},  // a hidden name keeps its whole name
      {"x.gauche", std::nullopt},                // the side word is the extension
      {"gauche.dos", {{"gauche", "indifferent"}}},
      {"dos.gauche.png", {{"gauche", "dos"}}},
      {"DROITE", {{"droite", "indifferent"}}},
      {"ÉGAUCHE_PAUME.png", {{"gauche", "paume"}}},
      {"gau che.png", std::nullopt},
      {"", std::nullopt},
      {".", std::nullopt},
  };
  for (const auto& c : cas) {
    const auto classement = classe_nom(c.nom);
    // Fatal on a mismatch, so that the expected pair is read below only when there is one.
    ASSERT_EQ(classement.has_value(), c.attendu.has_value()) << c.nom;
    if (classement) {
      EXPECT_EQ(std::make_pair(std::string(mot(classement->cote)),
                               std::string(mot(classement->nature))),
                *c.attendu)
          << c.nom;
    }
  }
}

TEST(ScanImages, ListsAreInByteOrderOfFileNames) {
  DossierTemporaire dossier;
  // Bytes compare as unsigned values: "1" (0x31) comes before "2", so 10 precedes 2; then come "B"
  // (0x42), "_" (0x5F) and "b" (0x62). The UTF-8 é starts with 0xC3 and so follows z, and 0xFF is
  // last. Signed bytes would put those two first.
  const std::vector<std::string> ordre{"10_gauche.png",  "2_gauche.png", "B_gauche.png",
                                       "_gauche.png",    "b_gauche.png", "z_gauche.png",
                                       "é_gauche.png", "\xff_gauche.png"};
  // Made from last to first, so that the order of creation cannot pass for the sorted one.
  for (auto it = ordre.rbegin(); it != ordre.rend(); ++it) touche(dossier / *it);

  const auto images = scan_images(dossier.chemin());
  std::vector<std::string> noms;
  for (const auto& chemin : chemins(images, Cote::gauche, Nature::indifferent))
    noms.push_back(chemin.filename().native());
  EXPECT_EQ(noms, ordre);
  // A second scan of the unchanged folder must give an equal library, order included.
  EXPECT_EQ(scan_images(dossier.chemin()), images);
}

TEST(ScanImages, CollectsEntriesOfAnyKindUnderTheFolderPathAsGiven) {
  DossierTemporaire racine;
  const fs::path dossier = racine / "images";
  fs::create_directory(dossier);
  fs::create_directory(dossier / "rep_gauche.png");
  // The target is never made, so this link dangles; it must be listed all the same, as must the
  // directory that bears a picture's name.
  fs::create_symlink(racine / "absent", dossier / "casse_droite_dos.jpg");
  touche(dossier / "vrai_gauche.gif");
  fs::create_directory_symlink(dossier, racine / "lien");
  // Has to exist for the path through ".." below to resolve.
  fs::create_directory(racine / "autre");

  // Neither the link to the folder nor the ".." is resolved in the paths.
  for (const fs::path& vu : {racine / "lien", racine / "autre" / ".." / "images"}) {
    const auto images = scan_images(vu);
    EXPECT_EQ(chemins(images, Cote::gauche, Nature::indifferent),
              (std::vector<fs::path>{vu / "rep_gauche.png", vu / "vrai_gauche.gif"}));
    EXPECT_EQ(chemins(images, Cote::droite, Nature::dos), std::vector<fs::path>{vu / "casse_droite_dos.jpg"});
  }
}

TEST(ScanImages, AnythingButAListableFolderGivesTheEmptyLibrary) {
  DossierTemporaire racine;
  touche(racine / "fichier_gauche.png");
  fs::create_symlink(racine / "absent", racine / "lien_casse");
  fs::create_directory(racine / "vide");
  touche(racine / "sans_cote.png");
  fs::create_directory(racine / "fermé");
  touche(racine / "fermé" / "x_gauche.png");
  // With no permissions left, the folder exists but cannot be listed, although it holds a file
  // that would otherwise count.
  fs::permissions(racine / "fermé", fs::perms::none);

  // Besides the missing path, the plain file, the dangling link and the folder with nothing in it,
  // the list has a path starting with "~", which the shell expands but the file system does not,
  // and the empty path. None of them may throw.
  std::vector<fs::path> chemins{racine / "absent", racine / "fichier_gauche.png",
                                racine / "lien_casse", racine / "vide",
                                "~/.config/kavrel/mains", ""};
  // root lists any folder: the unreadable one is only a case for others.
  if (geteuid() != 0) chemins.push_back(racine / "fermé");
  for (const auto& chemin : chemins) {
    SCOPED_TRACE(chemin);
    const auto images = scan_images(chemin);
    attend_six_listes_vides(images);
    EXPECT_FALSE(a_des_images(images, Cote::gauche));
    EXPECT_TRUE(natures_communes(images).empty());
  }
  // Gives the rights back so that the temporary folder can be removed. The checks in the loop are
  // non-fatal, so a failed one does not skip this line.
  fs::permissions(racine / "fermé", fs::perms::owner_all);
}

namespace {

// Only a label: the tests that use these paths compare them and never open them.
fs::path p(const char* nom) { return fs::path("/m") / nom; }

// Each triple is side, face, name, added in the order given, which the drawing tests rely on to
// know the candidates' positions.
Bibliotheque bibliotheque(std::initializer_list<std::tuple<const char*, const char*, const char*>> chemins) {
  Bibliotheque images = bibliotheque_vide();
  for (const auto& [cote, nature, nom] : chemins)
    images.ajoute(cote_du_cas(cote), nature_du_cas(nature), p(nom));
  return images;
}

}  // namespace

TEST(NaturesCommunes, KeepsTheStatedNaturesBothSidesShowInOrder) {
  struct Cas {
    Bibliotheque images;
    std::vector<std::string> communes;
  };
  const Cas cas[] = {
      {bibliotheque({{"gauche", "paume", "gp"}, {"droite", "paume", "dp"}, {"gauche", "dos", "gd"}}),
       {"paume"}},
      {bibliotheque({{"gauche", "indifferent", "gx"}, {"droite", "indifferent", "dy"}}), {}},
      {bibliotheque({{"gauche", "dos", "gd"}, {"droite", "dos", "dd"}, {"gauche", "paume", "gp"},
                     {"droite", "paume", "dp"}}),
       {"paume", "dos"}},
      {bibliotheque({{"gauche", "dos", "gd"}, {"droite", "dos", "dd"}, {"droite", "paume", "dp"},
                     {"gauche", "indifferent", "gi"}}),
       {"dos"}},
      {bibliotheque({{"gauche", "paume", "gp"}, {"droite", "indifferent", "di"}}), {}},
  };
  for (const auto& c : cas) {
    std::vector<std::string> communes;
    for (Nature nature : natures_communes(c.images)) communes.emplace_back(mot(nature));
    EXPECT_EQ(communes, c.communes);
  }
}

TEST(ADesImages, CountsPicturesOfAnyNature) {
  const auto images = bibliotheque({{"gauche", "dos", "gd"}});
  EXPECT_TRUE(a_des_images(images, Cote::gauche));
  EXPECT_FALSE(a_des_images(images, Cote::droite));
  // A side whose only picture is indifferent still has pictures.
  EXPECT_TRUE(a_des_images(bibliotheque({{"droite", "indifferent", "di"}}), Cote::droite));
}

TEST(ChoisirImage, DrawsUniformlyAmongTheCandidatesOfTheAskedNature) {
  const auto images = bibliotheque({{"gauche", "paume", "p1"},
                                    {"gauche", "indifferent", "i1"},
                                    {"gauche", "indifferent", "i2"},
                                    {"droite", "paume", "p1"},
                                    {"droite", "paume", "p2"},
                                    {"droite", "dos", "d1"}});
  struct Cas {
    const char* cote;
    const char* nature;
    std::map<fs::path, double> probabilites;
  };
  // The pool is the asked face plus the indifferent pictures, each equally likely: gauche/paume
  // draws from p1, i1 and i2 at one third each. Asking for indifferent takes only such pictures
  // when there are some; droite has none, so it draws from both of its faces.
  const Cas cas[] = {
      {"gauche", "dos", {{p("i1"), 0.5}, {p("i2"), 0.5}}},
      {"gauche", "paume", {{p("p1"), 1 / 3.0}, {p("i1"), 1 / 3.0}, {p("i2"), 1 / 3.0}}},
      {"gauche", "indifferent", {{p("i1"), 0.5}, {p("i2"), 0.5}}},
      {"droite", "dos", {{p("d1"), 1.0}}},
      {"droite", "indifferent", {{p("p1"), 1 / 3.0}, {p("p2"), 1 / 3.0}, {p("d1"), 1 / 3.0}}},
  };
  // For a probability of 1/3 the standard deviation of the measured share is about 0.0027, so the
  // tolerance of 0.015 is more than five of them.
  constexpr int TIRAGES = 30000;
  Hasard hasard(2024);
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.cote) + "/" + c.nature);
    std::map<fs::path, int> comptes;
    for (int i = 0; i < TIRAGES; ++i) ++comptes[choisir_image(images, cote_du_cas(c.cote), nature_du_cas(c.nature), hasard).value()];
    // Checked before the loop because comptes[chemin] would insert a missing path. An extra
    // picture in the pool would show here.
    ASSERT_EQ(comptes.size(), c.probabilites.size());
    for (const auto& [chemin, probabilite] : c.probabilites)
      EXPECT_NEAR(comptes[chemin] / double(TIRAGES), probabilite, 0.015) << chemin;
  }
}

TEST(ChoisirImage, FallsBackOnTheOtherFaceOnlyWhenNothingElseIsThere) {
  // The side holds neither dos nor indifferent pictures, so a request for dos must fall back on
  // paume, and evenly, not on the first one found.
  const auto images = bibliotheque({{"droite", "paume", "p1"}, {"droite", "paume", "p2"}});
  Hasard hasard(9);
  std::map<fs::path, int> comptes;
  for (int i = 0; i < 20000; ++i) ++comptes[choisir_image(images, Cote::droite, Nature::dos, hasard).value()];
  ASSERT_EQ(comptes.size(), 2u);
  EXPECT_NEAR(comptes[p("p1")] / 20000.0, 0.5, 0.015);
}

TEST(ChoisirImage, MakesOneDrawPerCallAndNoneForAnEmptySide) {
  const auto images = bibliotheque({{"gauche", "dos", "d1"}, {"gauche", "dos", "d2"},
                                    {"gauche", "indifferent", "i1"}});
  // Two generators with one seed give the same sequence, so the second predicts the draws of the
  // first as long as both are asked equally often.
  Hasard hasard(77), temoin(77);
  for (int i = 0; i < 50; ++i) {
    const auto chemin = choisir_image(images, Cote::gauche, Nature::dos, hasard);
    const std::vector<fs::path> candidats{p("d1"), p("d2"), p("i1")};
    // Candidates are numbered with the asked face first and the indifferent ones after it, so
    // index 2 is i1.
    EXPECT_EQ(chemin, candidats[temoin.indice(3)]);
    // Had this call drawn a number, hasard would run ahead of temoin and the prediction in the
    // next round would go astray.
    EXPECT_EQ(choisir_image(images, Cote::droite, Nature::dos, hasard), std::nullopt);
  }
  // Still in step: the calls on the empty side drew nothing.
  EXPECT_EQ(hasard.entier(0, 1 << 30), temoin.entier(0, 1 << 30));
}
