// What a screen reader hears: the window's accessibility tree as the
// accessibility bus (AT-SPI) gives it to another process, read by
// arbre_accessible.py while this process keeps the window running. These
// tests run with the toolkit's accessibility on (GTK_A11Y=atspi); the session
// bus starts the accessibility bus on demand.
#include <sstream>

#include "tests/app/fixture_fenetre.hpp"

using namespace pimola;
using namespace pimola::essai;

namespace {

// Before the toolkit starts: the test command turns accessibility off for
// the other window tests.
const bool ACCESSIBILITE = g_setenv("GTK_A11Y", "atspi", TRUE);

struct Noeud {
  int profondeur = 0;
  std::string role, nom, description, etiquettes;
};


std::vector<std::string> champs(const std::string& ligne) {
  std::vector<std::string> liste;
  std::stringstream flux(ligne);
  for (std::string champ; std::getline(flux, champ, '\t');) liste.push_back(champ);
  liste.resize(5);
  return liste;
}


std::vector<Noeud> lis_arbre(const std::string& sortie) {
  std::vector<Noeud> arbre;
  std::stringstream flux(sortie);
  for (std::string ligne; std::getline(flux, ligne);) {
    const auto c = champs(ligne);
    arbre.push_back({std::atoi(c[0].c_str()), c[1], c[2], c[3], c[4]});
  }
  return arbre;
}


// Runs the reader in its own process while this one answers it; nothing
// when the reader failed.
std::optional<std::string> lit_une_fois() {
  const std::string script = std::string(PIMOLA_SOURCE_DIR) + "/tests/app/arbre_accessible.py";
  const std::string pid = std::to_string(getpid());
  g_autoptr(GError) erreur = nullptr;
  g_autoptr(GSubprocess) lecteur =
      g_subprocess_new(G_SUBPROCESS_FLAGS_STDOUT_PIPE, &erreur, "/usr/bin/python3",
                       script.c_str(), pid.c_str(), nullptr);
  EXPECT_TRUE(lecteur) << (erreur ? erreur->message : "");
  if (!lecteur) return std::nullopt;
  struct Resultat {
    bool fini = false;
    std::string sortie;
  } resultat;
  g_subprocess_communicate_utf8_async(
      lecteur, nullptr, nullptr,
      +[](GObject* source, GAsyncResult* res, gpointer donnees) {
        auto* r = static_cast<Resultat*>(donnees);
        g_autofree char* sortie = nullptr;
        g_subprocess_communicate_utf8_finish(G_SUBPROCESS(source), res, &sortie, nullptr, nullptr);
        if (sortie) r->sortie = sortie;
        r->fini = true;
      },
      &resultat);
  if (!itere_jusqu_a([&] { return resultat.fini; }, 60000)) return std::nullopt;
  // Its output is closed: the reader is ending and needs this process no more.
  if (!g_subprocess_wait(lecteur, nullptr, nullptr) || !g_subprocess_get_successful(lecteur))
    return std::nullopt;
  return resultat.sortie;
}


// On a loaded machine the bus may answer a reader late: up to three tries.
std::vector<Noeud> arbre_accessible() {
  for (int essai = 0; essai < 3; ++essai)
    if (const auto sortie = lit_une_fois()) return lis_arbre(*sortie);
  ADD_FAILURE() << "the accessibility tree could not be read";
  return {};
}


std::vector<const Noeud*> cherche(const std::vector<Noeud>& arbre, std::string_view role,
                                  std::string_view nom) {
  std::vector<const Noeud*> trouves;
  for (const Noeud& n : arbre)
    if (n.role == role && n.nom == nom) trouves.push_back(&n);
  return trouves;
}


bool est_controle(const Noeud& n) {
  for (const char* role : {"push button", "toggle button", "combo box", "check box", "switch",
                           "image"})
    if (n.role == role) return true;
  return false;
}

}  // namespace

class Accessible : public FixtureFenetre, public ::testing::WithParamInterface<const char*> {};

// Opened in another language and switched, so that every name shown is one
// that the change of language gave.
TEST_P(Accessible, EveryControlIsNamedInTheInterfaceLanguage) {
  const std::string lang = GetParam();
  config["language"] = lang == "fr" ? "de" : "fr";
  // Half the languages play with objects, so that both pairs are heard.
  const bool objets = lang == "en" || lang == "de" || lang == "nl" || lang == "co";
  config["mode"] = objets ? "objets" : "mains";
  logo = std::filesystem::path(PIMOLA_SOURCE_DIR) / "data" / "kavrel_logo.png";
  ouvre();
  choisit_langue(fenetre, lang);
  ouvre_menu();
  const std::vector<Noeud> arbre = arbre_accessible();
  ASSERT_FALSE(arbre.empty());
  auto tx = [&](const char* cle) { return texte(lang, cle); };

  // The pair on show is named. Older toolkits list the hidden page's pair
  // too; newer ones leave a hidden page out of the tree.
  ASSERT_EQ(gtk_widget_get_mapped(GTK_WIDGET(fenetre->button_left_obj)), objets);
  for (int n : {1, 2}) {
    const auto paire = cherche(arbre, "push button", texte(lang, "nom_image", {n, std::nullopt}));
    EXPECT_GE(paire.size(), 1u) << n;
    EXPECT_LE(paire.size(), 2u) << n;
  }
  const auto menu = cherche(arbre, "push button", tx("menu_configuration"));
  ASSERT_FALSE(menu.empty());
  EXPECT_EQ(menu.front()->description, tx("menu_configuration"));
  EXPECT_EQ(gtk_widget_get_tooltip_text(GTK_WIDGET(fenetre->_menu_toggle)),
            tx("menu_configuration"));

  // Each drop-down and the switch are labelled by the label beside them.
  for (const char* cle : {"menu_mode", "menu_niveau", "menu_langue", "menu_eleve"}) {
    const auto listes = cherche(arbre, "combo box", tx(cle));
    ASSERT_EQ(listes.size(), 1u) << cle;
    EXPECT_EQ(listes.front()->etiquettes, tx(cle));
  }
  const auto interrupteur = std::find_if(arbre.begin(), arbre.end(), [&](const Noeud& n) {
    return (n.role == "check box" || n.role == "switch") && n.nom == tx("menu_position_aleatoire");
  });
  ASSERT_NE(interrupteur, arbre.end());
  EXPECT_EQ(interrupteur->etiquettes, tx("menu_position_aleatoire"));
  EXPECT_EQ(cherche(arbre, "push button", tx("menu_dossier_images")).size(), 1u);
  // The pupils' two buttons show only an icon: their names say what they do.
  EXPECT_EQ(cherche(arbre, "push button", tx("eleve_ajouter")).size(), 1u);
  EXPECT_EQ(cherche(arbre, "push button", tx("eleve_retirer")).size(), 1u);

  // No control is left to a toolkit class name or to nothing.
  for (const Noeud& n : arbre) {
    if (!est_controle(n)) continue;
    EXPECT_FALSE(n.nom.empty()) << n.role;
    EXPECT_NE(n.nom.rfind("Gtk", 0), 0u) << n.role << " " << n.nom;
    EXPECT_NE(n.nom.rfind("Adw", 0), 0u) << n.role << " " << n.nom;
  }
}

INSTANTIATE_TEST_SUITE_P(Langues, Accessible,
                         ::testing::Values("fr", "en", "es", "de", "it", "nl", "oc", "co"));


// The end screen's replay button is heard by its label, in the new language
// after a change.
TEST_F(Accessible, ReplayButtonIsHeardOnTheEndScreenOnly) {
  ouvre();
  EXPECT_TRUE(cherche(arbre_accessible(), "push button", "Rejouer").empty());
  joue_serie(fenetre, 2);
  EXPECT_EQ(cherche(arbre_accessible(), "push button", "Rejouer").size(), 1u);
  choisit_langue(fenetre, "en");
  EXPECT_EQ(cherche(arbre_accessible(), "push button", texte("en", "rejouer")).size(), 1u);
}
