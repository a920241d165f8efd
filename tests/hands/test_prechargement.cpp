// Pictures prepared on workers, without a display: what is taken is exactly
// what the preparation gives for the same arguments, only once it has come
// back to the main loop; nothing ever waits for a worker; dropping,
// replacing or destroying cancels the work and its late result is never given.
#include <gtest/gtest.h>

#include <functional>

#include "hands/prechargement.hpp"
#include "hands/preparation.hpp"
#include "outils.hpp"
#include "tests/outils/preparation_retenue.hpp"

using namespace pimola;
namespace fs = std::filesystem;
using essai::PreparationRetenue;

namespace {

fs::path photo(const essai::DossierTemporaire& dossier, const char* nom, const char* format) {
  const fs::path chemin = dossier / nom;
  essai::enregistre(essai::pixbuf_dessine(900, 700, [](int x, int y) {
                      return Rgba{std::uint8_t(x * 7), std::uint8_t(y * 3), std::uint8_t(x ^ y), 255};
                    }).get(),
                    chemin, format);
  return chemin;
}


// Runs the default main context until the condition holds or the time is
// out; the helpers above wake it when a worker moves on.
bool itere_jusqu_a(const std::function<bool()>& condition, int delai_max_ms = 5000) {
  bool depasse = false;
  const guint garde = g_timeout_add(
      delai_max_ms, +[](gpointer d) { *static_cast<bool*>(d) = true; return G_SOURCE_REMOVE; }, &depasse);
  while (!condition() && !depasse) g_main_context_iteration(nullptr, TRUE);
  if (!depasse) g_source_remove(garde);
  return condition();
}


// A preparation that tells its calls apart: call n gives an n+1 x 1 picture.
Preparation numerotee() {
  auto compte = std::make_shared<std::atomic<int>>(0);
  return [compte](const auto&, double, int, GCancellable*) { return ImageRGBA(++*compte, 1); };
}

// A preparation whose picture says whether its work was cancelled: 1 x 1
// when it was, 2 x 1 otherwise.
Preparation temoin_d_annulation() {
  return [](const auto&, double, int, GCancellable* annulation) {
    return ImageRGBA(g_cancellable_is_cancelled(annulation) ? 1 : 2, 1);
  };
}

const Demande UNE{fs::path("main_gauche.png"), 10.0, 1};
const Demande AUTRE{fs::path("main_droite.png"), 0.0, 1};

}  // namespace

TEST(Prechargement, GivesWhatThePreparationGivesForTheSameArgumentsOnly) {
  essai::DossierTemporaire dossier;
  const fs::path png = photo(dossier, "main_gauche.png", "png");
  const fs::path jpeg = photo(dossier, "main_droite.jpg", "jpeg");
  const Demande cas[] = {{png, 0.0, 1}, {jpeg, -27.5, 1}, {png, 31.25, 2}, {std::nullopt, 0.0, 1},
                         {dossier / "absente.png", 12.0, 1}};
  Prechargement p;
  for (const Demande& c : cas) p.lance(c);
  // Started twice, prepared once.
  p.lance(cas[0]);
  EXPECT_EQ(p.en_attente(), std::size(cas));
  ASSERT_TRUE(itere_jusqu_a([&] { return !p.en_cours(); }, 20000));
  // Another angle, scale or file is not what was started.
  for (const Demande& autre : {Demande{png, 0.5, 1}, Demande{png, 0.0, 2}, Demande{jpeg, 0.0, 1}}) {
    EXPECT_FALSE(p.lancee(autre));
    EXPECT_FALSE(p.prend(autre));
  }
  for (const Demande& c : cas) {
    ASSERT_TRUE(p.prete(c));
    const auto prete = p.prend(c);
    ASSERT_TRUE(prete);
    const ImageRGBA attendue = prepare_image(c.chemin, c.angle, c.echelle);
    EXPECT_EQ(prete->largeur, attendue.largeur);
    EXPECT_EQ(prete->hauteur, attendue.hauteur);
    EXPECT_TRUE(prete->pixels == attendue.pixels);
    // Taken once: a second time is a picture not started.
    EXPECT_FALSE(p.prend(c));
  }
  EXPECT_EQ(p.en_attente(), 0u);
  EXPECT_EQ(p.servies(), std::size(cas));
}

// While a worker is held, the main loop asks, gets nothing and goes on; the
// call asked for comes once both pictures are back, not after the first.
TEST(Prechargement, NothingWaitsForAWorkerAndTheCallComesWhenAllAreBack) {
  PreparationRetenue retenue(numerotee());
  Prechargement p(retenue.fonction());
  retenue.ferme();
  p.lance(UNE);
  p.lance(AUTRE);
  ASSERT_TRUE(retenue.attend_appels(2));
  int appels_suite = 0;
  p.quand_pretes([&] { ++appels_suite; });
  EXPECT_TRUE(p.en_cours());
  EXPECT_FALSE(p.prete(UNE));
  EXPECT_FALSE(p.prend(UNE));
  EXPECT_TRUE(p.lancee(UNE));
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  EXPECT_EQ(appels_suite, 0);
  retenue.ouvre();
  ASSERT_TRUE(itere_jusqu_a([&] { return appels_suite > 0; }));
  EXPECT_EQ(appels_suite, 1);
  EXPECT_TRUE(p.prete(UNE) && p.prete(AUTRE));
  const auto a = p.prend(UNE), b = p.prend(AUTRE);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->largeur, b->largeur);
  // Nothing running: the call is made at once.
  p.quand_pretes([&] { ++appels_suite; });
  EXPECT_EQ(appels_suite, 2);
  // An empty call drops the one kept.
  retenue.ferme();
  p.lance(UNE);
  p.quand_pretes([&] { ++appels_suite; });
  p.quand_pretes({});
  retenue.ouvre();
  ASSERT_TRUE(itere_jusqu_a([&] { return p.prete(UNE); }));
  EXPECT_EQ(appels_suite, 2);
}

// Each way of letting go of started work cancels that work, and what the
// worker gives afterwards is dropped: the same picture started again is
// given from its own, new preparation, never the late one.
TEST(Prechargement, DroppedWorkIsCancelledAndItsLateResultNeverGiven) {
  struct Cas {
    const char* nom;
    std::function<void(Prechargement&, Preparation)> lache;
  };
  const Cas cas[] = {
      {"oublie", [](Prechargement& p, Preparation) { p.oublie(); }},
      {"ne_garde_que", [](Prechargement& p, Preparation) { p.ne_garde_que(AUTRE, AUTRE); }},
      {"remplace", [](Prechargement& p, Preparation f) { p = Prechargement(std::move(f)); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    PreparationRetenue retenue(temoin_d_annulation());
    Prechargement p(retenue.fonction());
    retenue.ferme();
    p.lance(UNE);
    ASSERT_TRUE(retenue.attend_appels(1));
    c.lache(p, retenue.fonction());
    EXPECT_TRUE(retenue.appel(0).annulee);
    EXPECT_FALSE(p.lancee(UNE));
    EXPECT_EQ(p.en_attente(), 0u);
    // Started again while the first call is still held: both come back
    // together once the gate opens, the first one late.
    Prechargement& q = p;
    q.lance(UNE);
    ASSERT_TRUE(retenue.attend_appels(2));
    retenue.ouvre();
    ASSERT_TRUE(itere_jusqu_a([&] { return retenue.appel(0).finie && q.prete(UNE); }));
    EXPECT_FALSE(retenue.appel(1).annulee);
    const auto image = q.prend(UNE);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->largeur, 2) << "the late result of the first call was given";
    EXPECT_TRUE(itere_jusqu_a([&] { return retenue.appel(1).finie; }));
  }
}

// Destroying returns while a worker is held; the worker's result comes back
// to no one, and its task ends.
TEST(Prechargement, DestroyingDoesNotWaitForAWorker) {
  PreparationRetenue retenue(numerotee());
  retenue.ferme();
  std::optional<Prechargement> p(std::in_place, retenue.fonction());
  p->lance(UNE);
  p->lance(AUTRE);
  p->quand_pretes([] { ADD_FAILURE() << "called after its owner was destroyed"; });
  ASSERT_TRUE(retenue.attend_appels(2));
  p.reset();
  for (std::size_t i : {0u, 1u}) {
    EXPECT_TRUE(retenue.appel(i).annulee);
    EXPECT_FALSE(retenue.appel(i).finie);
  }
  retenue.ouvre();
  EXPECT_TRUE(itere_jusqu_a([&] { return retenue.appel(0).finie && retenue.appel(1).finie; }));
}
