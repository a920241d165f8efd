// Shows the real window in one state and stays up, so that
// tools/screenshots.sh can take its picture:
//   pimola_vitrine mains|objets|reponse|erreur|menu|fin|a_propos|enregistrer|ajout_eleve [language code]
// It plays with the repository's default pictures and logo, in a throw-away
// home folder, silently, with a fixed seed. It prints "pret" once on show.
#include <cstdio>
#include <string>

#include <glib-unix.h>

#include "app/pimola-record-window.hpp"
#include "recording/voix_enseignant.hpp"
#include "tests/app/outils_fenetre.hpp"
#include "voice/voix.hpp"

using namespace pimola;
using namespace pimola::essai;

namespace {

OptionsFenetre options_vitrine(const DossierTemporaire& home, const std::string& etat,
                               const std::string& langue) {
  OptionsFenetre o;
  o.chemins = CheminsUtilisateur::depuis_home(home.chemin());
  o.graine = 4;
  o.son_script = "/bin/true";
  o.cherche_logo = [] {
    return std::optional(std::filesystem::path(PIMOLA_SOURCE_DIR) / "data" / "kavrel_logo.png");
  };
  // The shipped voices, found beside the program in a real install: the
  // voice switch shows as a pupil sees it.
  o.cherche_voix = [] { return std::optional(std::filesystem::path(PIMOLA_SOURCE_DIR) / "voix"); };
  Json config = Json::object();
  config["images_dir"] = (std::filesystem::path(PIMOLA_SOURCE_DIR) / "mains_defaut").string();
  config["niveau"] = etat == "mains" ? 4 : 1;
  config["mode"] = etat == "objets" ? "objets" : "mains";
  if (!langue.empty()) config["language"] = langue;
  // A class whose pupil Léa plays, where the pupils show.
  if (etat == "menu" || etat == "ajout_eleve") {
    config["eleves"] = Json::array({"Léa", "Tom", "Inès", "Noah"});
    config["eleve"] = "Léa";
  }
  std::filesystem::create_directories(o.chemins.config_dir);
  sauvegarde_config(depuis_json(config, o.chemins), o.chemins);
  return o;
}


// The recording window with the left hand instruction already recorded.
void ouvre_enregistrement(PimolaWindow* fenetre) {
  const auto& e = *fenetre->etat;
  const auto fichier = *fichier_enregistrement(dossiers_voix(e.options.chemins).enseignant, e.lang, "consigne_gauche");
  std::filesystem::create_directories(fichier.parent_path());
  ecrit_fichier(fichier, std::string("OggS COMMENT=") + MARQUE_ENREGISTREMENT);
  pimola_record_window_new(GTK_WINDOW(fenetre), e.options.chemins, e.lang, {"audiotestsrc", "/bin/true"});
}


// The add dialog with a name typed in, alone on the screen: with no window
// manager to centre it over the game, it would stand in a corner of it.
void ouvre_ajout_eleve(PimolaWindow* fenetre) {
  GtkWindow* dialogue = fenetre->_ouvre_ajout_eleve();
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkWidget* entree = adw_message_dialog_get_extra_child(ADW_MESSAGE_DIALOG(dialogue));
  G_GNUC_END_IGNORE_DEPRECATIONS
  // A steady caret: the picture is the same at every run.
  g_object_set(gtk_widget_get_settings(entree), "gtk-cursor-blink", FALSE, nullptr);
  gtk_editable_set_text(GTK_EDITABLE(entree), "Zoé");
  gtk_editable_set_position(GTK_EDITABLE(entree), -1);
  gtk_widget_set_visible(GTK_WIDGET(fenetre), FALSE);
}


void amene(PimolaWindow* fenetre, const std::string& etat) {
  // An answer's feedback stays on show: no advance comes to replace it.
  if (etat == "reponse" || etat == "erreur") {
    repond_vite(fenetre, etat == "reponse");
    fenetre->_annule_enchainement();
  }
  if (etat == "fin") joue_serie(fenetre, 8);
  if (etat == "menu") g_action_group_activate_action(G_ACTION_GROUP(fenetre), "menu", nullptr);
  if (etat == "a_propos") g_action_group_activate_action(G_ACTION_GROUP(fenetre), "about", nullptr);
  if (etat == "enregistrer") ouvre_enregistrement(fenetre);
  if (etat == "ajout_eleve") ouvre_ajout_eleve(fenetre);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string etat = argc > 1 ? argv[1] : "mains";
  DossierTemporaire home;
  PimolaWindow* fenetre = ouvre_fenetre(options_vitrine(home, etat, argc > 2 ? argv[2] : ""));
  pimola_window_maj_titre(fenetre);
  // The application's icon as the installed game finds it, for the About window.
  gtk_icon_theme_add_search_path(gtk_icon_theme_get_for_display(gtk_widget_get_display(GTK_WIDGET(fenetre))),
                                 PIMOLA_SOURCE_DIR "/data/icons");
  amene(fenetre, etat);
  itere_jusqu_a([] { return false; }, 500);
  std::printf("pret\n");
  std::fflush(stdout);
  // Stopped by the screenshot script: leave no throw-away folder behind.
  bool fin = false;
  g_unix_signal_add(SIGTERM, +[](gpointer f) -> gboolean {
    *static_cast<bool*>(f) = true;
    return G_SOURCE_REMOVE;
  }, &fin);
  while (!fin) g_main_context_iteration(nullptr, TRUE);
  ferme_fenetre(fenetre);
  return 0;
}
