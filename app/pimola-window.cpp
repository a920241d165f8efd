// The window's life: its fields, the constructor's steps in their order and
// the widget tree with every size, spacing, class and wiring.
#include "app/pimola-window-private.hpp"

#include "common/protege.hpp"

#include <utility>

#include "app/texture.hpp"
#include "drawings/objets.hpp"
#include "hands/preparation.hpp"
#include "hands/ressources.hpp"
#include "sound/son.hpp"

using namespace pimola;

G_DEFINE_FINAL_TYPE(PimolaWindow, pimola_window, ADW_TYPE_APPLICATION_WINDOW)


static void pimola_window_dispose(GObject* objet) {
  protege("pimola_window_dispose", [&] {
    PIMOLA_WINDOW(objet)->_annule_enchainement();
    PIMOLA_WINDOW(objet)->_annule_voix();
    PIMOLA_WINDOW(objet)->etat->menu.annule();
    // Pictures still being prepared are cancelled and never waited for.
    PIMOLA_WINDOW(objet)->etat->prechargement.oublie();
  });
  G_OBJECT_CLASS(pimola_window_parent_class)->dispose(objet);
}


static void pimola_window_finalize(GObject* objet) {
  protege("pimola_window_finalize", [&] { delete PIMOLA_WINDOW(objet)->etat; });
  G_OBJECT_CLASS(pimola_window_parent_class)->finalize(objet);
}


static void pimola_window_class_init(PimolaWindowClass* klass) {
  G_OBJECT_CLASS(klass)->dispose = pimola_window_dispose;
  G_OBJECT_CLASS(klass)->finalize = pimola_window_finalize;
}


static void pimola_window_init(PimolaWindow* self) {
  // GObject zero-fills the instance; the C++ state is made here.
  protege("pimola_window_init", [&] { self->etat = new EtatFenetre(); });
}


// The objects are drawn by name from the two registries, in their order.
pimola::EtatFenetre::EtatFenetre()
    : serie(hasard, noms_du_registre(FORME_DRAWERS), noms_du_registre(IMAGE_DRAWERS)) {}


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
  gtk_window_set_resizable(GTK_WINDOW(self), FALSE);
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

// A picture in a button only shows what the button's name says: a screen
// reader passes over it. The hidden state alone left it in the tree on GTK 4.18.
GtkWidget* nouvelle_image(int taille, GdkPaintable* contenu) {
  GtkWidget* image = GTK_WIDGET(g_object_new(GTK_TYPE_PICTURE, "paintable", contenu,
                                             "accessible-role", GTK_ACCESSIBLE_ROLE_PRESENTATION,
                                             nullptr));
  gtk_picture_set_content_fit(GTK_PICTURE(image), GTK_CONTENT_FIT_CONTAIN);
  gtk_widget_set_size_request(image, taille, taille);
  return image;
}


GtkWidget* nouveau_bouton(GtkWidget* image) {
  GtkWidget* bouton = gtk_button_new();
  gtk_button_set_child(GTK_BUTTON(bouton), image);
  gtk_widget_add_css_class(bouton, "reponse");
  return bouton;
}


// Both buttons of a slot report that slot; the side is looked up at click time.
void on_clic_left(PimolaWindow* self) noexcept {
  protege("on_clic_left", [&] { self->_clique(Slot::left); });
}
void on_clic_right(PimolaWindow* self) noexcept {
  protege("on_clic_right", [&] { self->_clique(Slot::right); });
}
void on_rejouer(PimolaWindow* self) noexcept {
  protege("on_rejouer", [&] { self->_nouvelle_serie(); });
}
void on_popover_show(PimolaWindow* self) noexcept {
  protege("on_popover_show", [&] { self->_focus_popover_au_show(); });
}
void on_echelle(PimolaWindow* self, GParamSpec*, gpointer) noexcept {
  protege("on_echelle", [&] { self->_rend_a_l_echelle(); });
}


void relie_clic(PimolaWindow* self, GtkButton* bouton, void (*gestion)(PimolaWindow*) noexcept) {
  g_signal_connect_object(bouton, "clicked", G_CALLBACK(gestion), self, G_CONNECT_SWAPPED);
}


GtkWidget* construit_entete(PimolaWindow* self) {
  GtkWidget* barre = adw_header_bar_new();
  self->_logo = self->_construit_logo_kavrel();
  if (self->_logo) adw_header_bar_pack_start(ADW_HEADER_BAR(barre), self->_logo);
  self->_menu_toggle = GTK_MENU_BUTTON(gtk_menu_button_new());
  gtk_menu_button_set_icon_name(self->_menu_toggle, "open-menu-symbolic");
  self->_popover = GTK_POPOVER(gtk_popover_new());
  gtk_popover_set_position(self->_popover, GTK_POS_BOTTOM);
  gtk_menu_button_set_popover(self->_menu_toggle, GTK_WIDGET(self->_popover));
  g_signal_connect_object(self->_popover, "show", G_CALLBACK(on_popover_show), self,
                          G_CONNECT_SWAPPED);
  adw_header_bar_pack_end(ADW_HEADER_BAR(barre), GTK_WIDGET(self->_menu_toggle));
  return barre;
}


void pose_contenu(PimolaWindow* self, GtkWidget* barre, GtkWidget* racine) {
#if ADW_CHECK_VERSION(1, 4, 0)
  GtkWidget* vue = adw_toolbar_view_new();
  adw_toolbar_view_add_top_bar(ADW_TOOLBAR_VIEW(vue), barre);
  adw_toolbar_view_set_content(ADW_TOOLBAR_VIEW(vue), racine);
#else
  // Before the toolbar view: the header bar on top of the content in a box.
  GtkWidget* vue = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_append(GTK_BOX(vue), barre);
  gtk_box_append(GTK_BOX(vue), racine);
#endif
  adw_application_window_set_content(ADW_APPLICATION_WINDOW(self), vue);
}


GtkWidget* construit_racine() {
  GtkWidget* racine = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
  gtk_widget_set_margin_top(racine, 8);
  gtk_widget_set_margin_bottom(racine, 8);
  gtk_widget_set_margin_start(racine, 8);
  gtk_widget_set_margin_end(racine, 8);
  return racine;
}


void construit_page_mains(PimolaWindow* self) {
  self->_boutons_box = GTK_BOX(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8));
  gtk_widget_set_halign(GTK_WIDGET(self->_boutons_box), GTK_ALIGN_CENTER);
  gtk_stack_add_named(self->_mode_stack, GTK_WIDGET(self->_boutons_box), "mains");
  GdkPaintable* gris = GDK_PAINTABLE(self->etat->placeholder.get());
  self->_picture_left = GTK_PICTURE(nouvelle_image(BTN_SIZE, gris));
  self->button_left = GTK_BUTTON(nouveau_bouton(GTK_WIDGET(self->_picture_left)));
  relie_clic(self, self->button_left, on_clic_left);
  gtk_box_append(self->_boutons_box, GTK_WIDGET(self->button_left));
  self->_picture_right = GTK_PICTURE(nouvelle_image(BTN_SIZE, gris));
  self->button_right = GTK_BUTTON(nouveau_bouton(GTK_WIDGET(self->_picture_right)));
  relie_clic(self, self->button_right, on_clic_right);
  gtk_box_append(self->_boutons_box, GTK_WIDGET(self->button_right));
}


GtkButton* bouton_objet(GtkPicture** image) {
  *image = GTK_PICTURE(nouvelle_image(BTN_SIZE_OBJETS, nullptr));
  GtkWidget* bouton = nouveau_bouton(GTK_WIDGET(*image));
  gtk_widget_set_size_request(bouton, BTN_SIZE_OBJETS, BTN_SIZE_OBJETS);
  // No theme padding around the picture: the button is exactly 200 x 200, so
  // that the lowest object still fits the 480 px high area.
  gtk_widget_add_css_class(bouton, "objet");
  return GTK_BUTTON(bouton);
}


void construit_page_objets(PimolaWindow* self) {
  self->_zone_objets = GTK_FIXED(gtk_fixed_new());
  gtk_widget_set_size_request(GTK_WIDGET(self->_zone_objets), ZONE_OBJETS_LARGEUR,
                              ZONE_OBJETS_HAUTEUR);
  gtk_widget_set_halign(GTK_WIDGET(self->_zone_objets), GTK_ALIGN_CENTER);
  gtk_stack_add_named(self->_mode_stack, GTK_WIDGET(self->_zone_objets), "objets");
  self->button_left_obj = bouton_objet(&self->_picture_left_obj);
  relie_clic(self, self->button_left_obj, on_clic_left);
  gtk_fixed_put(self->_zone_objets, GTK_WIDGET(self->button_left_obj), 0, 0);
  self->button_right_obj = bouton_objet(&self->_picture_right_obj);
  relie_clic(self, self->button_right_obj, on_clic_right);
  gtk_fixed_put(self->_zone_objets, GTK_WIDGET(self->button_right_obj), X_OBJET_DROITE, 0);
}


void construit_bas(PimolaWindow* self, GtkBox* racine) {
  self->_label_consigne = GTK_LABEL(gtk_label_new(nullptr));
  gtk_label_set_justify(self->_label_consigne, GTK_JUSTIFY_CENTER);
  gtk_widget_add_css_class(GTK_WIDGET(self->_label_consigne), "consigne");
  gtk_box_append(racine, GTK_WIDGET(self->_label_consigne));
  self->_bouton_rejouer = GTK_BUTTON(gtk_button_new_with_label(self->t("rejouer").c_str()));
  gtk_widget_set_halign(GTK_WIDGET(self->_bouton_rejouer), GTK_ALIGN_CENTER);
  relie_clic(self, self->_bouton_rejouer, on_rejouer);
  gtk_widget_set_visible(GTK_WIDGET(self->_bouton_rejouer), FALSE);
  gtk_box_append(racine, GTK_WIDGET(self->_bouton_rejouer));
}

}  // namespace


void _PimolaWindow::_construit_ui() {
  gtk_window_set_icon_name(GTK_WINDOW(this), ICONE_APPLICATION);
  GtkWidget* barre = construit_entete(this);
  GtkWidget* racine = construit_racine();
  pose_contenu(this, barre, racine);
  _label_entete = GTK_LABEL(gtk_label_new(nullptr));
  gtk_widget_add_css_class(GTK_WIDGET(_label_entete), "entete");
  gtk_box_append(GTK_BOX(racine), GTK_WIDGET(_label_entete));
  _mode_stack = GTK_STACK(gtk_stack_new());
  gtk_stack_set_transition_type(_mode_stack, GTK_STACK_TRANSITION_TYPE_NONE);
  gtk_box_append(GTK_BOX(racine), GTK_WIDGET(_mode_stack));
  construit_page_mains(this);
  construit_page_objets(this);
  construit_bas(this, GTK_BOX(racine));
  _ecoute_clic_consigne();
  _prepare_menu();
  _prepare_acces();
  // Pictures are made at the window's scale factor; moved to a screen of
  // another density, the window draws them again.
  g_signal_connect(this, "notify::scale-factor", G_CALLBACK(on_echelle), nullptr);
}
