// Whole series played through the rules alone, without a display: the
// recorded series, the states and texts of a series, answers that count and
// answers that are ignored, the target memory, levels, placement, objects and
// the sounds asked for.
#include <gtest/gtest.h>

#include <set>

#include "app/serie_regles.hpp"
#include "drawings/objets.hpp"
#include "tests/app/trace_serie.hpp"
#include "tests/outils/dossier_temporaire.hpp"
#include "tests/outils/fichiers.hpp"

using namespace pimola;
using namespace pimola::essai;

namespace {

// The library of these file names, read as the game reads a folder.
Bibliotheque bibliotheque_de(const std::vector<std::string>& noms) {
  // The files are written empty because the tests below compare file names, natures and angles and
  // never look at a pixel.
  DossierTemporaire dossier;
  for (const auto& nom : noms) ecrit_fichier(dossier / nom, "");
  return scan_images(dossier.chemin());
}


// Both sides have pictures, and each side has two to choose from. With one side lacking, the
// series would stop in the aucune_image state and ask nothing.
const std::vector<std::string> QUATRE_MAINS{"main_gauche_paume.png", "main_gauche_dos.png",
                                            "main_droite_paume.png", "main_droite_dos.png"};


// A series on its own random source, with the game's objects.
struct Partie {
  explicit Partie(std::uint64_t graine, const std::vector<std::string>& noms = QUATRE_MAINS)
      : hasard(graine), images(bibliotheque_de(noms)) {}

  // The settings and the library are handed over at each call, so a test changes reglages between
  // two calls and the next set-up reads the new values.
  void nouvelle() { serie.nouvelle(reglages, images); }
  std::optional<Son> avance() { return serie.avance(reglages, images); }
  Slot slot(bool juste) const {
    // The first comparison tells whether the target is on the left, the second whether that fits
    // the answer wanted. Target on the right and juste false gives false == false, so the left
    // slot, which is the wrong one. Read it before advancing, since the next exercise brings its
    // own map.
    return (serie.cote_slot().left == serie.cible()) == juste ? Slot::left : Slot::right;
  }
  // Answers then advances; gives the answer.
  Reponse joue(bool juste) {
    const auto reponse = serie.repond(slot(juste));
    EXPECT_TRUE(reponse);
    avance();
    // EXPECT_TRUE lets the test run on after a refused answer, so the fallback keeps an empty
    // optional from being read.
    return reponse.value_or(Reponse{});
  }

  // Members are initialised in the order they are declared, and serie is built from hasard, so
  // hasard has to stay above it.
  Hasard hasard;
  Bibliotheque images;
  ReglagesSerie reglages;
  Serie serie{hasard, noms_du_registre(FORME_DRAWERS), noms_du_registre(IMAGE_DRAWERS)};
};

}  // namespace

// The series recorded from the game's window, replayed by the rules: each
// sound asked for takes one draw, as a bank of one sound does in the game.
TEST(SerieRegles, PlaysTheRecordedSeries) {
  std::vector<std::string> lignes;
  for (const CasEnregistre& cas : cas_enregistres()) {
    // One Partie serves all the series of a case: they follow each other on a single source, so
    // the second series depends on every draw made during the first.
    Partie partie(cas.graine, noms_mains_enregistres());
    partie.reglages = {cas.objets, cas.niveau, cas.position_aleatoire};
    Serie& serie = partie.serie;
    lignes.push_back(titre(cas));
    for (int n_serie = 0; n_serie < SERIES_PAR_CAS; ++n_serie) {
      partie.nouvelle();
      for (int n = 1; n <= NB_EXERCICES; ++n) {
        // The description is taken before the answer and the advance, because the advance replaces
        // the plan. Only the plan of the current mode is dereferenced.
        const std::string ligne = std::to_string(serie.exercice_n()) + " " +
                                  (serie.objets() ? decrit(*serie.plan_objets())
                                                  : decrit(*serie.plan_mains()));
        const auto reponse = serie.repond(partie.slot(reponse_juste(n_serie, n)));
        ASSERT_TRUE(reponse);
        // The value drawn is dropped; what counts is that the source moves on one step here, after
        // the answer and before the advance draws the next exercise. Moved or removed, it would
        // shift the exercises that follow.
        partie.hasard.indice(1);
        // The verdict written is the one the rules gave, not the one the test asked for, so a
        // misjudged answer shows in the trace.
        lignes.push_back(ligne + decrit_reponse(reponse->juste, serie.score()));
        // Only the advance that ends a perfect series returns a sound. Its draw comes before the
        // next series is set up on the same source.
        if (partie.avance()) partie.hasard.indice(1);
      }
      lignes.push_back(decrit_fin(serie.score()));
    }
  }
  EXPECT_EQ(lignes, series_enregistrees());
}


TEST(SerieRegles, AFullSeriesGoesThroughItsStatesAndTexts) {
  for (bool objets : {false, true}) {
    SCOPED_TRACE(objets);
    Partie partie(5);
    partie.reglages.objets = objets;
    Serie& serie = partie.serie;
    // The second round starts from the end screen of the first, which shows that a new series puts
    // the state, the number and the score back to their start.
    for (int fois = 0; fois < 2; ++fois) {
      partie.nouvelle();
      int score = 0;
      for (int n = 1; n <= 10; ++n) {
        ASSERT_EQ(serie.etat(), EtatSerie::question);
        ASSERT_EQ(serie.exercice_n(), n);
        EXPECT_EQ(serie.texte_entete(), (TexteAffiche{"exercice_score", n, score}));
        EXPECT_EQ(serie.texte_consigne().cle, cle_instruction(*serie.cible(), objets));
        // Three wrong answers out of ten leave the score of 7 expected at the end, and keep the
        // last advance from asking for a sound.
        const bool juste = n != 4 && n != 7 && n != 8;
        const auto reponse = serie.repond(partie.slot(juste));
        ASSERT_TRUE(reponse);
        EXPECT_EQ(reponse->juste, juste);
        EXPECT_EQ(reponse->son, juste ? Son::succes : Son::echec);
        score += juste;
        EXPECT_EQ(serie.etat(), EtatSerie::repondu);
        // The new score shows at once, under the same exercise number.
        EXPECT_EQ(serie.texte_entete(), (TexteAffiche{"exercice_score", n, score}));
        EXPECT_EQ(serie.texte_consigne().cle, juste ? "bravo" : "erreur");
        EXPECT_FALSE(partie.avance());
      }
      EXPECT_EQ(serie.etat(), EtatSerie::fin);
      EXPECT_EQ(serie.exercice_n(), 11);
      EXPECT_EQ(serie.score(), 7);
      EXPECT_EQ(serie.texte_entete(), (TexteAffiche{"fin_titre", std::nullopt, std::nullopt}));
      EXPECT_EQ(serie.texte_consigne(), (TexteAffiche{"fin_score", std::nullopt, 7}));
    }
  }
}


// An answer counts once, only while an exercise asks: not a second time, not
// in the no-pictures state, not on the end screen.
TEST(SerieRegles, AnswersOutsideAQuestionChangeNothing) {
  Partie partie(3);
  Serie& serie = partie.serie;
  partie.nouvelle();
  ASSERT_TRUE(serie.repond(partie.slot(true)));
  for (Slot slot : SLOTS) EXPECT_FALSE(serie.repond(slot));
  EXPECT_EQ(serie.score(), 1);
  EXPECT_EQ(serie.texte_consigne().cle, "bravo");
  // The loop starts on an answered exercise, so it advances first. Nine more right answers bring
  // the score from 1 to 10; the tenth advance reaches the end, and the answer given after it is
  // refused there.
  while (serie.etat() != EtatSerie::fin) {
    partie.avance();
    serie.repond(partie.slot(true));
  }
  const CoteSlot carte = serie.cote_slot();
  for (Slot slot : SLOTS) EXPECT_FALSE(serie.repond(slot));
  // The end screen keeps the last map, takes no answer and no further advance.
  EXPECT_EQ(serie.cote_slot(), carte);
  // The series was perfect, so an advance that ended it a second time would ask for the success
  // sound again.
  EXPECT_FALSE(partie.avance());
  EXPECT_EQ(serie.exercice_n(), 11);
  EXPECT_EQ(serie.score(), 10);
}


TEST(SerieRegles, WithoutPicturesForASideNothingIsDrawnOrAsked) {
  for (const std::vector<std::string>& noms :
       {std::vector<std::string>{}, std::vector<std::string>{"main_gauche_paume.png"}}) {
    SCOPED_TRACE(noms.size());
    Partie partie(9, noms);
    // This source has the same seed and is left alone until the last check. If setting up the
    // series or refusing the answers had drawn anything, the two sources would then give different
    // numbers.
    Hasard temoin(9);
    Serie& serie = partie.serie;
    partie.nouvelle();
    EXPECT_EQ(serie.etat(), EtatSerie::aucune_image);
    EXPECT_EQ(serie.cote_slot(), CoteSlot{});
    EXPECT_FALSE(serie.cible());
    EXPECT_EQ(serie.texte_consigne().cle, "aucune_image");
    EXPECT_EQ(serie.texte_entete(), (TexteAffiche{"exercice_score", 1, 0}));
    for (Slot slot : SLOTS) EXPECT_FALSE(serie.repond(slot));
    EXPECT_EQ(serie.exercice_n(), 1);
    EXPECT_EQ(partie.hasard.entier(0, 1 << 30), temoin.entier(0, 1 << 30));
  }
}


TEST(SerieRegles, APerfectSeriesAsksForASecondSuccessSoundAtTheEnd) {
  for (int justes : {10, 9, 0}) {
    SCOPED_TRACE(justes);
    Partie partie(4);
    partie.nouvelle();
    std::optional<Son> son_de_fin;
    for (int n = 1; n <= 10; ++n) {
      // The first answers are the right ones: with justes at 9 only the tenth is wrong. The sound
      // is overwritten at each advance, so the one kept comes from the advance that ends the
      // series.
      partie.serie.repond(partie.slot(n <= justes));
      son_de_fin = partie.avance();
    }
    ASSERT_EQ(partie.serie.etat(), EtatSerie::fin);
    EXPECT_EQ(son_de_fin, justes == 10 ? std::optional(Son::succes) : std::nullopt);
  }
}


TEST(SerieRegles, NeverFourTargetsOfOneSideInARowAndEachSeriesStartsAfresh) {
  for (bool objets : {false, true}) {
    Partie partie(12);
    partie.reglages.objets = objets;
    std::set<Cote> premieres;
    for (int n_serie = 0; n_serie < 40; ++n_serie) {
      partie.nouvelle();
      // The run is counted afresh in each series, so the limit of three is not checked across two
      // series.
      std::optional<Cote> derniere;
      int suite = 0;
      premieres.insert(*partie.serie.cible());
      while (partie.serie.etat() != EtatSerie::fin) {
        // An empty derniere never equals a target, so the first exercise counts 1. Targets gauche,
        // gauche, gauche, droite count 1, 2, 3, 1.
        suite = partie.serie.cible() == derniere ? suite + 1 : 1;
        derniere = partie.serie.cible();
        ASSERT_LE(suite, 3) << objets;
        partie.joue(true);
      }
    }
    // Over 40 series both sides must come up as the first target, so the opening side is not
    // fixed.
    EXPECT_EQ(premieres, (std::set<Cote>{Cote::gauche, Cote::droite}));
  }
}


TEST(SerieRegles, LevelsDecideNaturesAndTiltsAndSettingsApplyAtTheNextExercise) {
  for (int niveau : {1, 2, 3, 4}) {
    SCOPED_TRACE(niveau);
    Partie partie(21);
    partie.reglages.niveau = niveau;
    partie.nouvelle();
    int inclinees = 0, differentes = 0, mains = 0;
    for (int i = 0; i < 30; ++i) {
      const PlanMains& plan = *partie.serie.plan_mains();
      for (const MainTiree* main : {&plan.left, &plan.right}) {
        EXPECT_LE(std::abs(main->angle), ANGLE_MAX);
        inclinees += main->angle != 0;
        ++mains;
      }
      differentes += plan.left.nature != plan.right.nature;
      // The end screen has no exercise to examine, so a new series starts as soon as one ends. The
      // 30 rounds thus span three series and give 60 hands for the proportion below.
      if (partie.joue(true).juste && partie.serie.etat() == EtatSerie::fin) partie.nouvelle();
    }
    const bool penche = niveau == 2 || niveau == 4;
    EXPECT_EQ(inclinees > 0, penche);
    if (penche) {
      EXPECT_NEAR(double(inclinees) / mains, PROBABILITE_INCLINAISON, 0.2);
    }
    EXPECT_EQ(differentes > 0, niveau >= 3);
  }
  // The mode is read at every set-up: the next exercise follows a change.
  Partie partie(2);
  partie.nouvelle();
  // The change comes after the first exercise was set up with hands. That exercise is answered as
  // it stands, and the advance inside joue reads the new mode for the second.
  partie.reglages.objets = true;
  partie.joue(true);
  EXPECT_TRUE(partie.serie.objets());
  EXPECT_EQ(partie.serie.exercice_n(), 2);
  EXPECT_EQ(partie.serie.texte_consigne().cle, cle_instruction(*partie.serie.cible(), true));
}


TEST(SerieRegles, PlacementOfHandsAndObjects) {
  struct Cas {
    bool objets;
    bool position_aleatoire;
    bool les_deux_placements;
  };
  // The third case asks for random placement with objects and still expects gauche on the left
  // throughout: the setting acts on hands alone.
  for (const Cas& cas : {Cas{false, false, false}, Cas{false, true, true}, Cas{true, true, false}}) {
    SCOPED_TRACE(cas.objets * 2 + cas.position_aleatoire);
    Partie partie(8);
    partie.reglages.objets = cas.objets;
    partie.reglages.position_aleatoire = cas.position_aleatoire;
    partie.nouvelle();
    std::set<std::optional<Cote>> a_gauche;
    std::set<int> hauteurs;
    for (int n = 1; n <= 10; ++n) {
      a_gauche.insert(partie.serie.cote_slot().left);
      EXPECT_NE(partie.serie.cote_slot().left, partie.serie.cote_slot().right);
      if (cas.objets)
        for (const ObjetTire* objet : {&partie.serie.plan_objets()->left,
                                       &partie.serie.plan_objets()->right}) {
          EXPECT_TRUE(objet->y >= 0 && objet->y <= Y_OBJET_MAX);
          hauteurs.insert(objet->y);
        }
      partie.joue(n % 2);
    }
    EXPECT_EQ(a_gauche.size(), cas.les_deux_placements ? 2u : 1u);
    if (!cas.les_deux_placements) {
      EXPECT_EQ(*a_gauche.begin(), Cote::gauche);
    }
    if (cas.objets) {
      EXPECT_GT(hauteurs.size(), 10u);
    }
  }
}


namespace {

bool memes_mains(const std::optional<PlanMains>& a, const std::optional<PlanMains>& b) {
  // Two absent plans count as equal, one absent plan does not, and past this line both can be
  // dereferenced.
  if (!a || !b) return !a && !b;
  const auto pareilles = [](const MainTiree& x, const MainTiree& y) {
    return x.nature == y.nature && x.image == y.image && x.angle == y.angle;
  };
  return a->cible == b->cible && a->cote_slot == b->cote_slot && pareilles(a->left, b->left) &&
         pareilles(a->right, b->right);
}

}  // namespace

// The window prepares the next pictures from what the rules foresee: at every
// level, through whole series with right and wrong answers, the foreseen
// hands are those the advance then shows, and foreseeing draws nothing from
// the game's source. Nothing is foreseen for the end screen or objects.
TEST(SerieRegles, ForeseesTheNextHandsWithoutDrawing) {
  for (int niveau = 1; niveau <= 4; ++niveau) {
    for (std::uint64_t graine : {1u, 7u, 42u}) {
      Partie p(graine);
      p.reglages.niveau = niveau;
      const auto prevue = p.serie.prevoit_nouvelle(p.reglages, p.images);
      ASSERT_TRUE(prevue);
      p.nouvelle();
      EXPECT_TRUE(memes_mains(prevue, p.serie.plan_mains()));
      for (int i = 1; i <= NB_EXERCICES; ++i) {
        // Exercises 3, 6 and 9 are answered wrong. The foresight is asked for between the answer
        // and the advance, the moment at which the window prepares its pictures.
        ASSERT_TRUE(p.serie.repond(p.slot(i % 3 != 0)));
        Hasard temoin = p.hasard;
        const auto suivante = p.serie.prevoit_avance(p.reglages, p.images);
        // Both draws are made on copies, one taken before the foresight and one after. Drawing
        // from p.hasard itself would move the game's source, and the advance would no longer show
        // the foreseen hands.
        EXPECT_EQ(temoin.reel(), Hasard(p.hasard).reel()) << "foreseeing drew on the source";
        p.avance();
        if (i == NB_EXERCICES) {
          EXPECT_FALSE(suivante);
          EXPECT_EQ(p.serie.etat(), EtatSerie::fin);
        } else {
          EXPECT_TRUE(memes_mains(suivante, p.serie.plan_mains()))
              << "level " << niveau << ", seed " << graine << ", exercise " << i + 1;
        }
      }
    }
  }
  Partie objets(3);
  objets.reglages.objets = true;
  EXPECT_FALSE(objets.serie.prevoit_nouvelle(objets.reglages, objets.images));
  // A single picture leaves at least one side without any, so there is no exercise to foresee.
  Partie sans_images(3, {"main_gauche.png"});
  EXPECT_FALSE(sans_images.serie.prevoit_nouvelle(sans_images.reglages, sans_images.images));
}
