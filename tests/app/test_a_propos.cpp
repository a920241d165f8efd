// The About window: the button at the end of the settings menu, labelled in
// the interface language, and what the window it opens says.
#include <map>

#include "tests/app/fixture_fenetre.hpp"
#include "tests/app/outils_menu.hpp"

using namespace pimola;
using namespace pimola::essai;

using APropos = FixtureFenetre;

namespace {

const std::map<std::string, std::string> LIBELLES = {
    {"fr", "À propos de Pimola"},  {"en", "About Pimola"},
    {"es", "Acerca de Pimola"},    {"de", "Info zu Pimola"},
    {"it", "Informazioni su Pimola"}, {"nl", "Over Pimola"},
    {"oc", "A prepaus de Pimola"}, {"co", "À prupositu di Pimola"},
};


// Every label below a widget, shown or not (the licence pages included).
void textes_sous(GtkWidget* w, std::vector<std::string>& textes) {
  if (GTK_IS_LABEL(w)) textes.emplace_back(gtk_label_get_label(GTK_LABEL(w)));
  for (GtkWidget* enfant : enfants(w)) textes_sous(enfant, textes);
}


bool un_texte_contient(const std::vector<std::string>& textes,
                       std::initializer_list<const char*> morceaux) {
  return std::any_of(textes.begin(), textes.end(), [&](const std::string& texte) {
    return std::all_of(morceaux.begin(), morceaux.end(),
                       [&](const char* m) { return texte.find(m) != std::string::npos; });
  });
}


GtkWindow* fenetre_a_propos() {
  g_autoptr(GList) fenetres = gtk_window_list_toplevels();
  for (GList* l = fenetres; l; l = l->next)
    if (ADW_IS_ABOUT_WINDOW(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data)))
      return GTK_WINDOW(l->data);
  return nullptr;
}

}  // namespace


// The menu is refilled in the new language through its own drop-down, as a
// person does it; the About button stays its last element.
TEST_F(APropos, TheMenuEndsWithTheAboutButtonInTheInterfaceLanguage) {
  ouvre();
  for (std::size_t i = 0; i < LANGUE_NOMS.size(); ++i) {
    const std::string code(LANGUE_NOMS[i].first);
    SCOPED_TRACE(code);
    if (i > 0) gtk_drop_down_set_selected(controles_menu(fenetre).langue, static_cast<guint>(i));
    const ControlesMenu m = controles_menu(fenetre);
    ASSERT_GE(m.elements.size(), 15u);
    ASSERT_TRUE(m.a_propos) << "the menu's last element is not a button";
    ASSERT_TRUE(m.resultats);
    EXPECT_EQ(gtk_button_get_label(m.resultats), texte(code, "resultats"));
    // The results button stands between the pupil's row, after the last
    // separator, and About.
    ASSERT_TRUE(m.eleve);
    EXPECT_EQ(gtk_widget_get_parent(GTK_WIDGET(m.eleve)), m.elements[m.elements.size() - 3]);
    EXPECT_TRUE(GTK_IS_SEPARATOR(m.elements[m.elements.size() - 5]));
    EXPECT_EQ(gtk_label_get_text(m.label_eleve), texte(code, "menu_eleve"));
    EXPECT_EQ(gtk_button_get_label(m.a_propos), LIBELLES.at(code));
    EXPECT_EQ(etat().lang, code);
  }
}


G_GNUC_BEGIN_IGNORE_DEPRECATIONS
TEST_F(APropos, TheButtonOpensAnAboutWindowWithVersionWebsiteLicenceAndPictureCredits) {
  config["language"] = "de";
  ouvre();
  ouvre_menu();
  const ControlesMenu m = controles_menu(fenetre);
  ASSERT_TRUE(m.a_propos);
  ASSERT_TRUE(active(m.a_propos));
  ASSERT_TRUE(itere_jusqu_a([] { return fenetre_a_propos() != nullptr; }));
  GtkWindow* fenetre_info = fenetre_a_propos();
  AdwAboutWindow* info = ADW_ABOUT_WINDOW(fenetre_info);
  EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(fenetre->_popover)));
  EXPECT_EQ(gtk_window_get_transient_for(fenetre_info), GTK_WINDOW(fenetre));
  EXPECT_TRUE(gtk_window_get_modal(fenetre_info));

  EXPECT_STREQ(adw_about_window_get_application_name(info), "Pimola");
  EXPECT_STREQ(adw_about_window_get_application_icon(info), "org.kavrel.Pimola");
  EXPECT_STREQ(adw_about_window_get_version(info), PIMOLA_VERSION);
  EXPECT_STRNE(adw_about_window_get_version(info), "");
  EXPECT_STREQ(adw_about_window_get_developer_name(info), "Kavrel");
  EXPECT_STREQ(adw_about_window_get_website(info), KAVREL_URL);
  EXPECT_EQ(adw_about_window_get_license_type(info), GTK_LICENSE_GPL_3_0);

  // The hand pictures' credit: whose drawings, under which licence.
  std::vector<std::string> textes;
  textes_sous(GTK_WIDGET(fenetre_info), textes);
  EXPECT_TRUE(un_texte_contient(textes, {"Fluent Emoji"}));
  EXPECT_TRUE(un_texte_contient(textes, {"Copyright (c) Microsoft Corporation."}));
  EXPECT_TRUE(un_texte_contient(textes, {"MIT"}));

  gtk_window_destroy(fenetre_info);
  EXPECT_TRUE(itere_jusqu_a([] { return fenetre_a_propos() == nullptr; }));
  EXPECT_EQ(etat().serie.exercice_n(), 1) << "the series goes on untouched";
}
G_GNUC_END_IGNORE_DEPRECATIONS
