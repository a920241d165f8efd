/*
 * Paints the chart from the data the widget owns: the top of the axis is fixed first, the axis
 * pass then measures its texts and returns the plotting area, and the values and labels are placed
 * from it. The values must be scaled by the same axis top as the ticks, or bars and grid lines
 * would disagree. Replacing the data or a style change queues a redraw, as no layout or colour is
 * kept between two drawings.
 */
#include "app/pimola-chart.hpp"

#include <algorithm>
#include <cmath>

#include "common/glib_ptr.hpp"
#include "common/protege.hpp"

using namespace pimola;

struct _PimolaChart {
  GtkWidget parent_instance;
  DonneesGraphique* donnees;  // owned
};

G_DEFINE_FINAL_TYPE(PimolaChart, pimola_chart, GTK_TYPE_WIDGET)

namespace {

constexpr double MARGE = 6;
constexpr double TAILLE_POINT = 3.5;

struct Couleurs {
  GdkRGBA texte;
  GdkRGBA valeur;  // bars and line: the blue of the theme, lighter on a dark one
};

struct Cadre {
  double gauche, haut, droite, bas;  // the plotting area
  double largeur() const { return droite - gauche; }
  double hauteur() const { return bas - haut; }
};


GdkRGBA couleur_texte(GtkWidget* widget) {
  GdkRGBA couleur{};
#if GTK_CHECK_VERSION(4, 10, 0)
  gtk_widget_get_color(widget, &couleur);
#else
  gtk_style_context_get_color(gtk_widget_get_style_context(widget), &couleur);
#endif
  return couleur;
}


Couleurs couleurs_de(GtkWidget* widget) {
  const GdkRGBA texte = couleur_texte(widget);
  // Light text means a dark theme: the three channels add up to 3 for white and 0 for black, so
  // 1.5 is the midpoint.
  const bool sombre = texte.red + texte.green + texte.blue > 1.5f;
  const GdkRGBA bleu_clair{0.471f, 0.682f, 0.929f, 1.0f}, bleu{0.208f, 0.518f, 0.894f, 1.0f};
  return {texte, sombre ? bleu_clair : bleu};
}


void source(cairo_t* cr, const GdkRGBA& c, double opacite = 1.0) {
  cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * opacite);
}


RefPtr<PangoLayout> mise_en_page(GtkWidget* widget, const std::string& texte, bool gras = false) {
  auto layout = take_ref(gtk_widget_create_pango_layout(widget, texte.c_str()));
  if (gras) {
    PangoAttrList* attributs = pango_attr_list_new();
    pango_attr_list_insert(attributs, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
    pango_layout_set_attributes(layout.get(), attributs);
    pango_attr_list_unref(attributs);
  }
  return layout;
}


std::pair<double, double> taille(PangoLayout* layout) {
  int l = 0, h = 0;
  pango_layout_get_pixel_size(layout, &l, &h);
  return {l, h};
}


void texte_en(cairo_t* cr, PangoLayout* layout, double x, double y) {
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
}


std::string graduation(double valeur, const DonneesGraphique& d) {
  GCharPtr texte(g_strdup_printf("%.*f", d.decimales, valeur));
  std::string resultat = texte.get();
  if (d.virgule) std::replace(resultat.begin(), resultat.end(), '.', ',');
  return resultat;
}


// NaN is left out of the largest value. A largest value of 7 gives a step of 2 and a top of 8;
// with no positive value the floor of 1e-9 still yields a step above zero, so the computed top can
// be divided by.
double haut_de_l_axe(const DonneesGraphique& d) {
  if (d.maximum) return *d.maximum;
  double plus_grand = 0;
  for (double v : d.valeurs)
    if (!std::isnan(v)) plus_grand = std::max(plus_grand, v);
  const double pas = pas_des_graduations(std::max(plus_grand, 1e-9));
  return std::max(pas, std::ceil(plus_grand / pas) * pas);
}


// The title on top; ticks and grid lines on the left; returns the plotting area.
Cadre dessine_axe(GtkWidget* w, cairo_t* cr, const DonneesGraphique& d, const Couleurs& c,
                  double largeur, double hauteur, double haut_axe, double bas_reserve) {
  auto titre = mise_en_page(w, d.titre, true);
  const double h_titre = taille(titre.get()).second;
  source(cr, c.texte);
  texte_en(cr, titre.get(), MARGE, 0);
  const double pas = pas_des_graduations(haut_axe);
  std::vector<RefPtr<PangoLayout>> etiquettes;
  double l_max = 0;
  // The slack of a thousandth of a step keeps the top tick despite rounding: with a top of 0.3 and
  // a step of 0.1, three additions give slightly more than 0.3.
  for (double v = 0; v <= haut_axe + pas / 1000; v += pas) {
    etiquettes.push_back(mise_en_page(w, graduation(v, d)));
    l_max = std::max(l_max, taille(etiquettes.back().get()).first);
  }
  const double h_lettre = etiquettes.empty() ? 0 : taille(etiquettes.front().get()).second;
  // The left edge clears the widest tick label. Half a label's height is kept under the title
  // because the top tick's label is centred on its line.
  Cadre cadre{MARGE + l_max + 6, h_titre + h_lettre / 2 + 4, largeur - MARGE, hauteur - bas_reserve};
  for (std::size_t i = 0; i < etiquettes.size(); ++i) {
    const double y = cadre.bas - cadre.hauteur() * (static_cast<double>(i) * pas / haut_axe);
    source(cr, c.texte, i == 0 ? 0.6 : 0.15);
    cairo_set_line_width(cr, 1);
    // The half pixel centres a line one unit wide on a pixel row, where it stays sharp at scale 1.
    cairo_move_to(cr, cadre.gauche, std::round(y) + 0.5);
    cairo_line_to(cr, cadre.droite, std::round(y) + 0.5);
    cairo_stroke(cr);
    source(cr, c.texte, 0.75);
    const auto [l, h] = taille(etiquettes[i].get());
    texte_en(cr, etiquettes[i].get(), cadre.gauche - 6 - l, y - h / 2);
  }
  return cadre;
}


double centre_x(const Cadre& cadre, std::size_t i, std::size_t n) {
  return cadre.gauche + cadre.largeur() * (static_cast<double>(i) + 0.5) / static_cast<double>(n);
}


double y_de(const Cadre& cadre, double valeur, double haut_axe) {
  // A value above a fixed maximum stops at the top edge and a negative one at the base line.
  return cadre.bas - cadre.hauteur() * std::clamp(valeur / haut_axe, 0.0, 1.0);
}


void dessine_valeurs(cairo_t* cr, const DonneesGraphique& d, const Couleurs& c, const Cadre& cadre,
                     double haut_axe) {
  const std::size_t n = d.valeurs.size();
  const double pas_x = cadre.largeur() / static_cast<double>(n);
  source(cr, c.valeur);
  bool trait = false;  // whether the line goes on from the previous value
  for (std::size_t i = 0; i < n; ++i) {
    const double x = centre_x(cadre, i, n), y = y_de(cadre, d.valeurs[i], haut_axe);
    // A gap ends the current stretch: 3, NaN, 5 starts a second subpath at 5 instead of joining it
    // to 3.
    if (std::isnan(d.valeurs[i])) {
      trait = false;
    } else if (d.barres) {
      const double l = std::clamp(pas_x * 0.7, 1.0, 48.0);
      cairo_rectangle(cr, x - l / 2, y, l, cadre.bas - y);
    } else {
      trait ? cairo_line_to(cr, x, y) : cairo_move_to(cr, x, y);
      trait = true;
    }
  }
  if (d.barres) return cairo_fill(cr);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  for (std::size_t i = 0; i < n; ++i) {
    if (std::isnan(d.valeurs[i])) continue;
    // Each dot is filled before the next arc starts, as cairo would otherwise join the arcs with a
    // line. The dot is also all that shows of a value between two gaps.
    cairo_arc(cr, centre_x(cadre, i, n), y_de(cadre, d.valeurs[i], haut_axe), TAILLE_POINT, 0, 2 * G_PI);
    cairo_fill(cr);
  }
}


// The labels under the values, every k-th one so that none overlaps the
// next, always including the last (the most recent); then the caption.
void dessine_etiquettes(GtkWidget* w, cairo_t* cr, const DonneesGraphique& d, const Couleurs& c,
                        const Cadre& cadre, double largeur) {
  const std::size_t n = std::min(d.valeurs.size(), d.etiquettes.size());
  double l_max = 0, h = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const auto [l, hh] = taille(mise_en_page(w, d.etiquettes[i]).get());
    l_max = std::max(l_max, l), h = hh;
  }
  const double pas_x = cadre.largeur() / std::max<double>(1, static_cast<double>(d.valeurs.size()));
  // A widest label of 40 with 8 of spacing over slots of 20 gives 3: one label in three is
  // written.
  const auto tous_les = static_cast<std::size_t>(std::ceil((l_max + 8) / std::max(pas_x, 1.0)));
  source(cr, c.texte, 0.75);
  // Counted back from the end so that the last label is kept: with 7 labels and one in three,
  // places 6, 3 and 0 are written.
  for (std::size_t i = n; i-- > 0;) {
    if ((n - 1 - i) % std::max<std::size_t>(1, tous_les) != 0) continue;
    auto layout = mise_en_page(w, d.etiquettes[i]);
    const double l = taille(layout.get()).first;
    const double x = centre_x(cadre, i, d.valeurs.size()) - l / 2;
    // A label that would stick out at either edge is pushed back inside the widget; one wider than
    // the widget starts at 0.
    texte_en(cr, layout.get(), std::clamp(x, 0.0, std::max(0.0, largeur - l)), cadre.bas + 4);
  }
  if (d.legende_x.empty()) return;
  auto legende = mise_en_page(w, d.legende_x);
  const auto [l, hl] = taille(legende.get());
  source(cr, c.texte, 0.6);
  texte_en(cr, legende.get(), std::max(MARGE, cadre.gauche + (cadre.largeur() - l) / 2), cadre.bas + 6 + h);
  (void)hl;
}


double hauteur_ligne(GtkWidget* w) { return taille(mise_en_page(w, "0").get()).second; }


void dessine(GtkWidget* w, cairo_t* cr, const DonneesGraphique& d, double largeur, double hauteur) {
  const Couleurs c = couleurs_de(w);
  const double ligne = hauteur_ligne(w);
  // Room under the plot for one row of labels, and another for the caption if there is one: with
  // lines of 15, 25 or 42.
  const double bas = MARGE + ligne + 4 + (d.legende_x.empty() ? 0 : ligne + 2);
  const double haut_axe = haut_de_l_axe(d);
  const Cadre cadre = dessine_axe(w, cr, d, c, largeur, hauteur, haut_axe, bas);
  // Texts can use up a small widget; the title and axis are already drawn by then, and the rest is
  // given up.
  if (cadre.largeur() <= 4 || cadre.hauteur() <= 4) return;
  if (!d.valeurs.empty()) dessine_valeurs(cr, d, c, cadre, haut_axe);
  dessine_etiquettes(w, cr, d, c, cadre, largeur);
}


void chart_snapshot(GtkWidget* widget, GtkSnapshot* snapshot) noexcept {
  protege("chart_snapshot", [&] {
    const double largeur = gtk_widget_get_width(widget), hauteur = gtk_widget_get_height(widget);
    if (largeur <= 0 || hauteur <= 0) return;
    const graphene_rect_t zone = GRAPHENE_RECT_INIT(0, 0, static_cast<float>(largeur), static_cast<float>(hauteur));
    cairo_t* cr = gtk_snapshot_append_cairo(snapshot, &zone);
    dessine(widget, cr, *PIMOLA_CHART(widget)->donnees, largeur, hauteur);
    cairo_destroy(cr);
  });
}


void chart_css_changed(GtkWidget* widget, GtkCssStyleChange* changement) noexcept {
  GTK_WIDGET_CLASS(pimola_chart_parent_class)->css_changed(widget, changement);
  gtk_widget_queue_draw(widget);
}


void chart_finalize(GObject* objet) noexcept {
  delete PIMOLA_CHART(objet)->donnees;
  G_OBJECT_CLASS(pimola_chart_parent_class)->finalize(objet);
}

}  // namespace


static void pimola_chart_class_init(PimolaChartClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = chart_finalize;
  GTK_WIDGET_CLASS(klass)->snapshot = chart_snapshot;
  GTK_WIDGET_CLASS(klass)->css_changed = chart_css_changed;
  gtk_widget_class_set_css_name(GTK_WIDGET_CLASS(klass), "chart");
  gtk_widget_class_set_accessible_role(GTK_WIDGET_CLASS(klass), GTK_ACCESSIBLE_ROLE_IMG);
}


static void pimola_chart_init(PimolaChart* self) {
  self->donnees = new DonneesGraphique();
  gtk_widget_set_size_request(GTK_WIDGET(self), 240, 150);
}


GtkWidget* pimola_chart_new() { return GTK_WIDGET(g_object_new(PIMOLA_TYPE_CHART, nullptr)); }


void pimola_chart_set_donnees(PimolaChart* self, DonneesGraphique donnees) {
  *self->donnees = std::move(donnees);
  // The title doubles as the name a screen reader gives the image.
  gtk_accessible_update_property(GTK_ACCESSIBLE(self), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                 self->donnees->titre.c_str(), -1);
  gtk_widget_queue_draw(GTK_WIDGET(self));
}


// The reference lasts as long as the widget, but the next pimola_chart_set_donnees changes what it
// shows.
const DonneesGraphique& pimola_chart_get_donnees(PimolaChart* self) { return *self->donnees; }


// Takes the smallest round step that is at least a fifth of `maximum`, which must be above zero
// for the logarithm: 7 gives 1.4, so 2; 100 gives 20, so 20.
double pas_des_graduations(double maximum) {
  const double brut = maximum / 5;
  const double puissance = std::pow(10.0, std::floor(std::log10(brut)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * puissance >= brut) return m * puissance;
  return 10 * puissance;
}
