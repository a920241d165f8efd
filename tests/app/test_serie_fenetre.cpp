// A series played in the real window: what it shows of the exercises, the
// answers, feedback, the pause after an answer, the end screen and replay, in
// both modes. The rules themselves are played without a display in
// test_serie_regles.cpp.
#include "app/debut.hpp"
#include "drawings/objets.hpp"
#include "tests/app/fixture_fenetre.hpp"

using namespace pimola;
using namespace pimola::essai;

using SerieFenetre = FixtureFenetre;

namespace {

const std::string ENTETE_1 = "Exercice 1/10 — Score : 0/10";

std::string score_fr(int n, int s) { return texte("fr", "exercice_score", {n, s}); }


int largeur_naturelle(GtkWidget* w) {
  int minimum = 0, naturelle = 0;
  gtk_widget_measure(w, GTK_ORIENTATION_HORIZONTAL, -1, &minimum, &naturelle, nullptr, nullptr);
  return naturelle;
}

}  // namespace

TEST_F(SerieFenetre, FullSeriesToTheEndScreenAndReplayInBothModes) {
  for (const char* mode : {"mains", "objets"}) {
    SCOPED_TRACE(mode);
    config["mode"] = mode;
    ouvre();
    const int largeur = largeur_naturelle(GTK_WIDGET(fenetre));
    int score = 0;
    for (int n = 1; n <= 10; ++n) {
      ASSERT_EQ(entete(), score_fr(n, score));
      const bool juste = n != 4 && n != 7 && n != 8;
      ASSERT_TRUE(repond(fenetre, juste));
      score += juste;
      // The new score shows at once, under the same exercise number.
      EXPECT_EQ(entete(), score_fr(n, score));
      EXPECT_EQ(consigne(), juste ? "Bravo !" : "Erreur !");
      EXPECT_TRUE(a_classe(GTK_WIDGET(fenetre->_label_consigne),
                           juste ? "consigne-bravo" : "consigne-erreur"));
      EXPECT_FALSE(a_classe(GTK_WIDGET(fenetre->_label_consigne),
                            juste ? "consigne-erreur" : "consigne-bravo"));
      avance_maintenant(fenetre);
    }
    EXPECT_EQ(entete(), "Série terminée !");
    EXPECT_EQ(consigne(), "Score final : 7 / 10");
    EXPECT_EQ(etat().serie.exercice_n(), 11);
    EXPECT_TRUE(visible(GTK_WIDGET(fenetre->_bouton_rejouer)));
    EXPECT_FALSE(a_classe(GTK_WIDGET(fenetre->_label_consigne), "consigne-bravo"));
    EXPECT_FALSE(a_classe(GTK_WIDGET(fenetre->_label_consigne), "consigne-erreur"));
    // Every picture is the grey square, each at its own button's size, so the
    // window keeps its width.
    GdkPaintable* gris = GDK_PAINTABLE(etat().placeholder.get());
    for (GtkPicture* image : {fenetre->_picture_left, fenetre->_picture_right})
      EXPECT_EQ(gtk_picture_get_paintable(image), gris);
    for (GtkPicture* image : {fenetre->_picture_left_obj, fenetre->_picture_right_obj}) {
      GdkPaintable* p = gtk_picture_get_paintable(image);
      ASSERT_TRUE(GDK_IS_TEXTURE(p));
      EXPECT_EQ(gdk_texture_get_width(GDK_TEXTURE(p)), 200);
      std::vector<guchar> pixels(200 * 200 * 4);
      gdk_texture_download(GDK_TEXTURE(p), pixels.data(), 200 * 4);  // B, G, R, A
      EXPECT_EQ(std::vector<int>(pixels.begin(), pixels.begin() + 4),
                (std::vector<int>{221, 221, 221, 255}));
    }
    EXPECT_EQ(largeur_naturelle(GTK_WIDGET(fenetre)), largeur);
    for (GtkButton* b : {fenetre->button_left, fenetre->button_right, fenetre->button_left_obj,
                         fenetre->button_right_obj}) {
      EXPECT_FALSE(actif(b));
      EXPECT_FALSE(active(b));
    }
    EXPECT_STREQ(gtk_stack_get_visible_child_name(fenetre->_mode_stack), mode);

    ASSERT_TRUE(atteignable(fenetre->_bouton_rejouer));
    ASSERT_TRUE(active(fenetre->_bouton_rejouer));
    ASSERT_TRUE(attend_images(fenetre));
    EXPECT_EQ(entete(), ENTETE_1);
    EXPECT_EQ(etat().serie.score(), 0);
    EXPECT_FALSE(visible(GTK_WIDGET(fenetre->_bouton_rejouer)));
    EXPECT_TRUE(actif(bouton(fenetre, Slot::left)) && actif(bouton(fenetre, Slot::right)));
    ferme_fenetre(fenetre);
    fenetre = nullptr;
  }
}

TEST_F(SerieFenetre, ClicksAreIgnoredWhileTheButtonsAreDisabled) {
  ouvre();
  ASSERT_TRUE(repond(fenetre, false));
  const std::string avant = entete();
  for (Slot slot : SLOTS) {
    EXPECT_FALSE(actif(bouton(fenetre, slot)));
    EXPECT_FALSE(active(bouton(fenetre, slot))) << (slot == Slot::left ? "left" : "right");
  }
  EXPECT_EQ(entete(), avant);
  EXPECT_EQ(consigne(), "Erreur !");
  EXPECT_EQ(etat().serie.exercice_n(), 1);
  EXPECT_EQ(etat().serie.score(), 0);
}

// The one test that lets the real 1200 ms pass.
TEST_F(SerieFenetre, TheNextExerciseComesOnItsOwnAfterTheAnswer) {
  ouvre();
  // The first two pictures were prepared while the window was built.
  EXPECT_EQ(etat().prechargement.servies(), 2u);
  ASSERT_TRUE(repond(fenetre, true));
  EXPECT_EQ(etat().serie.exercice_n(), 1);
  EXPECT_NE(etat().source_enchainement, 0u);
  // The next two pictures are being prepared during the pause.
  EXPECT_EQ(etat().prechargement.en_attente(), 2u);
  const std::size_t servies = etat().prechargement.servies();
  const gint64 debut = g_get_monotonic_time();
  ASSERT_TRUE(itere_jusqu_a([&] { return etat().serie.exercice_n() == 2; }, 10000));
  EXPECT_GE(g_get_monotonic_time() - debut, 1000 * 1000);
  EXPECT_EQ(etat().source_enchainement, 0u);
  // They were foreseen right: both shown as prepared.
  EXPECT_EQ(etat().prechargement.en_attente(), 0u);
  EXPECT_EQ(etat().prechargement.servies(), servies + 2);
  EXPECT_EQ(entete(), score_fr(2, 1));
  EXPECT_TRUE(actif(bouton(fenetre, Slot::left)));
  EXPECT_FALSE(a_classe(GTK_WIDGET(fenetre->_label_consigne), "consigne-bravo"));
}

// The game reads its settings and folder and prepares the first pictures as
// it starts, before its window exists: the window shows that very exercise,
// from the settings and pictures read then, and takes the prepared pictures.
TEST_F(SerieFenetre, TheFirstWindowTakesWhatTheStartPrepared) {
  config["niveau"] = 4;
  sauvegarde_config(depuis_json(config, chemins), chemins);
  std::shared_ptr<Debut> debut = commence_debut(chemins, echelle_probable());
  EXPECT_EQ(debut->prechargement.en_attente(), 2u);
  const Hasard avant = debut->hasard;
  // Read at start: a later change of the file is not seen by this window.
  config["niveau"] = 1;
  sauvegarde_config(depuis_json(config, chemins), chemins);
  OptionsFenetre o = options();
  o.graine.reset();
  o.debut = debut;
  fenetre = ouvre_fenetre(std::move(o));
  EXPECT_EQ(niveau(etat().config), 4);
  EXPECT_EQ(etat().prechargement.servies(), 2u);
  // The series drew on the start's source, as the foresight did.
  Hasard temoin = avant;
  Serie attendue(temoin, noms_du_registre(FORME_DRAWERS), noms_du_registre(IMAGE_DRAWERS));
  attendue.nouvelle(reglages_serie(etat().config), etat().images);
  EXPECT_EQ(attendue.plan_mains()->left.image, etat().serie.plan_mains()->left.image);
  EXPECT_EQ(attendue.plan_mains()->right.angle, etat().serie.plan_mains()->right.angle);
}

// Natures and tilts by level are the rules' (test_serie_regles.cpp); at every
// level each exercise shows two pictures, never the grey square.
TEST_F(SerieFenetre, EveryLevelShowsTwoHandPictures) {
  for (int niveau = 1; niveau <= NIVEAU_MAX; ++niveau) {
    SCOPED_TRACE(niveau);
    config["niveau"] = niveau;
    ouvre();
    GdkPaintable* gris = GDK_PAINTABLE(etat().placeholder.get());
    for (int n = 1; n <= 10; ++n) {
      for (GtkPicture* image : {fenetre->_picture_left, fenetre->_picture_right})
        EXPECT_NE(gtk_picture_get_paintable(image), gris);
      repond_vite(fenetre, true);
      avance_maintenant(fenetre);
    }
    ferme_fenetre(fenetre);
    fenetre = nullptr;
  }
}

TEST_F(SerieFenetre, ObjectsStandAtBothEdgesAtDrawnHeights) {
  config["mode"] = "objets";
  ouvre();
  std::set<int> hauteurs;
  for (int serie = 0; serie < 3; ++serie) {
    for (int n = 1; n <= 10; ++n) {
      const PlanObjets& plan = *etat().serie.plan_objets();
      for (auto [b, objet, x] : {std::tuple{fenetre->button_left_obj, plan.left, 0.0},
                                 std::tuple{fenetre->button_right_obj, plan.right, 500.0}}) {
        const auto [px, py] = position_objet(fenetre, b);
        EXPECT_EQ(px, x);
        EXPECT_EQ(py, objet.y);
        EXPECT_TRUE(py >= 0 && py <= 280);
        hauteurs.insert(objet.y);
      }
      EXPECT_NE(gtk_picture_get_paintable(fenetre->_picture_left_obj), nullptr);
      repond_vite(fenetre, true);
      avance_maintenant(fenetre);
    }
    fenetre->_nouvelle_serie();
  }
  EXPECT_GT(hauteurs.size(), 20u);
}

TEST_F(SerieFenetre, WithoutPicturesForASideNothingMovesOn) {
  for (const char* garde : {"", "main_gauche_paume.png"}) {
    SCOPED_TRACE(garde);
    for (const auto& f : std::filesystem::directory_iterator(images_dir))
      if (f.path().filename() != garde) std::filesystem::remove(f.path());
    ouvre();
    EXPECT_EQ(consigne(), texte("fr", "aucune_image"));
    EXPECT_EQ(entete(), ENTETE_1);
    EXPECT_EQ(etat().serie.cote_slot(), CoteSlot{});
    GdkPaintable* gris = GDK_PAINTABLE(etat().placeholder.get());
    for (auto [b, image] : {std::pair{fenetre->button_left, fenetre->_picture_left},
                            std::pair{fenetre->button_right, fenetre->_picture_right}}) {
      EXPECT_EQ(gtk_picture_get_paintable(image), gris);
      EXPECT_FALSE(actif(b));
      EXPECT_FALSE(active(b));
    }
    // A click that reaches the engine anyway finds no side in its slot.
    fenetre->_clique(Slot::left);
    EXPECT_EQ(etat().source_enchainement, 0u);
    EXPECT_EQ(etat().serie.exercice_n(), 1);
    EXPECT_EQ(consigne(), texte("fr", "aucune_image"));
    ferme_fenetre(fenetre);
    fenetre = nullptr;
  }
}

// A new series started in the pause after an answer is not moved on by that
// answer's advance: its first exercise stays until it is answered.
TEST_F(SerieFenetre, ANewSeriesCancelsThePendingAdvance) {
  ouvre();
  repond(fenetre, true);
  avance_maintenant(fenetre);
  ASSERT_TRUE(repond(fenetre, true));
  const guint avance = etat().source_enchainement;
  ASSERT_NE(avance, 0u);
  ASSERT_TRUE(active_action(fenetre, "replay"));
  EXPECT_EQ(etat().source_enchainement, 0u);
  // The advance's timer is gone from the main loop: it can never run.
  EXPECT_EQ(g_main_context_find_source_by_id(nullptr, avance), nullptr);
  ASSERT_TRUE(attend_images(fenetre));
  const auto cible = etat().serie.cible();
  const auto images = std::pair{gtk_picture_get_paintable(fenetre->_picture_left),
                                gtk_picture_get_paintable(fenetre->_picture_right)};
  itere_en_attente();
  EXPECT_EQ(etat().serie.exercice_n(), 1);
  EXPECT_EQ(etat().serie.cible(), cible);
  EXPECT_EQ(gtk_picture_get_paintable(fenetre->_picture_left), images.first);
  EXPECT_EQ(gtk_picture_get_paintable(fenetre->_picture_right), images.second);
  EXPECT_TRUE(actif(fenetre->button_left));
}

TEST_F(SerieFenetre, APerfectSeriesEndsWithASecondSuccessSound) {
  struct Cas {
    int justes;
    std::size_t oui;
    std::size_t non;
  };
  for (const Cas& cas : {Cas{10, 11, 0}, Cas{9, 9, 1}}) {
    SCOPED_TRACE(cas.justes);
    std::filesystem::remove(journal);
    ouvre();
    joue_serie(fenetre, cas.justes);
    ASSERT_EQ(etat().serie.exercice_n(), 11);
    const std::size_t attendus = cas.oui + cas.non;
    itere_jusqu_a([&] { return lignes(journal).size() >= attendus; });
    // A sound started last would show by now: one more run of the script
    // through the same shell comes after it.
    g_spawn_command_line_sync((script.string() + " fin").c_str(), nullptr, nullptr, nullptr,
                              nullptr);
    auto journal_lu = lignes(journal);
    ASSERT_FALSE(journal_lu.empty());
    EXPECT_EQ(journal_lu.back(), "fin");
    journal_lu.pop_back();
    const auto oui = std::count(journal_lu.begin(), journal_lu.end(),
                                (chemins.son_oui_dir / "oui.ogg").string());
    const auto non = std::count(journal_lu.begin(), journal_lu.end(),
                                (chemins.son_non_dir / "non.ogg").string());
    EXPECT_EQ(static_cast<std::size_t>(oui), cas.oui);
    EXPECT_EQ(static_cast<std::size_t>(non), cas.non);
    EXPECT_EQ(journal_lu.size(), attendus);
    ferme_fenetre(fenetre);
    fenetre = nullptr;
  }
}
