// The window plays the recorded series: the same seed gives the same
// exercises, answers and scores. Each sound takes its draw from the same
// random source between two exercises, so a sound asked for at another moment
// (or not at all) changes every line after it.
#include <fstream>

#include "tests/app/fixture_fenetre.hpp"
#include "tests/app/trace_serie.hpp"

using namespace pimola;
using namespace pimola::essai;

using SerieEnregistree = FixtureFenetre;

namespace {

std::string ligne_exercice(PimolaWindow* fenetre) {
  const Serie& serie = fenetre->etat->serie;
  const std::string n = std::to_string(serie.exercice_n()) + " ";
  return n + (serie.objets() ? decrit(*serie.plan_objets()) : decrit(*serie.plan_mains()));
}

}  // namespace

TEST_F(SerieEnregistree, TheWindowPlaysTheRecordedSeries) {
  std::filesystem::remove_all(images_dir);
  for (const auto& nom : noms_mains_enregistres()) ecrit_png(images_dir / nom, {90, 90, 90, 255});
  // A real program, so that each answer's sound takes its draw as in play.
  script = "/bin/true";
  std::vector<std::string> lignes;
  for (const CasEnregistre& cas : cas_enregistres()) {
    graine = cas.graine;
    config["mode"] = cas.objets ? "objets" : "mains";
    config["niveau"] = cas.niveau;
    config["position_aleatoire"] = cas.position_aleatoire;
    ouvre();
    lignes.push_back(titre(cas));
    for (int serie = 0; serie < SERIES_PAR_CAS; ++serie) {
      if (serie > 0) {
        fenetre->_nouvelle_serie();
        ASSERT_TRUE(attend_images(fenetre));
      }
      for (int n = 1; n <= NB_EXERCICES; ++n) {
        std::string ligne = ligne_exercice(fenetre);
        repond_vite(fenetre, reponse_juste(serie, n));
        lignes.push_back(ligne + decrit_reponse(reponse_juste(serie, n), etat().serie.score()));
        avance_maintenant(fenetre);
      }
      lignes.push_back(decrit_fin(etat().serie.score()));
    }
    ferme_fenetre(fenetre);
    fenetre = nullptr;
  }
  if (const char* sortie = g_getenv("PIMOLA_ENREGISTRE_SERIES")) {
    std::ofstream fichier(sortie);
    for (const auto& ligne : lignes) fichier << ligne << '\n';
  }
  EXPECT_EQ(lignes, series_enregistrees());
}
