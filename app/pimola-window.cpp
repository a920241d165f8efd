// The window's life: its fields, the constructor's steps in their order and
// the widget tree with every size, spacing, class and wiring.
#include "app/pimola-window-private.hpp"

#include "common/protege.hpp"

#include <utility>

#include "app/releve_serie.hpp"
#include "app/ressources.hpp"
#include "app/texture.hpp"
#include "drawings/objets.hpp"
#include "hands/preparation.hpp"
#include "common/ressources.hpp"
#include "sound/son.hpp"

using namespace pimola;

G_DEFINE_FINAL_TYPE(PimolaWindow, pimola_window, ADW_TYPE_APPLICATION_WINDOW)


static void pimola_window_dispose(GObject* objet) {
  protege("pimola_window_dispose", [&] {
    PIMOLA_WINDOW(objet)->_annule_enchainement();
    PIMOLA_WINDOW(objet)->_annule_voix();
    PIMOLA_WINDOW(objet)->_releve_annule_image();
    PIMOLA_WINDOW(objet)->_oublie_resultats();
    PIMOLA_WINDOW(objet)->etat->menu.annule();
    // Pictures still being prepared are cancelled and never waited for.
    PIMOLA_WINDOW(objet)->etat->prechargement.oublie();
  });
  gtk_widget_dispose_template(GTK_WIDGET(objet), PIMOLA_TYPE_WINDOW);
  G_OBJECT_CLASS(pimola_window_parent_class)->dispose(objet);
}


static void pimola_window_finalize(GObject* objet) {
  protege("pimola_window_finalize", [&] { delete PIMOLA_WINDOW(objet)->etat; });
  G_OBJECT_CLASS(pimola_window_parent_class)->finalize(objet);
}


namespace {
void lie_modele(GtkWidgetClass* classe);
}


static void pimola_window_class_init(PimolaWindowClass* klass) {
  G_OBJECT_CLASS(klass)->dispose = pimola_window_dispose;
  G_OBJECT_CLASS(klass)->finalize = pimola_window_finalize;
  lie_modele(GTK_WIDGET_CLASS(klass));
}


static void pimola_window_init(PimolaWindow* self) {
  gtk_widget_init_template(GTK_WIDGET(self));
  // GObject zero-fills the instance; the C++ state is made here.
  protege("pimola_window_init", [&] { self->etat = new EtatFenetre(); });
}


// The objects are drawn by name from the two registries, in their order.
pimola::EtatFenetre::EtatFenetre()
    : serie(hasard, noms_du_registre(FORME_DRAWERS), noms_du_registre(IMAGE_DRAWERS)),
      releve(std::make_shared<ReleveSerie>()) {}


std::string _PimolaWindow::t(std::string_view cle) const { return texte(etat->lang, cle); }


std::string _PimolaWindow::t(std::string_view cle, const ValeursTexte& valeurs) const {
  return texte(etat->lang, cle, valeurs);
}


std::string _PimolaWindow::t(const TexteAffiche& affiche) const {
  if (!affiche.n && !affiche.s) return t(affiche.cle);
  return t(affiche.cle, ValeursTexte{affiche.n, affiche.s});
}


std::string pimola_window_t(PimolaWindow* self, std::string_view cle) { return self->t(cle); }


namespace {

// The options' empty members stand for the program's own surroundings.
void complete_options(OptionsFenetre& options) {
  if (options.son_script.empty()) options.son_script = SON_SCRIPT;
  if (!options.cherche_logo)
    options.cherche_logo = [] { return chemin_ressource(KAVREL_LOGO_NOM); };
}

}  // namespace


PimolaWindow* pimola_window_new_avec(PimolaApp* app, OptionsFenetre options) {
  auto* self = PIMOLA_WINDOW(g_object_new(PIMOLA_TYPE_WINDOW, "application", app, nullptr));
  EtatFenetre& e = *self->etat;
  complete_options(options);
  std::shared_ptr<Debut> debut = std::move(options.debut);
  e.options = std::move(options);
  const CheminsUtilisateur& c = e.options.chemins;
  // Without the start's work (tests, a later window) it is done here; the
  // first pictures are then prepared while the widgets are built.
  if (!debut) debut = commence_debut(c, self->_echelle(), e.options.graine, e.options.preparation);
  e.config = std::move(debut->config);
  e.images = std::move(debut->images);
  e.hasard = debut->hasard;
  e.prechargement = std::move(debut->prechargement);
  e.lang = langue_interface(e.config, c);
  e.placeholder = charge_texture(std::nullopt);
  e.placeholder_objets =
      texture_depuis_image(ImageRGBA(BTN_SIZE_OBJETS, BTN_SIZE_OBJETS, COULEUR_PLACEHOLDER));
  self->_construit_ui();
  self->_nouvelle_serie();
  return self;
}


PimolaWindow* pimola_window_new(PimolaApp* app) {
  OptionsFenetre options;
  options.debut = prend_debut(app);
  return pimola_window_new_avec(app, std::move(options));
}


namespace {

// Both buttons of a slot report that slot; the side is looked up at click time.
void on_clic_left(PimolaWindow* self) noexcept {
  protege("on_clic_left", [&] { self->_clique(Slot::left); });
}
void on_clic_right(PimolaWindow* self) noexcept {
  protege("on_clic_right", [&] { self->_clique(Slot::right); });
}
void on_popover_map(PimolaWindow* self) noexcept {
  protege("on_popover_map", [&] { self->_focus_premier_controle_popover(); });
}
void on_echelle(PimolaWindow* self, GParamSpec*, gpointer) noexcept {
  protege("on_echelle", [&] { self->_rend_a_l_echelle(); });
}


void pose_contenu(PimolaWindow* self) {
#if ADW_CHECK_VERSION(1, 4, 0)
  GtkWidget* vue = adw_toolbar_view_new();
  adw_toolbar_view_add_top_bar(ADW_TOOLBAR_VIEW(vue), GTK_WIDGET(self->_barre));
  adw_toolbar_view_set_content(ADW_TOOLBAR_VIEW(vue), GTK_WIDGET(self->_racine));
#else
  // Before the toolbar view: the header bar on top of the content in a box.
  GtkWidget* vue = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_append(GTK_BOX(vue), GTK_WIDGET(self->_barre));
  gtk_box_append(GTK_BOX(vue), GTK_WIDGET(self->_racine));
#endif
  adw_application_window_set_content(ADW_APPLICATION_WINDOW(self), vue);
}


// A picture in a button only shows what the button's name says: a screen
// reader passes over it (its role, in the template). The pictures of the
// hands start grey; those of the objects are drawn for each exercise.
void dimensionne_images(PimolaWindow* self) {
  GdkPaintable* gris = GDK_PAINTABLE(self->etat->placeholder.get());
  for (GtkPicture* image : {self->_picture_left, self->_picture_right}) {
    gtk_picture_set_paintable(image, gris);
    gtk_widget_set_size_request(GTK_WIDGET(image), BTN_SIZE, BTN_SIZE);
  }
  for (GtkPicture* image : {self->_picture_left_obj, self->_picture_right_obj})
    gtk_widget_set_size_request(GTK_WIDGET(image), BTN_SIZE_OBJETS, BTN_SIZE_OBJETS);
  // The lowest object still fits the 480 px high area.
  for (GtkButton* bouton : {self->button_left_obj, self->button_right_obj})
    gtk_widget_set_size_request(GTK_WIDGET(bouton), BTN_SIZE_OBJETS, BTN_SIZE_OBJETS);
  gtk_widget_set_size_request(GTK_WIDGET(self->_zone_objets), ZONE_OBJETS_LARGEUR,
                              ZONE_OBJETS_HAUTEUR);
  gtk_fixed_move(self->_zone_objets, GTK_WIDGET(self->button_right_obj), X_OBJET_DROITE, 0);
}

}  // namespace


// The widgets come from the template (ui/pimola-window.ui); here what depends
// on the surroundings, the settings and the constants.
void _PimolaWindow::_construit_ui() {
  _logo = _construit_logo_kavrel();
  if (_logo) adw_header_bar_pack_start(_barre, _logo);
  pose_contenu(this);
  dimensionne_images(this);
  gtk_button_set_label(_bouton_rejouer, t("rejouer").c_str());
  _ecoute_clic_consigne();
  _installe_actions();
  _montre_verrous();
  _prepare_menu();
  _prepare_acces();
  // Pictures are made at the window's scale factor; moved to a screen of
  // another density, the window draws them again.
  g_signal_connect(this, "notify::scale-factor", G_CALLBACK(on_echelle), nullptr);
}


namespace {

#define ENFANT(nom) gtk_widget_class_bind_template_child(classe, PimolaWindow, nom)

void lie_modele(GtkWidgetClass* classe) {
  enregistre_ressources();
  gtk_widget_class_set_template_from_resource(classe, "/org/kavrel/Pimola/ui/pimola-window.ui");
  ENFANT(_barre);
  ENFANT(_racine);
  ENFANT(_menu_toggle);
  ENFANT(_popover);
  ENFANT(_label_entete);
  ENFANT(_mode_stack);
  ENFANT(_boutons_box);
  ENFANT(_picture_left);
  ENFANT(_picture_right);
  ENFANT(button_left);
  ENFANT(button_right);
  ENFANT(_zone_objets);
  ENFANT(_picture_left_obj);
  ENFANT(_picture_right_obj);
  ENFANT(button_left_obj);
  ENFANT(button_right_obj);
  ENFANT(_label_consigne);
  ENFANT(_bouton_rejouer);
  gtk_widget_class_bind_template_callback(classe, on_clic_left);
  gtk_widget_class_bind_template_callback(classe, on_clic_right);
  gtk_widget_class_bind_template_callback(classe, on_popover_map);
}

#undef ENFANT

}  // namespace
