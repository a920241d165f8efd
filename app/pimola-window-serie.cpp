// The series in the window's widgets: the rules (app/serie_regles.hpp) decide
// the exercises, the answers, the score and the end; this file shows what they
// say (pictures, positions, texts, feedback colours, sounds), hands them the
// clicks and runs the pause after an answer.
#include "app/pimola-window-private.hpp"

#include <algorithm>

#include "app/pimola-sized-paintable.hpp"
#include "app/texture.hpp"
#include "common/protege.hpp"
#include "drawings/objets.hpp"
#include "hands/preparation.hpp"
#include "hands/prechargement.hpp"
#include "sound/son.hpp"

using namespace pimola;

namespace {

gboolean on_enchainement(gpointer donnees) noexcept {
  auto* self = static_cast<PimolaWindow*>(donnees);
  self->etat->source_enchainement = 0;
  const bool encore = protege("on_enchainement", [&] { return self->_exercice_suivant(); }, false);
  return encore ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}


void active_boutons(GtkButton* a, GtkButton* b, bool actifs) {
  gtk_widget_set_sensitive(GTK_WIDGET(a), actifs);
  gtk_widget_set_sensitive(GTK_WIDGET(b), actifs);
}


void montre_texture(GtkPicture* image, const RefPtr<GdkTexture>& texture) {
  gtk_picture_set_paintable(image, GDK_PAINTABLE(texture.get()));
}


// A texture made with `echelle` device pixels per logical pixel, shown at
// `taille` logical pixels so that the widget keeps its size. At 1 it is the
// texture itself, as on a plain screen.
void montre_a_l_echelle(GtkPicture* image, const RefPtr<GdkTexture>& texture, int echelle,
                        int taille) {
  if (echelle == 1) return montre_texture(image, texture);
  g_autoptr(GdkPaintable) dense = pimola_sized_paintable_new(texture.get(), taille);
  gtk_picture_set_paintable(image, dense);
}

}  // namespace


// The settings as the rules read them at every exercise set-up.
ReglagesSerie _PimolaWindow::_reglages() const { return reglages_serie(etat->config); }


void _PimolaWindow::_annule_enchainement() {
  if (etat->source_enchainement) g_source_remove(etat->source_enchainement);
  etat->source_enchainement = 0;
}


void _PimolaWindow::_nouvelle_serie() {
  // An advance scheduled by an answer of the old series must not skip the
  // first exercise of this one.
  _annule_enchainement();
  gtk_widget_set_visible(GTK_WIDGET(_bouton_rejouer), FALSE);
  _releve_recommence();
  etat->serie.nouvelle(_reglages(), etat->images);
  _pose_exercice();
}


// The advance; false, so that the timer that runs it runs once.
bool _PimolaWindow::_exercice_suivant() {
  const auto son = etat->serie.avance(_reglages(), etat->images);
  _pose_exercice();
  if (son) _joue_son(*son);
  return false;
}


// Shows what the rules set up, or, when its pictures are still being
// prepared, waits for them: the window keeps what it shows and the main loop
// stays free (the menu opens, the window closes) until they are back.
void _PimolaWindow::_pose_exercice() {
  _montre_exercice();
  if (etat->attend_images)
    _garde_focus_dans_le_jeu();
  else
    _apres_avance();
}


void _PimolaWindow::_montre_exercice() {
  const Serie& serie = etat->serie;
  const bool mains = serie.etat() == EtatSerie::question && !serie.objets();
  // Pictures of another exercise are of no more use.
  if (!mains) etat->prechargement.oublie();
  if (mains && !_demande_mains()) return _attend_mains();
  // Shown now: a wait asked for before is over.
  etat->prechargement.quand_pretes({});
  etat->attend_images = false;
  if (serie.etat() == EtatSerie::fin) return _montre_fin();
  gtk_stack_set_visible_child_name(_mode_stack, serie.objets() ? "objets" : "mains");
  if (serie.etat() == EtatSerie::aucune_image) return _montre_aucune_image();
  if (serie.objets())
    _montre_objets();
  else
    _montre_mains();
}


// The pupil can answer only an exercise whose pictures show.
void _PimolaWindow::_attend_mains() {
  etat->attend_images = true;
  active_boutons(button_left, button_right, false);
  active_boutons(button_left_obj, button_right_obj, false);
  etat->prechargement.quand_pretes([this] { _pose_exercice(); });
}


// The feedback colour of an answer given just before stays.
void _PimolaWindow::_montre_aucune_image() {
  montre_texture(_picture_left, etat->placeholder);
  montre_texture(_picture_right, etat->placeholder);
  active_boutons(button_left, button_right, false);
  _montre_consigne();
  _maj_entete();
}


void _PimolaWindow::_montre_mains() {
  _dessine_mains();
  _releve_montre();
  active_boutons(button_left, button_right, true);
  _enleve_retours();
  _montre_consigne();
  _maj_entete();
}


void _PimolaWindow::_montre_objets() {
  const PlanObjets& plan = *etat->serie.plan_objets();
  _dessine_objets();
  gtk_fixed_move(_zone_objets, GTK_WIDGET(button_left_obj), 0, plan.left.y);
  gtk_fixed_move(_zone_objets, GTK_WIDGET(button_right_obj), X_OBJET_DROITE, plan.right.y);
  _releve_montre();
  active_boutons(button_left_obj, button_right_obj, true);
  _enleve_retours();
  _montre_consigne();
  _maj_entete();
}


void _PimolaWindow::_clique(Slot slot) {
  if (etat->attend_images) return;
  const auto reponse = etat->serie.repond(slot);
  if (!reponse) return;
  _releve_reponse(reponse->juste);
  if (etat->serie.objets())
    active_boutons(button_left_obj, button_right_obj, false);
  else
    active_boutons(button_left, button_right, false);
  _enleve_retours();
  _montre_consigne();
  gtk_widget_add_css_class(GTK_WIDGET(_label_consigne),
                           reponse->juste ? "consigne-bravo" : "consigne-erreur");
  _joue_son(reponse->son);
  // The next pictures are prepared during the pause; the sound drawn above
  // keeps its place among the draws.
  _prevoit(etat->serie.prevoit_avance(_reglages(), etat->images));
  _maj_entete();
  _apres_reponse(reponse->juste);
  _annule_enchainement();
  etat->source_enchainement = g_timeout_add(DELAI_ENCHAINEMENT_MS, on_enchainement, this);
}


// All four pictures grey at their own sizes, so the window keeps its width;
// the stack keeps the mode's page and the objects their last heights.
void _PimolaWindow::_montre_fin() {
  for (GtkPicture* image : {_picture_left, _picture_right})
    montre_texture(image, etat->placeholder);
  for (GtkPicture* image : {_picture_left_obj, _picture_right_obj})
    montre_texture(image, etat->placeholder_objets);
  active_boutons(button_left, button_right, false);
  active_boutons(button_left_obj, button_right_obj, false);
  _enleve_retours();
  _montre_consigne();
  _maj_entete();
  gtk_widget_set_visible(GTK_WIDGET(_bouton_rejouer), TRUE);
}


void _PimolaWindow::_maj_entete() {
  gtk_label_set_text(_label_entete, t(etat->serie.texte_entete()).c_str());
}


// The feedback colour classes are left to the callers. An instruction on
// show is said aloud too, once the window is idle.
void _PimolaWindow::_montre_consigne() {
  gtk_label_set_text(_label_consigne, t(etat->serie.texte_consigne()).c_str());
  _annonce_consigne();
}


void _PimolaWindow::_enleve_retours() {
  gtk_widget_remove_css_class(GTK_WIDGET(_label_consigne), "consigne-bravo");
  gtk_widget_remove_css_class(GTK_WIDGET(_label_consigne), "consigne-erreur");
}


void _PimolaWindow::_joue_son(Son son) {
  const CheminsUtilisateur& chemins = etat->options.chemins;
  const auto& banque = son == Son::succes ? chemins.son_oui_dir : chemins.son_non_dir;
  joue_son_aleatoire(banque, etat->hasard, etat->options.son_script);
}


// The scale factor the pictures are made for: the window's, within what the
// preparation accepts (a denser screen stretches them).
int _PimolaWindow::_echelle() {
  return std::clamp(gtk_widget_get_scale_factor(GTK_WIDGET(this)), 1, ECHELLE_MAX);
}


// The two pictures of the exercise on show, as they came back from their
// workers (the grey square for one whose preparation failed).
void _PimolaWindow::_dessine_mains() {
  const PlanMains& plan = *etat->serie.plan_mains();
  const int echelle = _echelle();
  const Demande gauche{plan.left.image, plan.left.angle, echelle};
  const Demande droite{plan.right.image, plan.right.angle, echelle};
  const auto texture = [this](const Demande& demande) {
    auto prete = etat->prechargement.prend(demande);
    return prete ? texture_depuis_image(std::move(*prete)) : make_ref(etat->placeholder.get());
  };
  const RefPtr<GdkTexture> a = texture(gauche);
  const RefPtr<GdkTexture> b = droite == gauche ? make_ref(a.get()) : texture(droite);
  montre_a_l_echelle(_picture_left, a, echelle, BTN_SIZE);
  montre_a_l_echelle(_picture_right, b, echelle, BTN_SIZE);
}


// Starts the pictures of the hands exercise set up, unless started already,
// and drops any other; true when both are back.
bool _PimolaWindow::_demande_mains() {
  const PlanMains& plan = *etat->serie.plan_mains();
  const int echelle = _echelle();
  const Demande gauche{plan.left.image, plan.left.angle, echelle};
  const Demande droite{plan.right.image, plan.right.angle, echelle};
  Prechargement& prechargement = etat->prechargement;
  prechargement.ne_garde_que(gauche, droite);
  prechargement.lance(gauche);
  prechargement.lance(droite);
  return prechargement.prete(gauche) && prechargement.prete(droite);
}


// Starts preparing the pictures of the hands exercise the window foresees;
// those of an earlier guess are dropped.
void _PimolaWindow::_prevoit(const std::optional<PlanMains>& plan) {
  etat->prechargement.oublie();
  if (!plan) return;
  const int echelle = _echelle();
  etat->prechargement.lance({plan->left.image, plan->left.angle, echelle});
  etat->prechargement.lance({plan->right.image, plan->right.angle, echelle});
}


void _PimolaWindow::_dessine_objets() {
  const PlanObjets& plan = *etat->serie.plan_objets();
  const int echelle = _echelle(), taille = BTN_SIZE_OBJETS * echelle;
  const auto montre = [echelle, taille](GtkPicture* image, const ObjetTire& objet) {
    montre_a_l_echelle(image, genere_texture_objet(objet.categorie, objet.nom, taille),
                       echelle, BTN_SIZE_OBJETS);
  };
  montre(_picture_left_obj, plan.left);
  montre(_picture_right_obj, plan.right);
}


// The window moved to a screen of another density: the exercise on show is
// drawn again for it, the same pictures at the same tilts. The grey squares
// of the end screen and of a folder without pictures stay as they are.
// Hands pictures are prepared again for the new density; the ones on show
// stay until those are back. An exercise still waiting waits for these.
void _PimolaWindow::_rend_a_l_echelle() {
  const Serie& serie = etat->serie;
  if (etat->attend_images) return _pose_exercice();
  if (serie.etat() == EtatSerie::fin || serie.etat() == EtatSerie::aucune_image) return;
  if (serie.objets() && serie.plan_objets()) return _dessine_objets();
  if (serie.objets() || !serie.plan_mains()) return;
  if (_demande_mains()) return _dessine_mains();
  etat->prechargement.quand_pretes([this] {
    if (!etat->serie.objets() && etat->serie.plan_mains() && _demande_mains()) _dessine_mains();
  });
}
