// What the results window shows of the series chosen: the summary rows, the
// charts of the last series and of the time by angle, the recent series.
#include "app/pimola-results-window-private.hpp"

#include <algorithm>
#include <cmath>

#include "common/glib_ptr.hpp"
#include "texts/texts.hpp"

using namespace pimola;

namespace {

// Every language but "en" gets the comma, so a language added later writes 7,5 unless it is
// excepted here too.
bool virgule_decimale(const std::string& lang) { return lang != "en"; }


// Removes the first child until none is left, so the lists can be filled again each time another
// pupil is chosen.
void vide_liste(GtkListBox* liste) {
  while (GtkWidget* enfant = gtk_widget_get_first_child(GTK_WIDGET(liste))) gtk_list_box_remove(liste, enfant);
}


// The row's texts are markup on every version of the toolkit (libadwaita 1.2
// reads them so whatever its setting): a pupil's name is escaped.
std::string echappe(const std::string& texte) {
  GCharPtr echappe(g_markup_escape_text(texte.c_str(), static_cast<gssize>(texte.size())));
  return echappe.get();
}


// Builds one row for both lists. Title and subtitle are escaped because the row parses them as
// markup; the value goes into a plain label, which does not, so escaping it would show the
// entities. The row comes back with a floating reference, which the list box takes when the row is
// appended.
GtkWidget* ligne(const std::string& titre, const std::string& sous_titre, const std::string& valeur) {
  GtkWidget* rangee = adw_action_row_new();
  adw_preferences_row_set_title(ADW_PREFERENCES_ROW(rangee), echappe(titre).c_str());
  if (!sous_titre.empty()) adw_action_row_set_subtitle(ADW_ACTION_ROW(rangee), echappe(sous_titre).c_str());
  GtkWidget* etiquette = gtk_label_new(valeur.c_str());
  gtk_widget_add_css_class(etiquette, "title-4");
  adw_action_row_add_suffix(ADW_ACTION_ROW(rangee), etiquette);
  return rangee;
}


std::string secondes(const std::string& lang, double ms) { return nombre_texte(lang, ms / 1000, 1) + " s"; }


// Needs a rate with a value, since part() is dereferenced without a test. remplis_resume
// guarantees it by passing only rates whose total is above zero.
std::string taux_texte(const std::string& lang, const Taux& taux) {
  return pourcentage_texte(lang, *taux.part()) + "  (" + std::to_string(taux.justes) + "/" +
         std::to_string(taux.total) + ")";
}


// Rebuilds the summary from scratch. The means are optional and fall back to 0.
void remplis_resume(PimolaResultsWindow* self, const Resume& r) {
  const std::string& lang = self->etat->options.lang;
  vide_liste(self->_resume);
  const auto ajoute = [&](const char* cle, const std::string& valeur) {
    gtk_list_box_append(self->_resume, ligne(self->t(cle), "", valeur));
  };
  ajoute("resultats_series", std::to_string(r.series));
  ajoute("resultats_score_moyen", nombre_texte(lang, r.score_moyen.value_or(0), 1) + " / 10");
  ajoute("resultats_temps_moyen", secondes(lang, r.temps_moyen_ms.value_or(0)));
  const std::pair<const char*, const Taux*> taux[] = {{"resultats_gauche", &r.gauche},
                                                      {"resultats_droite", &r.droite},
                                                      {"resultats_paume", &r.paume},
                                                      {"resultats_dos", &r.dos}};
  // A side or face that was never asked has a total of 0 and no percentage to show, so its row is
  // left out.
  for (const auto& [cle, t] : taux)
    if (t->total > 0) ajoute(cle, taux_texte(lang, *t));
}


// "15/12" under a bar: the day a series was played.
std::string jour_mois(const SerieEnregistree& s) { return s.debut.substr(8, 2) + "/" + s.debut.substr(5, 2); }


void remplis_graphiques(PimolaResultsWindow* self, const Resume& r) {
  const auto& montrees = self->etat->montrees;
  // Index of the first series charted: with 42 series it is 42 - 30 = 12, so 12 to 41 are shown.
  // The comparison comes first because the subtraction is unsigned and would wrap around with
  // fewer than 30.
  const std::size_t debut = montrees.size() > SERIES_RECENTES ? montrees.size() - SERIES_RECENTES : 0;
  DonneesGraphique score{self->t("resultats_graphique_score"), self->t("resultats_axe_series"), {}, {}, 10.0, true, 0};
  DonneesGraphique temps{self->t("resultats_graphique_temps"), self->t("resultats_axe_series"), {}, {}, std::nullopt, false, 1};
  for (std::size_t i = debut; i < montrees.size(); ++i) {
    score.valeurs.push_back(montrees[i].score);
    temps.valeurs.push_back(temps_moyen_ms(montrees[i]) / 1000);
    score.etiquettes.push_back(jour_mois(montrees[i]));
  }
  // Both charts cover the same series and share their labels. The copy must be taken before score
  // is moved into its chart below.
  temps.etiquettes = score.etiquettes;
  temps.virgule = virgule_decimale(self->etat->options.lang);
  pimola_chart_set_donnees(self->_graphique_score, std::move(score));
  pimola_chart_set_donnees(self->_graphique_temps, std::move(temps));
  DonneesGraphique angles{self->t("resultats_graphique_angle"), "", {}, {}, std::nullopt, true, 1,
                          virgule_decimale(self->etat->options.lang)};
  // Quarter turns alone show four places; any other angle all eight, an
  // empty place kept where no right answer fell, so the curve keeps its scale.
  const bool quarts = std::all_of(r.par_angle.begin(), r.par_angle.end(),
                                  [](const TempsAngle& a) { return a.angle % 90 == 0; });
  // Steps of 90 give 0, 90, 180 and 270; steps of 45 give eight places from 0 to 315.
  for (int angle = 0; angle < 360; angle += quarts ? 90 : 45) {
    const auto a = std::find_if(r.par_angle.begin(), r.par_angle.end(),
                                [angle](const TempsAngle& t) { return t.angle == angle; });
    // NaN stands for an angle without a mean time; a 0 would read as an instant answer.
    angles.valeurs.push_back(a == r.par_angle.end() ? std::nan("") : a->temps_moyen_ms / 1000);
    angles.etiquettes.push_back(std::to_string(angle) + "\u00b0");
  }
  // Without a single angle the loop above yields four NaN places, so the whole chart is hidden.
  gtk_widget_set_visible(GTK_WIDGET(self->_graphique_angle), !r.par_angle.empty());
  pimola_chart_set_donnees(self->_graphique_angle, std::move(angles));
}


// "2026-12-15 09:31 · Léa" over "Hands · Level 5 · 1.8 s", the score beside.
GtkWidget* ligne_serie(PimolaResultsWindow* self, const SerieEnregistree& s) {
  const std::string& lang = self->etat->options.lang;
  // Takes the date from characters 0 to 9 and the time from 11 to 15, dropping the separator at 10
  // and whatever follows the minutes.
  std::string titre = s.debut.substr(0, 10) + " " + s.debut.substr(11, 5);
  if (s.eleve) titre += " \u00b7 " + *s.eleve;
  const std::string mode = self->t(s.mode == ModeSerie::mains ? "mode_mains" : "mode_objets");
  const std::string detail = mode + " \u00b7 " + self->t("menu_niveau") + " " + std::to_string(s.niveau) +
                             " \u00b7 " + secondes(lang, temps_moyen_ms(s));
  return ligne(titre, detail, std::to_string(s.score) + "/10");
}


void remplis_recentes(PimolaResultsWindow* self) {
  vide_liste(self->_recentes);
  const auto& montrees = self->etat->montrees;
  const std::size_t n = std::min(montrees.size(), SERIES_RECENTES);
  // The history runs oldest first, so the list is read from its end: with 42 series, i = 0 gives
  // index 41 and i = 29 gives index 12. As i stays below n, the unsigned index cannot wrap.
  for (std::size_t i = 0; i < n; ++i)
    gtk_list_box_append(self->_recentes, ligne_serie(self, montrees[montrees.size() - 1 - i]));
}

}  // namespace


// The number of decimals is passed to printf, which also rounds: 7.46 with one decimal becomes 7,5
// in French.
std::string nombre_texte(const std::string& lang, double valeur, int decimales) {
  GCharPtr texte(g_strdup_printf("%.*f", decimales, valeur));
  std::string resultat = texte.get();
  if (virgule_decimale(lang))
    for (char& c : resultat)
      if (c == '.') c = ',';
  return resultat;
}


// Takes a fraction, not a percentage: 0.854 becomes 85.4, which rounds to 85.
std::string pourcentage_texte(const std::string& lang, double part) {
  const std::string nombre = std::to_string(static_cast<int>(std::lround(part * 100)));
  return lang == "en" ? nombre + "%" : nombre + " %";
}


// Runs after the history is read and again at each change of pupil. With no series it stops at the
// "vide" page: the summary and charts keep their former contents, hidden by the stack, and are
// refilled the next time there is something to show.
void _PimolaResultsWindow::_montre() {
  const bool vide = etat->montrees.empty();
  gtk_stack_set_visible_child_name(_pile, vide ? "vide" : "historique");
  gtk_widget_set_sensitive(GTK_WIDGET(_exporter), !vide);
  if (vide) return;
  const Resume r = resume(etat->montrees);
  remplis_resume(this, r);
  remplis_graphiques(this, r);
  remplis_recentes(this);
}
