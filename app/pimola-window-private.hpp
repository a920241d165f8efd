// The window's fields and operations, shared by the files that make it up:
// construction from its template (pimola-window.cpp, ui/pimola-window.ui),
// the actions (pimola-window-actions.cpp), the series
// (pimola-window-serie.cpp), the settings menu (pimola-window-menu.cpp, its
// content in pimola-menu.cpp), the pictures folder dialog
// (pimola-window-dossier.cpp), the spoken instructions
// (pimola-window-voix.cpp), the locked settings (pimola-window-verrous.cpp),
// the recording window (pimola-window-enregistrement.cpp), keyboard and screen reader
// (pimola-window-acces.cpp), the maker's logo (pimola-window-logo.cpp),
// the About window (pimola-window-a-propos.cpp), the results
// (pimola-window-resultats.cpp) and the pupils (pimola-window-eleves.cpp). Tests include it to read the
// widgets and the state.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/apres_image.hpp"
#include "app/debut.hpp"
#include "app/pimola-menu.hpp"
#include "app/pimola-window.hpp"
#include "app/plan_mains.hpp"
#include "app/serie.hpp"
#include "app/serie_regles.hpp"
#include "common/chemins.hpp"
#include "common/glib_ptr.hpp"
#include "common/hasard.hpp"
#include "hands/bibliotheque.hpp"
#include "hands/prechargement.hpp"
#include "settings/config.hpp"
#include "texts/texts.hpp"

namespace pimola {

class ReleveSerie;

inline constexpr const char* KAVREL_NOM = "Kavrel";
inline constexpr const char* KAVREL_URL = "https://www.kavrel.org";
inline constexpr const char* KAVREL_HOTE = "www.kavrel.org";
inline constexpr std::string_view KAVREL_LOGO_NOM{"kavrel_logo.png"};
inline constexpr const char* ICONE_APPLICATION = "org.kavrel.Pimola";

// The name a screen reader says for a control that shows none, or another
// one (pimola-window-acces.cpp).
void nomme(GtkWidget* controle, const std::string& nom);

// The objects area: an object's button at each edge, at the height the rules
// drew for it.
inline constexpr int BTN_SIZE_OBJETS = 200;
inline constexpr int ZONE_OBJETS_LARGEUR = 700;
inline constexpr int ZONE_OBJETS_HAUTEUR = 480;
inline constexpr int X_OBJET_DROITE = ZONE_OBJETS_LARGEUR - BTN_SIZE_OBJETS;  // 500
static_assert(Y_OBJET_MAX == ZONE_OBJETS_HAUTEUR - BTN_SIZE_OBJETS,
              "an object drawn at the lowest height fits the area exactly");

// What the program takes from its surroundings; tests replace any of it.
struct OptionsFenetre {
  CheminsUtilisateur chemins = pimola::chemins();
  std::optional<std::uint64_t> graine;          // nothing: seeded from the system
  std::filesystem::path son_script;             // empty: the shared sound script
  std::function<std::optional<std::filesystem::path>()> cherche_logo;  // empty: resource lookup
  std::function<void(const char* adresse)> ouvre_adresse;              // empty: the desktop's handler
  std::function<std::optional<std::filesystem::path>()> cherche_voix;  // empty: resource lookup
  std::shared_ptr<Debut> debut;  // what the start prepared; empty: read by the window
  Preparation preparation;       // makes a hand picture on a worker; empty: prepare_image
};

// Everything the window owns besides its widgets.
struct EtatFenetre {
  EtatFenetre();

  OptionsFenetre options;
  Hasard hasard;

  Reglages config;
  std::string lang;
  Bibliotheque images;
  RefPtr<GdkTexture> placeholder;
  // The placeholder at the objects' size: at 368 an objects picture would ask
  // for 368 and widen the objects area, and with it the window.
  RefPtr<GdkTexture> placeholder_objets;
  // The rules of the series on show; they draw on `hasard`.
  Serie serie;
  guint source_enchainement = 0;  // the advance an answer has scheduled, 0: none
  // The pictures of the exercise on show and of the one the window foresees,
  // prepared on workers.
  Prechargement prechargement;
  // The exercise set up waits for its pictures: the previous state stays in
  // view, its answer buttons disabled, until both are back.
  bool attend_images = false;
  // The instruction announced by the last set-up, said after its frame.
  ApresImage voix{"voix"};
  // The settings menu's content, built after the first frame or at the first
  // opening, whichever comes first.
  ApresImage menu{"menu"};
  // The answers of the series on show, for its record (app/releve_serie.hpp).
  std::shared_ptr<ReleveSerie> releve;
  guint tick_releve = 0;  // the frame that will show the exercise set up, 0: none
  // A series could not be saved since the results window last said so.
  bool echec_enregistrement = false;
  // The results window open, nothing when none (a weak pointer).
  GtkWindow* resultats = nullptr;
};

}  // namespace pimola

struct _PimolaWindow {
  AdwApplicationWindow parent_instance;

  // Template widgets (ui/pimola-window.ui); the widget tree owns them.
  AdwHeaderBar* _barre;
  GtkBox* _racine;  // the game below the header bar
  GtkMenuButton* _menu_toggle;
  GtkPopover* _popover;
  GtkLabel* _label_entete;
  GtkStack* _mode_stack;
  GtkBox* _boutons_box;
  GtkPicture* _picture_left;
  GtkPicture* _picture_right;
  GtkButton* button_left;
  GtkButton* button_right;
  GtkFixed* _zone_objets;
  GtkPicture* _picture_left_obj;
  GtkPicture* _picture_right_obj;
  GtkButton* button_left_obj;
  GtkButton* button_right_obj;
  GtkLabel* _label_consigne;
  GtkButton* _bouton_rejouer;
  // Borrowed: the widget tree owns them.
  GtkWidget* _logo;   // nothing when the logo could not be loaded
  PimolaMenu* _menu;  // the settings menu's content, nothing until it is built

  // Owned: made in init, deleted in finalize.
  pimola::EtatFenetre* etat;

  std::string t(std::string_view cle) const;
  std::string t(std::string_view cle, const pimola::ValeursTexte& valeurs) const;
  std::string t(const pimola::TexteAffiche& texte) const;

  // Construction.
  void _construit_ui();
  GtkWidget* _construit_logo_kavrel();
  void _ouvre_site_kavrel();
  GtkWindow* _ouvre_a_propos();

  // Series: the rules decide, these show what they say.
  pimola::ReglagesSerie _reglages() const;
  void _nouvelle_serie();
  bool _exercice_suivant();
  void _pose_exercice();
  void _clique(pimola::Slot slot);
  void _montre_exercice();
  void _montre_mains();
  void _montre_aucune_image();
  void _montre_objets();
  void _montre_fin();
  void _maj_entete();
  void _montre_consigne();
  void _enleve_retours();
  void _annule_enchainement();
  void _joue_son(pimola::Son son);

  // Pictures at the screen's density.
  int _echelle();
  void _dessine_mains();
  void _dessine_objets();
  void _rend_a_l_echelle();
  void _prevoit(const std::optional<pimola::PlanMains>& plan);
  bool _demande_mains();
  void _attend_mains();

  // Settings menu.
  void _prepare_menu();
  void _assure_menu();
  void _remplit_popover();
  void _etiquette_menu();
  void _focus_premier_controle_popover();
  void _choisir_dossier_images();
  void _on_dossier_choisi(const std::optional<std::filesystem::path>& dossier);
  // The effects of the settings' actions (pimola-window-actions.cpp): false
  // for a value the setting does not take.
  bool _change_niveau(GVariant* valeur);
  bool _change_position(GVariant* valeur);
  bool _change_mode(GVariant* valeur);
  bool _change_langue(GVariant* valeur);
  void _choisir_langue(std::string_view code);
  void _pose_eleves_menu();

  // Who plays (pimola-window-eleves.cpp).
  bool _change_eleve(GVariant* valeur);
  void _maj_titre();
  void _maj_actions_eleves();
  GtkWindow* _ouvre_ajout_eleve();
  GtkWindow* _ouvre_retrait_eleve();
  bool _ajoute_eleve(std::string_view saisi);
  void _retire_eleve(const std::string& nom);

  // Spoken instructions (pimola-window-voix.cpp).
  void _dit_consigne();
  void _annonce_consigne();
  void _annule_voix();
  void _ecoute_clic_consigne();
  bool _change_voix(GVariant* valeur);

  // Results (pimola-window-resultats.cpp).
  void _releve_recommence();
  void _releve_annule_image();
  void _releve_montre();
  void _releve_reponse(bool juste);
  GtkWindow* _ouvre_resultats();
  void _oublie_resultats();

  // Actions.
  void _installe_actions();
  void _maj_reponse_possible();
  void _montre_voix_disponible(GtkWidget* interrupteur);

  // Settings the school locked (pimola-window-verrous.cpp).
  bool _reglage_verrouille(std::string_view nom) const;
  void _montre_verrous();

  // The teacher's recording window (pimola-window-enregistrement.cpp).
  GtkWindow* _ouvre_enregistrement();

  // Keyboard, screen reader, focus, a window that never jumps.
  void _prepare_acces();
  void _nomme_controles();
  void _fixe_hauteur();
  GtkButton* _bouton_du_slot(pimola::Slot slot);
  bool _repond_au_clavier(pimola::Slot slot);
  void _place_focus(GtkWidget* cible);
  void _garde_focus_dans_le_jeu();
  void _apres_reponse(bool juste);
  void _apres_avance();
};

// Builds a window with what the program would take from its surroundings
// replaced by the options.
PimolaWindow* pimola_window_new_avec(PimolaApp* app, pimola::OptionsFenetre options);
