// A small chart of one series of values, bars or a line, drawn with cairo in
// the theme's colours: a title, a vertical axis with round ticks, the values'
// labels under them (as many as fit) and a caption under the axis.
#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <string>
#include <vector>

G_BEGIN_DECLS

#define PIMOLA_TYPE_CHART (pimola_chart_get_type())
G_DECLARE_FINAL_TYPE(PimolaChart, pimola_chart, PIMOLA, CHART, GtkWidget)

G_END_DECLS

struct DonneesGraphique {
  std::string titre;                      // above the chart, with the unit
  std::string legende_x;                  // under the labels; none when empty
  std::vector<double> valeurs;            // NaN: a place with no value, left empty
  std::vector<std::string> etiquettes;    // one per value; some are left out when they would overlap
  std::optional<double> maximum;          // top of the axis; else a round number above the largest value
  bool barres = true;                     // bars, else a line with a dot on each value
  int decimales = 0;                      // of the axis' ticks
  bool virgule = false;                   // a decimal comma rather than a point
};

GtkWidget* pimola_chart_new();

void pimola_chart_set_donnees(PimolaChart* self, DonneesGraphique donnees);
const DonneesGraphique& pimola_chart_get_donnees(PimolaChart* self);

// The round step of the axis' ticks for values up to `maximum`: 1, 2 or 5
// times a power of ten, giving three to six ticks.
double pas_des_graduations(double maximum);
