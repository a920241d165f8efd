// A real window in a throw-away home folder, with a seeded random source, a
// recording sound script, no logo unless a test gives one, and the opening of
// the website recorded instead of done.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <tuple>

#include "tests/app/outils_fenetre.hpp"

namespace pimola::essai {

class FixtureFenetre : public ::testing::Test {
protected:
  void SetUp() override {
    application();
    chemins = CheminsUtilisateur::depuis_home(home.chemin());
    std::filesystem::create_directories(chemins.config_dir);
    images_dir = home.chemin() / "images";
    ecrit_mains(images_dir);
    script = home.chemin() / "son.sh";
    journal = home.chemin() / "sons.txt";
    ecrit_script_journal(script, journal);
    for (const auto& son : {chemins.son_oui_dir / "oui.ogg", chemins.son_non_dir / "non.ogg"}) {
      std::filesystem::create_directories(son.parent_path());
      std::ofstream(son) << "son";
    }
    config = Json::object();
    config["images_dir"] = images_dir.string();
  }

  void TearDown() override {
    if (fenetre) ferme_fenetre(fenetre);
  }

  OptionsFenetre options() {
    OptionsFenetre o;
    o.chemins = chemins;
    o.graine = graine;
    o.son_script = script;
    o.cherche_logo = [this] { return logo; };
    o.ouvre_adresse = [this](const char* adresse) { adresses.emplace_back(adresse); };
    return o;
  }

  // Writes the settings file from `config`, then builds the window.
  PimolaWindow* ouvre() {
    sauvegarde_config(depuis_json(config, chemins), chemins);
    fenetre = ouvre_fenetre(options());
    return fenetre;
  }

  // Opens the settings menu and keeps it open: test processes share one
  // display, and another's window taking the focus would close it.
  void ouvre_menu() {
    gtk_popover_set_autohide(fenetre->_popover, FALSE);
    active_action(fenetre, "menu");
    itere_jusqu_a([&] { return gtk_widget_get_mapped(GTK_WIDGET(fenetre->_popover)); });
  }

  EtatFenetre& etat() { return *fenetre->etat; }
  std::string texte_de(GtkLabel* label) { return gtk_label_get_text(label); }
  std::string entete() { return texte_de(fenetre->_label_entete); }
  std::string consigne() { return texte_de(fenetre->_label_consigne); }
  bool a_classe(GtkWidget* w, const char* classe) { return gtk_widget_has_css_class(w, classe); }
  bool visible(GtkWidget* w) { return gtk_widget_get_visible(w); }
  bool actif(GtkButton* b) { return gtk_widget_get_sensitive(GTK_WIDGET(b)); }
  Json config_ecrite() { return en_json(charge_config(chemins)); }

  DossierTemporaire home;
  CheminsUtilisateur chemins;
  std::filesystem::path images_dir;
  std::filesystem::path script;
  std::filesystem::path journal;
  std::optional<std::filesystem::path> logo;
  std::vector<std::string> adresses;
  std::uint64_t graine = 1;
  Json config;
  PimolaWindow* fenetre = nullptr;
};

}  // namespace pimola::essai
