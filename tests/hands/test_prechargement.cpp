// Pictures prepared ahead on worker threads: what is taken is exactly what
// prepare_image gives for the same arguments, only what was started is
// given, and dropping or destroying never waits on a click nor leaks a thread.
#include <gtest/gtest.h>

#include "hands/prechargement.hpp"
#include "hands/preparation.hpp"
#include "outils.hpp"

using namespace pimola;
namespace fs = std::filesystem;

namespace {

fs::path photo(const essai::DossierTemporaire& dossier, const char* nom, const char* format) {
  const fs::path chemin = dossier / nom;
  essai::enregistre(essai::pixbuf_dessine(900, 700, [](int x, int y) {
                      return Rgba{std::uint8_t(x * 7), std::uint8_t(y * 3), std::uint8_t(x ^ y), 255};
                    }).get(),
                    chemin, format);
  return chemin;
}

}  // namespace

TEST(Prechargement, GivesWhatThePreparationGivesForTheSameArgumentsOnly) {
  essai::DossierTemporaire dossier;
  const fs::path png = photo(dossier, "main_gauche.png", "png");
  const fs::path jpeg = photo(dossier, "main_droite.jpg", "jpeg");
  struct Cas {
    std::optional<fs::path> chemin;
    double angle;
    int echelle;
  };
  const Cas cas[] = {{png, 0.0, 1}, {jpeg, -27.5, 1}, {png, 31.25, 2}, {std::nullopt, 0.0, 1},
                     {dossier / "absente.png", 12.0, 1}};
  Prechargement p;
  for (const Cas& c : cas) p.lance(c.chemin, c.angle, c.echelle);
  EXPECT_EQ(p.en_attente(), std::size(cas));
  // Another angle, scale or file is not what was started.
  EXPECT_FALSE(p.prend(png, 0.5, 1));
  EXPECT_FALSE(p.prend(png, 0.0, 2));
  EXPECT_FALSE(p.prend(jpeg, 0.0, 1));
  for (const Cas& c : cas) {
    const auto prete = p.prend(c.chemin, c.angle, c.echelle);
    ASSERT_TRUE(prete);
    const ImageRGBA attendue = prepare_image(c.chemin, c.angle, c.echelle);
    EXPECT_EQ(prete->largeur, attendue.largeur);
    EXPECT_EQ(prete->hauteur, attendue.hauteur);
    EXPECT_TRUE(prete->pixels == attendue.pixels);
    // Taken once: a second time is a picture not started.
    EXPECT_FALSE(p.prend(c.chemin, c.angle, c.echelle));
  }
  EXPECT_EQ(p.en_attente(), 0u);
  EXPECT_EQ(p.servies(), std::size(cas));
}

// Dropped pictures are no longer given; those still running at the end are
// waited for by the destructor (a sanitizer run sees any thread left behind).
TEST(Prechargement, DroppedPicturesAreNotGivenAndRunningOnesEndCleanly) {
  essai::DossierTemporaire dossier;
  const fs::path png = photo(dossier, "main.png", "png");
  {
    Prechargement p;
    p.lance(png, 10.0, 1);
    p.lance(png, 20.0, 1);
    p.oublie();
    EXPECT_EQ(p.en_attente(), 0u);
    EXPECT_FALSE(p.prend(png, 10.0, 1));
    for (int i = 0; i < 8; ++i) p.lance(png, i, 2);
  }
  Prechargement p;
  p.lance(png, 5.0, 1);
  p.oublie();
  p.lance(png, 5.0, 1);
  EXPECT_TRUE(p.prend(png, 5.0, 1));
}
