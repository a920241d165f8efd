// The settings menu: built from the record without side effects, keyboard
// focus on opening, and each handler's write and effect.
#include <fstream>
#include <functional>
#include <optional>

#include "tests/app/fixture_fenetre.hpp"
#include "tests/app/outils_menu.hpp"

using namespace pimola;
using namespace pimola::essai;

using Menu = FixtureFenetre;

namespace {

std::vector<std::string> entrees(GtkDropDown* liste) {
  std::vector<std::string> textes;
  GListModel* modele = gtk_drop_down_get_model(liste);
  for (guint i = 0; i < g_list_model_get_n_items(modele); ++i) {
    g_autoptr(GtkStringObject) entree = GTK_STRING_OBJECT(g_list_model_get_item(modele, i));
    textes.emplace_back(gtk_string_object_get_string(entree));
  }
  return textes;
}


bool petit_et_pale(GtkWidget* w) {
  return gtk_widget_has_css_class(w, "dim-label") && gtk_widget_has_css_class(w, "caption");
}


std::string lis(const std::filesystem::path& fichier) {
  std::ifstream flux(fichier);
  return std::string(std::istreambuf_iterator<char>(flux), {});
}

}  // namespace

// The game's first frame does not wait for the menu's content: it comes once
// that frame is painted, or at once when the menu is opened before.
TEST_F(Menu, IsFilledAfterTheFirstFrameOrWhenOpenedBefore) {
  sauvegarde_config(depuis_json(config, chemins), chemins);
  for (const bool ouvert_avant : {false, true}) {
    SCOPED_TRACE(ouvert_avant);
    fenetre = pimola_window_new_avec(application(), options());
    EXPECT_EQ(gtk_popover_get_child(fenetre->_popover), nullptr);
    gtk_window_present(GTK_WINDOW(fenetre));
    struct Premiere {
      PimolaWindow* fenetre;
      std::optional<bool> menu;  // whether the menu was there at the first frame
    } premiere{fenetre, std::nullopt};
    const auto apres_peinture = +[](GdkFrameClock*, Premiere* p) {
      if (!p->menu) p->menu = gtk_popover_get_child(p->fenetre->_popover) != nullptr;
    };
    g_signal_connect(gtk_widget_get_frame_clock(GTK_WIDGET(fenetre)), "after-paint",
                     G_CALLBACK(apres_peinture), &premiere);
    if (ouvert_avant) {
      gtk_popover_set_autohide(fenetre->_popover, FALSE);
      gtk_menu_button_popup(fenetre->_menu_toggle);
      EXPECT_NE(gtk_popover_get_child(fenetre->_popover), nullptr);
    }
    ASSERT_TRUE(itere_jusqu_a([&] { return premiere.menu.has_value(); }));
    EXPECT_EQ(*premiere.menu, ouvert_avant);
    EXPECT_TRUE(itere_jusqu_a([&] { return gtk_popover_get_child(fenetre->_popover) != nullptr; }));
    g_signal_handlers_disconnect_by_data(gtk_widget_get_frame_clock(GTK_WIDGET(fenetre)), &premiere);
    ferme_fenetre(std::exchange(fenetre, nullptr));
  }
}


// The settings file is written by hand, in a layout the game never writes, so
// that any write shows.
TEST_F(Menu, BuiltFromTheRecordWithoutWritingOrStartingAnything) {
  config = {{"images_dir", images_dir.string()}, {"language", "it"},
            {"position_aleatoire", false}, {"niveau", 3}, {"mode", "objets"}};
  const std::string ecrit = config.dump();
  std::ofstream(chemins.config_file) << ecrit;
  fenetre = ouvre_fenetre(options());
  const ControlesMenu m = controles_menu(fenetre);
  ASSERT_EQ(m.elements.size(), 20u);
  ASSERT_TRUE(m.langue);
  EXPECT_EQ(gtk_box_get_spacing(GTK_BOX(m.boite)), 8);
  EXPECT_EQ(gtk_widget_get_margin_top(m.boite), 10);
  EXPECT_EQ(gtk_widget_get_margin_start(m.boite), 10);
  int largeur = 0, hauteur = 0;
  gtk_widget_get_size_request(m.boite, &largeur, &hauteur);
  EXPECT_EQ(largeur, 260);
  EXPECT_EQ(hauteur, -1);
  for (int i : {2, 4, 8, 12, 15}) EXPECT_TRUE(GTK_IS_SEPARATOR(m.elements[i])) << i;

  auto it = [](const char* cle) { return texte("it", cle); };
  EXPECT_EQ(gtk_label_get_text(m.label_mode), it("menu_mode"));
  EXPECT_TRUE(gtk_widget_get_hexpand(GTK_WIDGET(m.label_mode)));
  EXPECT_EQ(gtk_label_get_text(m.astuce), it("astuce_echap"));
  EXPECT_TRUE(petit_et_pale(GTK_WIDGET(m.astuce)));
  EXPECT_EQ(entrees(m.mode), (std::vector{it("mode_mains"), it("mode_objets")}));
  EXPECT_EQ(gtk_drop_down_get_selected(m.mode), 1u);
  EXPECT_EQ(gtk_button_get_label(m.dossier), it("menu_dossier_images"));
  EXPECT_EQ(gtk_label_get_text(m.label_niveau), it("menu_niveau"));
  EXPECT_EQ(gtk_label_get_xalign(m.label_niveau), 0.0f);
  EXPECT_EQ(entrees(m.niveau), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(entree_choisie(m.niveau), "3");
  EXPECT_EQ(m.niveau_desc, fenetre->_menu->niveau_desc);
  EXPECT_EQ(gtk_label_get_text(m.niveau_desc), it("niveau_desc_3"));
  EXPECT_TRUE(gtk_label_get_wrap(m.niveau_desc));
  EXPECT_TRUE(petit_et_pale(GTK_WIDGET(m.niveau_desc)));
  EXPECT_EQ(gtk_label_get_text(m.label_position), it("menu_position_aleatoire"));
  EXPECT_FALSE(gtk_switch_get_active(m.position));
  EXPECT_EQ(gtk_widget_get_valign(GTK_WIDGET(m.position)), GTK_ALIGN_CENTER);
  // The voice switch, right after random position, is on for a record without "voix".
  EXPECT_EQ(gtk_label_get_text(m.label_voix), it("menu_voix"));
  EXPECT_TRUE(gtk_widget_get_hexpand(GTK_WIDGET(m.label_voix)));
  EXPECT_EQ(gtk_label_get_xalign(m.label_voix), 0.0f);
  EXPECT_TRUE(gtk_switch_get_active(m.voix));
  EXPECT_EQ(gtk_widget_get_valign(GTK_WIDGET(m.voix)), GTK_ALIGN_CENTER);
  // Below it, the button that opens the recording window.
  EXPECT_EQ(gtk_button_get_label(m.enregistrer_voix), it("menu_enregistrer_voix"));
  EXPECT_STREQ(gtk_actionable_get_action_name(GTK_ACTIONABLE(m.enregistrer_voix)), "win.record-voice");
  EXPECT_EQ(gtk_label_get_text(m.label_langue), it("menu_langue"));
  std::vector<std::string> noms;
  for (const auto& [code, nom] : LANGUE_NOMS) noms.emplace_back(nom);
  EXPECT_EQ(entrees(m.langue), noms);
  EXPECT_EQ(entree_choisie(m.langue), "Italiano");
  // Who plays, just above the results: nobody, in a record without pupils.
  EXPECT_EQ(gtk_label_get_text(m.label_eleve), it("menu_eleve"));
  EXPECT_EQ(gtk_label_get_xalign(m.label_eleve), 0.0f);
  EXPECT_EQ(entrees(m.eleve), std::vector<std::string>{"\u2014"});
  EXPECT_EQ(gtk_drop_down_get_selected(m.eleve), 0u);
  EXPECT_TRUE(gtk_widget_get_hexpand(GTK_WIDGET(m.eleve)));
  EXPECT_STREQ(gtk_actionable_get_action_name(GTK_ACTIONABLE(m.ajouter_eleve)), "win.add-pupil");
  EXPECT_STREQ(gtk_actionable_get_action_name(GTK_ACTIONABLE(m.retirer_eleve)), "win.remove-pupil");
  EXPECT_EQ(gtk_widget_get_tooltip_text(GTK_WIDGET(m.ajouter_eleve)), it("eleve_ajouter"));
  EXPECT_TRUE(gtk_widget_get_sensitive(GTK_WIDGET(m.ajouter_eleve)));
  EXPECT_FALSE(gtk_widget_get_sensitive(GTK_WIDGET(m.retirer_eleve))) << "nobody to remove";

  EXPECT_EQ(lis(chemins.config_file), ecrit);
  EXPECT_EQ(etat().serie.exercice_n(), 1);
  EXPECT_STREQ(gtk_stack_get_visible_child_name(fenetre->_mode_stack), "objets");
}

TEST_F(Menu, AnUnknownLanguageShowsFrenchSelected) {
  config["language"] = "xx";
  ouvre();
  EXPECT_EQ(entree_choisie(controles_menu(fenetre).langue), "Français");
  EXPECT_EQ(consigne(), texte("fr", cle_instruction(*etat().serie.cible(), false)));
}

// Each opening schedules one idle move of the focus, which runs once.
// The focus is in the menu as soon as the menu is on screen, with nothing
// left for later: a key typed right after F10 already acts on the menu.
TEST_F(Menu, OpeningMovesKeyboardFocusIntoTheMenuEachTime) {
  ouvre();
  auto dans_menu = [&] {
    GtkWidget* focus = gtk_root_get_focus(GTK_ROOT(fenetre));
    return focus && gtk_widget_is_ancestor(focus, GTK_WIDGET(fenetre->_popover));
  };
  // Looked at from the menu's own "map", after the window's handler.
  struct AuMap {
    std::function<bool()> dans_menu;
    std::optional<bool> vu;
  } au_map{dans_menu, std::nullopt};
  const gulong id = g_signal_connect_swapped(fenetre->_popover, "map", G_CALLBACK(+[](AuMap* a) {
    a->vu = a->dans_menu();
  }), &au_map);
  for (int ouverture = 0; ouverture < 2; ++ouverture) {
    EXPECT_FALSE(dans_menu()) << ouverture;
    au_map.vu.reset();
    gtk_menu_button_popup(fenetre->_menu_toggle);
    ASSERT_TRUE(itere_jusqu_a([&] { return au_map.vu.has_value(); })) << ouverture;
    EXPECT_TRUE(*au_map.vu) << ouverture;
    EXPECT_TRUE(dans_menu()) << ouverture;
    gtk_menu_button_popdown(fenetre->_menu_toggle);
    itere_en_attente();
    gtk_root_set_focus(GTK_ROOT(fenetre), GTK_WIDGET(fenetre->button_left));
  }
  g_signal_handler_disconnect(fenetre->_popover, id);
}

TEST_F(Menu, LevelIsWrittenAndStartsANewSeriesEvenInObjectsMode) {
  config["mode"] = "objets";
  ouvre();
  repond_vite(fenetre, true);
  avance_maintenant(fenetre);
  ASSERT_EQ(etat().serie.exercice_n(), 2);
  gtk_drop_down_set_selected(controles_menu(fenetre).niveau, 3);
  EXPECT_EQ(config_ecrite()["niveau"], 4);
  EXPECT_EQ(gtk_label_get_text(fenetre->_menu->niveau_desc), texte("fr", "niveau_desc_4"));
  EXPECT_EQ(etat().serie.exercice_n(), 1);
  EXPECT_EQ(etat().serie.score(), 0);
  EXPECT_STREQ(gtk_stack_get_visible_child_name(fenetre->_mode_stack), "objets");
  EXPECT_EQ(consigne(), texte("fr", cle_instruction(*etat().serie.cible(), true)));
}

TEST_F(Menu, RandomPositionIsWrittenAndLeavesTheExerciseAsItIs) {
  ouvre();
  repond_vite(fenetre, true);
  avance_maintenant(fenetre);
  const CoteSlot avant = etat().serie.cote_slot();
  const auto cible = etat().serie.cible();
  const std::string texte_avant = consigne();
  gtk_switch_set_active(controles_menu(fenetre).position, FALSE);
  EXPECT_EQ(config_ecrite()["position_aleatoire"], false);
  EXPECT_EQ(etat().serie.exercice_n(), 2);
  EXPECT_EQ(etat().serie.score(), 1);
  EXPECT_EQ(etat().serie.cote_slot(), avant);
  EXPECT_EQ(etat().serie.cible(), cible);
  EXPECT_EQ(consigne(), texte_avant);
  // From the next exercise on, the left hand stays on the left.
  for (int n = 0; n < 8; ++n) {
    repond_vite(fenetre, true);
    avance_maintenant(fenetre);
    EXPECT_EQ(etat().serie.cote_slot(), (CoteSlot{Cote::gauche, Cote::droite}));
  }
}

TEST_F(Menu, ModeIsWrittenAndShowsANewSeriesOfThatMode) {
  ouvre();
  repond_vite(fenetre, true);
  avance_maintenant(fenetre);
  const ControlesMenu m = controles_menu(fenetre);
  struct Cas {
    guint entree;
    const char* mode;
    bool objets;
  };
  for (const Cas& cas : {Cas{1, "objets", true}, Cas{0, "mains", false}}) {
    gtk_drop_down_set_selected(m.mode, cas.entree);
    ASSERT_TRUE(attend_images(fenetre));
    EXPECT_EQ(config_ecrite()["mode"], cas.mode);
    EXPECT_STREQ(gtk_stack_get_visible_child_name(fenetre->_mode_stack), cas.mode);
    EXPECT_EQ(etat().serie.exercice_n(), 1);
    EXPECT_EQ(consigne(), texte("fr", cle_instruction(*etat().serie.cible(), cas.objets)));
    EXPECT_TRUE(actif(bouton(fenetre, Slot::left)));
  }
}

TEST_F(Menu, ACancelledFolderChoiceChangesNothing) {
  ouvre();
  repond_vite(fenetre, false);
  const std::string ecrit = lis(chemins.config_file);
  fenetre->_on_dossier_choisi(std::nullopt);
  EXPECT_EQ(lis(chemins.config_file), ecrit);
  EXPECT_EQ(consigne(), "Erreur !");
  EXPECT_NE(etat().source_enchainement, 0u);
}

TEST_F(Menu, AChosenFolderIsWrittenRescannedAndStartsANewSeries) {
  ouvre();
  repond_vite(fenetre, true);
  avance_maintenant(fenetre);
  const auto gauches = home.chemin() / "gauches";
  ecrit_png(gauches / "main_gauche.png", {10, 200, 10, 255});
  fenetre->_on_dossier_choisi(gauches);
  EXPECT_EQ(config_ecrite()["images_dir"], gauches.string());
  EXPECT_TRUE(a_des_images(etat().images, Cote::gauche));
  EXPECT_FALSE(a_des_images(etat().images, Cote::droite));
  EXPECT_EQ(etat().serie.exercice_n(), 1);
  EXPECT_EQ(consigne(), texte("fr", "aucune_image"));
  // The same folder again takes in what was added since.
  ecrit_png(gauches / "main_droite.png", {10, 10, 200, 255});
  fenetre->_on_dossier_choisi(gauches);
  ASSERT_TRUE(attend_images(fenetre));
  EXPECT_EQ(etat().serie.cote_slot().left.has_value(), true);
  EXPECT_EQ(consigne(), texte("fr", cle_instruction(*etat().serie.cible(), false)));
}

// The button closes the menu and opens a modal folder dialog over the window,
// titled like the button; dismissing it changes nothing.
TEST_F(Menu, TheFolderButtonOpensAFolderDialogThatCanBeDismissed) {
  ouvre();
  ouvre_menu();
  const std::string ecrit = lis(chemins.config_file);
  GtkButton* dossier = controles_menu(fenetre).dossier;
  ASSERT_TRUE(atteignable(dossier));
  ASSERT_TRUE(active(dossier));
  EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(fenetre->_popover)));
  // The dialog is reached through the chooser interface, which newer toolkits
  // keep only for such uses.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkWindow* dialogue = nullptr;
  itere_jusqu_a([&] {
    g_autoptr(GList) fenetres = gtk_window_list_toplevels();
    for (GList* l = fenetres; l; l = l->next)
      if (GTK_IS_FILE_CHOOSER(l->data)) dialogue = GTK_WINDOW(l->data);
    return dialogue && gtk_widget_get_mapped(GTK_WIDGET(dialogue));
  });
  ASSERT_TRUE(dialogue);
  EXPECT_EQ(gtk_window_get_title(dialogue), texte("fr", "menu_dossier_images"));
  EXPECT_EQ(gtk_window_get_transient_for(dialogue), GTK_WINDOW(fenetre));
  EXPECT_TRUE(gtk_window_get_modal(dialogue));
  EXPECT_EQ(gtk_file_chooser_get_action(GTK_FILE_CHOOSER(dialogue)),
            GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER);
  G_GNUC_END_IGNORE_DEPRECATIONS
  gtk_window_close(dialogue);
  itere_jusqu_a([&] {
    g_autoptr(GList) fenetres = gtk_window_list_toplevels();
    return g_list_length(fenetres) == 1;
  });
  itere_en_attente();
  EXPECT_EQ(lis(chemins.config_file), ecrit);
  EXPECT_EQ(etat().serie.exercice_n(), 1);
}

