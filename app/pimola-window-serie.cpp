// The series engine in the window's widgets: exercises, answers, score,
// feedback, the pause after an answer and the end screen.
#include "app/pimola-window-private.hpp"

#include "drawings/objets.hpp"
#include "hands/preparation.hpp"
#include "sound/son.hpp"

using namespace pimola;

namespace {

gboolean on_enchainement(gpointer donnees) noexcept {
  auto* self = static_cast<PimolaWindow*>(donnees);
  self->etat->source_enchainement = 0;
  return self->_exercice_suivant() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}


void active_boutons(GtkButton* a, GtkButton* b, bool actifs) {
  gtk_widget_set_sensitive(GTK_WIDGET(a), actifs);
  gtk_widget_set_sensitive(GTK_WIDGET(b), actifs);
}


void montre_texture(GtkPicture* image, const RefPtr<GdkTexture>& texture) {
  gtk_picture_set_paintable(image, GDK_PAINTABLE(texture.get()));
}

}  // namespace


void _PimolaWindow::_annule_enchainement() {
  if (etat->source_enchainement) g_source_remove(etat->source_enchainement);
  etat->source_enchainement = 0;
}


void _PimolaWindow::_nouvelle_serie() {
  // An advance scheduled by an answer of the old series must not skip the
  // first exercise of this one.
  _annule_enchainement();
  gtk_widget_set_visible(GTK_WIDGET(_bouton_rejouer), FALSE);
  etat->exercice_n = 0;
  etat->score = 0;
  etat->_cible_precedente.reset();
  etat->_cible_repetitions = 0;
  _exercice_suivant();
}


std::string _PimolaWindow::_tire_cible() {
  return tire_cible(etat->_cible_precedente, etat->_cible_repetitions, etat->hasard);
}


bool _PimolaWindow::_exercice_suivant() {
  etat->exercice_n += 1;
  if (etat->exercice_n > NB_EXERCICES) {
    _fin_serie();
    _apres_avance();
    return false;
  }
  const bool objets = mode_objets(etat->config);
  gtk_stack_set_visible_child_name(_mode_stack, objets ? "objets" : "mains");
  if (objets)
    _exercice_suivant_objets();
  else
    _exercice_suivant_mains();
  _apres_avance();
  return false;
}


bool _PimolaWindow::_exercice_suivant_mains() {
  EtatFenetre& e = *etat;
  e.plan_mains = tire_plan_mains(e.images, niveau(e.config), position_aleatoire(e.config),
                                 e._cible_precedente, e._cible_repetitions, e.hasard);
  if (!e.plan_mains) {
    // No pictures for a side: nothing to ask until a new series starts.
    e.cote_slot = CoteSlot{};
    montre_texture(_picture_left, e.placeholder);
    montre_texture(_picture_right, e.placeholder);
    active_boutons(button_left, button_right, false);
    e.consigne_affichee = AffichageConsigne::aucune_image;
    gtk_label_set_text(_label_consigne, t("aucune_image").c_str());
    _maj_entete();
    return false;
  }
  e.cible = e.plan_mains->cible;
  e.cote_slot = e.plan_mains->cote_slot;
  montre_texture(_picture_left, charge_texture(e.plan_mains->left.image, e.plan_mains->left.angle));
  montre_texture(_picture_right,
                 charge_texture(e.plan_mains->right.image, e.plan_mains->right.angle));
  active_boutons(button_left, button_right, true);
  _enleve_retours();
  _montre_consigne(AffichageConsigne::instruction);
  _maj_entete();
  return false;
}


void _PimolaWindow::_exercice_suivant_objets() {
  EtatFenetre& e = *etat;
  e.plan_objets = tire_plan_objets(e.noms_formes, e.noms_images, e._cible_precedente,
                                   e._cible_repetitions, e.hasard);
  const PlanObjets& plan = *e.plan_objets;
  montre_texture(_picture_left_obj,
                 genere_texture_objet(plan.left.categorie, plan.left.nom, BTN_SIZE_OBJETS));
  montre_texture(_picture_right_obj,
                 genere_texture_objet(plan.right.categorie, plan.right.nom, BTN_SIZE_OBJETS));
  gtk_fixed_move(_zone_objets, GTK_WIDGET(button_left_obj), 0, plan.left.y);
  gtk_fixed_move(_zone_objets, GTK_WIDGET(button_right_obj), X_OBJET_DROITE, plan.right.y);
  e.cible = plan.cible;
  e.cote_slot = CoteSlot{std::string(GAUCHE), std::string(DROITE)};
  active_boutons(button_left_obj, button_right_obj, true);
  _enleve_retours();
  _montre_consigne(AffichageConsigne::instruction);
  _maj_entete();
}


void _PimolaWindow::_clique(std::string_view slot) {
  EtatFenetre& e = *etat;
  const auto cote = e.cote_slot.cote(slot);
  if (!cote) return;
  if (mode_objets(e.config))
    active_boutons(button_left_obj, button_right_obj, false);
  else
    active_boutons(button_left, button_right, false);
  _enleve_retours();
  const bool juste = cote == e.cible;
  if (juste) e.score += 1;
  _montre_consigne(juste ? AffichageConsigne::bravo : AffichageConsigne::erreur);
  gtk_widget_add_css_class(GTK_WIDGET(_label_consigne), juste ? "consigne-bravo" : "consigne-erreur");
  _joue_son(juste ? e.options.chemins.son_oui_dir : e.options.chemins.son_non_dir);
  _maj_entete();
  _apres_reponse(juste);
  _annule_enchainement();
  e.source_enchainement = g_timeout_add(DELAI_ENCHAINEMENT_MS, on_enchainement, this);
}


void _PimolaWindow::_fin_serie() {
  EtatFenetre& e = *etat;
  for (GtkPicture* image : {_picture_left, _picture_right}) montre_texture(image, e.placeholder);
  for (GtkPicture* image : {_picture_left_obj, _picture_right_obj})
    montre_texture(image, e.placeholder_objets);
  active_boutons(button_left, button_right, false);
  active_boutons(button_left_obj, button_right_obj, false);
  _enleve_retours();
  _montre_consigne(AffichageConsigne::fin_score);
  gtk_label_set_text(_label_entete, t("fin_titre").c_str());
  gtk_widget_set_visible(GTK_WIDGET(_bouton_rejouer), TRUE);
  if (e.score == NB_EXERCICES) _joue_son(e.options.chemins.son_oui_dir);
}


void _PimolaWindow::_maj_entete() {
  gtk_label_set_text(_label_entete, t(texte_score(etat->exercice_n, etat->score)).c_str());
}


// The instruction line says what it shows in the window's language; the
// feedback colour classes are left to the callers.
void _PimolaWindow::_montre_consigne(AffichageConsigne affichage) {
  etat->consigne_affichee = affichage;
  const TexteAffiche texte = texte_consigne(affichage, etat->cible.value_or(""),
                                            mode_objets(etat->config), etat->score);
  gtk_label_set_text(_label_consigne, t(texte).c_str());
}


void _PimolaWindow::_enleve_retours() {
  gtk_widget_remove_css_class(GTK_WIDGET(_label_consigne), "consigne-bravo");
  gtk_widget_remove_css_class(GTK_WIDGET(_label_consigne), "consigne-erreur");
}


void _PimolaWindow::_joue_son(const std::filesystem::path& dossier) {
  joue_son_aleatoire(dossier, etat->hasard, etat->options.son_script);
}
