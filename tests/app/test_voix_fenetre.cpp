// Spoken instructions in the real window: which recording each exercise asks
// the sound script for, in which language, the repeat on a click of the
// instruction line, the new language after a change, the silences, one
// instruction at a time, and the Voice switch where no voice speaks.
#include "tests/app/fixture_fenetre.hpp"
#include "tests/app/outils_menu.hpp"
#include "tests/sound/outils_son.hpp"
#include "voice/voix.hpp"

using namespace pimola;
using namespace pimola::essai;
namespace fs = std::filesystem;

namespace {

// Shipped voices for French, English and German in a folder of the test's
// own; the teacher's folder is under the throw-away home.
class VoixFenetre : public FixtureFenetre {
protected:
  void SetUp() override {
    FixtureFenetre::SetUp();
    for (const char* code : {"fr", "en", "de"})
      for (std::string_view cle : CLES_VOIX)
        ecrit_fichier(livrees / code / (std::string(cle) + ".wav"), "RIFF\0\0\0\0WAVE");
    // The program's voice reads the test's clock: a click is a repeat of the
    // last start only when the test says so.
    voix_consignes().parole().change_horloge([this] { return maintenant; });
  }

  void TearDown() override {
    FixtureFenetre::TearDown();
    fenetre = nullptr;
    voix_consignes().tait();
    voix_consignes().parole().change_horloge(g_get_monotonic_time);
  }

  OptionsFenetre options() {
    OptionsFenetre o = FixtureFenetre::options();
    o.cherche_voix = [this] { return std::optional(livrees); };
    return o;
  }

  PimolaWindow* ouvre() {
    sauvegarde_config(depuis_json(config, chemins), chemins);
    fenetre = ouvre_fenetre(options());
    return fenetre;
  }

  // The recordings handed to the sound script so far, once the window has
  // said what it had pending (it waits for the frame that shows the exercise,
  // then to be idle) and every script has ended: the journal also holds the
  // feedback sounds, which are left out.
  std::vector<std::string> dites() {
    EXPECT_TRUE(itere_jusqu_a(
        [&] { return !fenetre->etat->voix.en_attente(); }));
    itere_en_attente();
    EXPECT_TRUE(pimola::test::attend_fin_des_enfants());
    std::vector<std::string> voix;
    for (const std::string& ligne : lignes(journal))
      if (ligne.find("/voix/") != std::string::npos) voix.push_back(ligne);
    return voix;
  }

  std::string livree(const std::string& code) const {
    return livrees / code / (cle_instruction(*fenetre->etat->serie.cible(), objets()) + ".wav");
  }
  bool objets() const { return fenetre->etat->serie.objets(); }

  // A click on the instruction line a second after the last one.
  void clique_consigne() {
    maintenant += G_USEC_PER_SEC;
    clique_vite();
  }

  // What a click on the instruction line delivers: its click gesture's release.
  void clique_vite() {
    g_autoptr(GListModel) controleurs =
        gtk_widget_observe_controllers(GTK_WIDGET(fenetre->_label_consigne));
    int trouves = 0;
    for (guint i = 0; i < g_list_model_get_n_items(controleurs); ++i) {
      g_autoptr(GObject) c = G_OBJECT(g_list_model_get_item(controleurs, i));
      if (!GTK_IS_GESTURE_CLICK(c)) continue;
      g_signal_emit_by_name(c, "released", 1, 10.0, 10.0);
      ++trouves;
    }
    EXPECT_EQ(trouves, 1) << "the instruction line listens to clicks once";
  }

  gint64 maintenant = 0;
  fs::path livrees = home / "programme" / "voix";
  fs::path enseignant() const { return chemins.config_dir / "voix"; }
};


TEST_F(VoixFenetre, EveryExerciseSaysItsInstructionAndTheEndScreenSaysNothing) {
  for (const char* mode : {"mains", "objets"}) {
    SCOPED_TRACE(mode);
    std::error_code ignore;
    fs::remove(journal, ignore);
    config["mode"] = mode;
    ouvre();
    for (int n = 1; n <= NB_EXERCICES; ++n) {
      const auto voix = dites();
      ASSERT_EQ(voix.size(), static_cast<std::size_t>(n)) << "exercise " << n;
      EXPECT_EQ(voix.back(), livree("fr"));
      repond_vite(fenetre, n % 3 != 0);
      EXPECT_EQ(dites().size(), static_cast<std::size_t>(n)) << "the feedback is not said";
      avance_maintenant(fenetre);
    }
    ASSERT_EQ(etat().serie.etat(), EtatSerie::fin);
    clique_consigne();
    EXPECT_EQ(dites().size(), static_cast<std::size_t>(NB_EXERCICES));
    ferme_fenetre(fenetre);
    fenetre = nullptr;
  }
}


// Each step waits for the script to have written: a voice stopped by the
// next one before it wrote would not show in the journal.
TEST_F(VoixFenetre, AClickOnTheInstructionLineSaysItAgainOnlyWhileItShows) {
  ouvre();
  ASSERT_EQ(dites().size(), 1u);
  clique_consigne();
  ASSERT_EQ(dites().size(), 2u);
  clique_consigne();
  EXPECT_EQ(dites(), std::vector<std::string>(3, livree("fr")));
  // Clicks just after a start are a double click: the voice goes on.
  clique_vite();
  maintenant += REPETITION_IGNOREE_US - 1;
  clique_vite();
  EXPECT_EQ(dites().size(), 3u);
  repond_vite(fenetre, true);  // "Bravo !" on show
  clique_consigne();
  EXPECT_EQ(dites().size(), 3u);
  avance_maintenant(fenetre);
  clique_consigne();
  EXPECT_EQ(dites(), (std::vector<std::string>{livree("fr"), livree("fr"), livree("fr"),
                                               livree("fr"), livree("fr")}));
}


TEST_F(VoixFenetre, AChangeOfLanguageSaysTheInstructionAgainInTheNewLanguage) {
  config["mode"] = "objets";
  ouvre();
  ASSERT_EQ(dites().size(), 1u);
  gtk_drop_down_set_selected(controles_menu(fenetre).langue, 1);  // English
  EXPECT_EQ(dites(), (std::vector<std::string>{livree("fr"), livree("en")}));
  clique_consigne();
  EXPECT_EQ(dites().back(), livree("en"));
  // Occitan has no shipped voice and no recording here: silence.
  choisit_langue(fenetre, "oc");
  clique_consigne();
  EXPECT_EQ(dites().size(), 3u);
  // While feedback shows, the new language is not a reason to speak.
  choisit_langue(fenetre, "de");
  EXPECT_EQ(dites().back(), livree("de"));
  repond_vite(fenetre, false);
  choisit_langue(fenetre, "fr");
  EXPECT_EQ(dites().size(), 4u);
  avance_maintenant(fenetre);
  EXPECT_EQ(dites().back(), livree("fr"));
  joue_serie(fenetre, 5);
  const auto avant = dites().size();
  choisit_langue(fenetre, "en");  // on the end screen
  EXPECT_EQ(dites().size(), avant);
}


TEST_F(VoixFenetre, SwitchedOffTheGameIsSilentAndTheSwitchIsWritten) {
  config["voix"] = false;
  ouvre();
  EXPECT_FALSE(gtk_switch_get_active(controles_menu(fenetre).voix));
  clique_consigne();
  choisit_langue(fenetre, "en");
  repond_vite(fenetre, true);
  avance_maintenant(fenetre);
  EXPECT_TRUE(dites().empty());
  EXPECT_FALSE(lignes(journal).empty()) << "the feedback sounds still play";

  gtk_switch_set_active(controles_menu(fenetre).voix, TRUE);
  EXPECT_EQ(config_ecrite().value("voix", false), true);
  clique_consigne();
  EXPECT_EQ(dites(), std::vector<std::string>{livree("en")});
  gtk_switch_set_active(controles_menu(fenetre).voix, FALSE);
  EXPECT_EQ(config_ecrite().value("voix", true), false);
  fenetre->_nouvelle_serie();
  clique_consigne();
  EXPECT_EQ(dites().size(), 1u);
}


TEST_F(VoixFenetre, TheNoPicturesStateSaysNothing) {
  fs::create_directories(home / "vide");
  config["images_dir"] = (home / "vide").string();
  ouvre();
  ASSERT_EQ(etat().serie.affichage_consigne(), AffichageConsigne::aucune_image);
  clique_consigne();
  choisit_langue(fenetre, "en");
  EXPECT_TRUE(dites().empty());
  // Reached from a series under way, with a target still remembered.
  fenetre->_on_dossier_choisi(images_dir);
  ASSERT_TRUE(attend_images(fenetre));
  ASSERT_EQ(dites().size(), 1u);
  fenetre->_on_dossier_choisi(home / "vide");
  ASSERT_EQ(etat().serie.affichage_consigne(), AffichageConsigne::aucune_image);
  ASSERT_TRUE(etat().serie.cible());
  clique_consigne();
  choisit_langue(fenetre, "de");
  EXPECT_EQ(dites().size(), 1u);
}


TEST_F(VoixFenetre, TheTeachersRecordingsComeBeforeTheShippedVoices) {
  ecrit_fichier(enseignant() / "fr" / "consigne_gauche.ogg", "OggS teacher");
  ecrit_fichier(enseignant() / "fr" / "consigne_droite.wav", "RIFF teacher");
  // Half a pair: the other side is empty, so both pictures' sides are shipped.
  ecrit_fichier(enseignant() / "fr" / "consigne_gauche_image.OGG", "OggS teacher");
  ecrit_fichier(enseignant() / "fr" / "consigne_droite_image.wav", "");
  for (const char* mode : {"mains", "objets"}) {
    SCOPED_TRACE(mode);
    config["mode"] = mode;
    ouvre();
    std::set<std::string> entendues;
    for (int n = 1; n <= NB_EXERCICES; ++n) {
      const std::string cle = cle_instruction(*etat().serie.cible(), objets());
      const fs::path attendue =
          cle == "consigne_gauche"   ? enseignant() / "fr" / "consigne_gauche.ogg"
          : cle == "consigne_droite" ? enseignant() / "fr" / "consigne_droite.wav"
                                     : livrees / "fr" / (cle + ".wav");
      ASSERT_EQ(dites().back(), attendue.string()) << cle;
      entendues.insert(cle);
      repond_vite(fenetre, true);
      avance_maintenant(fenetre);
    }
    EXPECT_EQ(entendues.size(), 2u) << "ten exercises ask for both sides";
    ferme_fenetre(fenetre);
    fenetre = nullptr;
  }
}


// The room's voices, from the system configuration folders, come after the
// teacher's own and before the shipped ones; an unknown language code shows
// French texts and says French.
TEST_F(VoixFenetre, TheRoomsVoicesAndAnUnknownCode) {
  chemins.dossiers_systeme = {home / "etc" / "xdg"};
  const fs::path salle = home / "etc" / "xdg" / "kavrel" / "voix" / "fr";
  for (const char* cle : {"consigne_gauche", "consigne_droite"})
    ecrit_fichier(salle / (std::string(cle) + ".ogg"), "OggS room");
  config["language"] = "pt";
  ouvre();
  ASSERT_EQ(consigne(), texte("fr", cle_instruction(*etat().serie.cible(), false)));
  const std::string cle = cle_instruction(*etat().serie.cible(), false);
  EXPECT_EQ(dites(), std::vector<std::string>{(salle / (cle + ".ogg")).string()});
  for (const char* c : {"consigne_gauche", "consigne_droite"})
    ecrit_fichier(enseignant() / "fr" / (std::string(c) + ".wav"), "RIFF teacher");
  clique_consigne();
  EXPECT_EQ(dites().back(), (enseignant() / "fr" / (cle + ".wav")).string());
}


// With a script that plays until it is stopped or let go: each new
// instruction, a change of language and the window's end stop the
// instruction still said; feedback sounds neither stop it nor are stopped.
TEST_F(VoixFenetre, OneInstructionIsSaidAtATime) {
  ecrit_script(script, "cd \"$(dirname \"$0\")\"; exec 2>/dev/null\n"
                       "trap 'echo \"arret $1\" >> sons.txt; exit 0' TERM\n"
                       "echo \"$1\" >> sons.txt\n"
                       "n=0; while [ ! -e go ] && [ $n -lt 1200 ]; do sleep 0.05; n=$((n + 1)); done\n");
  // The journal as it should now read, in any order: each step adds lines.
  std::multiset<std::string> attendu;
  auto a_lu = [&](const std::vector<std::string>& nouvelles) {
    attendu.insert(nouvelles.begin(), nouvelles.end());
    return pimola::test::attend_que([&] {
      const auto lu = lignes(journal);
      return std::multiset<std::string>(lu.begin(), lu.end()) == attendu;
    });
  };
  ouvre();
  const std::string premiere = livree("fr");
  ASSERT_TRUE(a_lu({premiere}));
  repond_vite(fenetre, true);
  ASSERT_TRUE(a_lu({(chemins.son_oui_dir / "oui.ogg").string()}));
  EXPECT_TRUE(voix_consignes().parole().parle()) << "the feedback sound let the voice go on";
  avance_maintenant(fenetre);
  const std::string deuxieme = livree("fr");
  ASSERT_TRUE(a_lu({"arret " + premiere, deuxieme}));
  fenetre->_choisir_langue("en");
  const std::string anglais = livree("en");
  ASSERT_TRUE(a_lu({"arret " + deuxieme, anglais}));
  repond_vite(fenetre, false);
  ASSERT_TRUE(a_lu({(chemins.son_non_dir / "non.ogg").string()}));
  fenetre->_choisir_langue("de");  // feedback on show: stopped, nothing said
  ASSERT_TRUE(a_lu({"arret " + anglais}));
  avance_maintenant(fenetre);
  const std::string allemand = livree("de");
  ASSERT_TRUE(a_lu({allemand}));
  ferme_fenetre(fenetre);
  fenetre = nullptr;
  ASSERT_TRUE(a_lu({"arret " + allemand}));
  ecrit_fichier(home / "go", "");
  EXPECT_TRUE(pimola::test::attend_fin_des_enfants());
  const auto lu = lignes(journal);
  EXPECT_EQ(std::multiset<std::string>(lu.begin(), lu.end()), attendu)
      << "the feedback sounds played to their end, unstopped";
}


// Where nothing speaks the language of the texts, the Voice switch cannot be
// used and says why in that language; the setting itself is kept.
TEST_F(VoixFenetre, TheVoiceSwitchWhereNoVoiceSpeaks) {
  struct Cas {
    const char* code;
    bool disponible;
  };
  ouvre();
  GtkWidget* interrupteur = GTK_WIDGET(controles_menu(fenetre).voix);
  auto verifie = [&](const Cas& c) {
    SCOPED_TRACE(c.code);
    fenetre->_choisir_langue(c.code);
    EXPECT_EQ(gtk_widget_get_sensitive(interrupteur), c.disponible);
    const char* bulle = gtk_widget_get_tooltip_text(interrupteur);
    EXPECT_EQ(bulle ? std::string(bulle) : "", c.disponible ? "" : texte(c.code, "voix_indisponible"));
    EXPECT_TRUE(gtk_switch_get_active(GTK_SWITCH(interrupteur)));
  };
  for (const Cas& c : std::vector<Cas>{{"oc", false}, {"fr", true}, {"co", false}, {"en", true},
                                       {"pt", true}, {"es", false}})
    verifie(c);
  // A teacher's pair in Corsican gives the pupils a voice.
  for (const char* cle : {"consigne_gauche_image", "consigne_droite_image"})
    ecrit_fichier(enseignant() / "co" / (std::string(cle) + ".ogg"), "OggS teacher");
  verifie({"co", true});
  EXPECT_FALSE(config_ecrite().contains("voix")) << "the setting is not written";
}

}  // namespace
