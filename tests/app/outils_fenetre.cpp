#include "tests/app/outils_fenetre.hpp"

#include "app/texture.hpp"
#include "tests/outils/boucle.hpp"

namespace pimola::essai {

PimolaApp* application() {
  static PimolaApp* app = [] {
    PimolaApp* nouvelle = pimola_app_new("org.kavrel.Pimola.Essai", G_APPLICATION_NON_UNIQUE);
    g_application_register(G_APPLICATION(nouvelle), nullptr, nullptr);
    return nouvelle;
  }();
  return app;
}


std::vector<GtkWidget*> enfants(GtkWidget* parent) {
  std::vector<GtkWidget*> liste;
  for (GtkWidget* w = gtk_widget_get_first_child(parent); w; w = gtk_widget_get_next_sibling(w))
    liste.push_back(w);
  return liste;
}


void ecrit_png(const std::filesystem::path& chemin, Rgba couleur, int largeur, int hauteur) {
  std::filesystem::create_directories(chemin.parent_path());
  auto texture = texture_depuis_image(ImageRGBA(largeur, hauteur, couleur));
  gdk_texture_save_to_png(texture.get(), chemin.c_str());
}


void ecrit_mains(const std::filesystem::path& dossier) {
  ecrit_png(dossier / "main_gauche_paume.png", {200, 60, 60, 255});
  ecrit_png(dossier / "main_gauche_dos.png", {220, 120, 60, 255});
  ecrit_png(dossier / "main_droite_paume.png", {60, 60, 200, 255});
  ecrit_png(dossier / "main_droite_dos.png", {60, 160, 200, 255});
}


bool itere_jusqu_a(const std::function<bool()>& condition, int delai_max_ms) {
  return tourne_jusqu_a(condition, gint64(delai_max_ms) * 1000);
}


bool attend_une_image(GtkWidget* widget) {
  GdkFrameClock* horloge = gtk_widget_get_frame_clock(widget);
  if (!horloge) return false;
  bool peinte = false;
  const gulong id = g_signal_connect_swapped(
      horloge, "after-paint", G_CALLBACK(+[](bool* drapeau) { *drapeau = true; }), &peinte);
  gtk_widget_queue_draw(widget);
  const bool vue = itere_jusqu_a([&] { return peinte; });
  g_signal_handler_disconnect(horloge, id);
  return vue;
}


void itere_en_attente() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}


GtkButton* bouton(PimolaWindow* fenetre, Slot slot) {
  const bool objets = mode_objets(fenetre->etat->config);
  if (slot == Slot::left) return objets ? fenetre->button_left_obj : fenetre->button_left;
  return objets ? fenetre->button_right_obj : fenetre->button_right;
}


Slot slot_de(PimolaWindow* fenetre, bool juste) {
  const EtatFenetre& e = *fenetre->etat;
  const bool left_est_cible = e.serie.cote_slot().left == e.serie.cible();
  return (left_est_cible == juste) ? Slot::left : Slot::right;
}


namespace {

// Where a person's pointer lands on the button's middle, the toolkit delivers
// the press only to a widget that takes events: not to a hidden or a disabled one.
bool pointeur_atteint_maintenant(GtkButton* bouton) {
  GtkWidget* w = GTK_WIDGET(bouton);
  // The surface the button is drawn on: the window, or the menu's popover.
  GtkNative* racine = gtk_widget_get_native(w);
  if (!racine || !gtk_widget_get_mapped(w)) return false;
  graphene_rect_t cadre;
  if (!gtk_widget_compute_bounds(w, GTK_WIDGET(racine), &cadre)) return false;
  graphene_point_t milieu;
  graphene_rect_get_center(&cadre, &milieu);
  GtkWidget* vise = gtk_widget_pick(GTK_WIDGET(racine), milieu.x, milieu.y, GTK_PICK_DEFAULT);
  return vise && (vise == w || gtk_widget_is_ancestor(vise, w));
}

}  // namespace


bool atteignable(GtkButton* bouton) {
  // A menu that has just opened is laid out on a later frame.
  return itere_jusqu_a([bouton] { return pointeur_atteint_maintenant(bouton); });
}


bool active(GtkButton* bouton) {
  if (!pointeur_atteint_maintenant(bouton)) return false;
  bool clique = false;
  const gulong id = g_signal_connect_swapped(
      bouton, "clicked", G_CALLBACK(+[](bool* drapeau) { *drapeau = true; }), &clique);
  gtk_widget_activate(GTK_WIDGET(bouton));
  // A button shows itself pressed for a moment before it reports the click.
  itere_jusqu_a([&] { return clique; });
  g_signal_handler_disconnect(bouton, id);
  return clique;
}


bool repond(PimolaWindow* fenetre, bool juste) {
  GtkButton* choisi = bouton(fenetre, slot_de(fenetre, juste));
  return atteignable(choisi) && active(choisi);
}


bool active_action(PimolaWindow* fenetre, const char* action, GVariant* parametre) {
  g_autoptr(GVariant) garde = parametre ? g_variant_ref_sink(parametre) : nullptr;
  GActionGroup* groupe = G_ACTION_GROUP(fenetre);
  if (!g_action_group_get_action_enabled(groupe, action)) return false;
  g_action_group_activate_action(groupe, action, parametre);
  return true;
}


bool repond_vite(PimolaWindow* fenetre, bool juste) {
  const bool gauche = slot_de(fenetre, juste) == Slot::left;
  // An answer always schedules the advance to the next exercise.
  return active_action(fenetre, "answer", g_variant_new_string(gauche ? "left" : "right")) &&
         fenetre->etat->source_enchainement != 0;
}


void choisit_langue(PimolaWindow* fenetre, std::string_view code) {
  g_action_group_change_action_state(G_ACTION_GROUP(fenetre), "language",
                                     g_variant_new_string(std::string(code).c_str()));
}


std::pair<double, double> position_objet(PimolaWindow* fenetre, GtkButton* bouton) {
  GskTransform* place = gtk_fixed_get_child_transform(fenetre->_zone_objets, GTK_WIDGET(bouton));
  float x = 0, y = 0;
  if (place) gsk_transform_to_translate(place, &x, &y);
  return {x, y};
}


bool attend_images(PimolaWindow* fenetre, int delai_max_ms) {
  return itere_jusqu_a([&] { return !fenetre->etat->attend_images; }, delai_max_ms);
}


void avance_maintenant(PimolaWindow* fenetre) {
  if (!fenetre->etat->source_enchainement) return;
  fenetre->_annule_enchainement();
  fenetre->_exercice_suivant();
  attend_images(fenetre);
}


void joue_serie(PimolaWindow* fenetre, int justes) {
  for (int i = 0; fenetre->etat->serie.exercice_n() <= NB_EXERCICES && i < NB_EXERCICES; ++i) {
    repond_vite(fenetre, i < justes);
    avance_maintenant(fenetre);
  }
}


PimolaWindow* ouvre_fenetre(OptionsFenetre options) {
  PimolaWindow* fenetre = pimola_window_new_avec(application(), std::move(options));
  gtk_window_present(GTK_WINDOW(fenetre));
  itere_jusqu_a([&] { return gtk_widget_get_mapped(GTK_WIDGET(fenetre)); });
  attend_images(fenetre);
  itere_en_attente();
  return fenetre;
}


void ferme_fenetre(PimolaWindow* fenetre) {
  gtk_window_destroy(GTK_WINDOW(fenetre));
  itere_en_attente();
}

}  // namespace pimola::essai

namespace {

// Nothing a test runs may touch the real home folder: the per-user locations
// are fixed from HOME on first use, so HOME is a throw-away folder from the
// start of the process.
const pimola::essai::DossierTemporaire& home_du_processus() {
  static const pimola::essai::DossierTemporaire home;
  return home;
}

const bool HOME_TEMPORAIRE = [] {
  g_setenv("HOME", home_du_processus().chemin().c_str(), TRUE);
  // Nor may the toolkit's settings store write there after the folder is gone.
  g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
  return true;
}();

}  // namespace
