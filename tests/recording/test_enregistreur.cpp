// Recording from GStreamer's test source: what lands on disk, and when.
#include "recording/enregistreur.hpp"

#include <glib.h>
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "attente.hpp"
#include "lecture_ogg.hpp"
#include "recording/nettoyage.hpp"
#include "recording/voix_enseignant.hpp"
#include "tests/outils/dossier_temporaire.hpp"
#include "tests/outils/fichiers.hpp"

namespace pimola {
namespace {

using namespace std::chrono_literals;

// 48 buffers of 1000 samples: one second at the recording rate.
constexpr const char* UNE_SECONDE = "num-buffers=48 samplesperbuffer=1000";

std::string ton(const std::string& reglages) { return "audiotestsrc " + reglages; }

std::size_t nombre_fichiers(const std::filesystem::path& dossier) {
  std::error_code e;
  if (!std::filesystem::is_directory(dossier, e)) return 0;
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dossier),
                                                std::filesystem::directory_iterator()));
}


class Enregistrement : public ::testing::Test {
protected:
  essai::DossierTemporaire dossier_{"pimola-enregistrement"};
  std::filesystem::path fichier_ = dossier_.chemin() / "voix" / "fr" / "consigne_gauche.ogg";
  std::optional<ResultatEnregistrement> resultat_;
  std::unique_ptr<Enregistreur> enregistreur_;

  void demarre(std::string source, int duree_max_ms = ENREGISTREMENT_MAX_MS) {
    enregistreur_ = std::make_unique<Enregistreur>(
        fichier_, OptionsEnregistrement{std::move(source), duree_max_ms},
        [this](const ResultatEnregistrement& r) { resultat_ = r; });
  }

  ResultatEnregistrement attend_fin() {
    EXPECT_TRUE(essai::attend([&] { return resultat_.has_value(); }, 20s));
    EXPECT_FALSE(enregistreur_->en_cours());
    return resultat_.value_or(ResultatEnregistrement{ErreurEnregistrement::source, "no end"});
  }

  double secondes_decodees() {
    const auto sons = essai::decode_ogg(fichier_);
    return sons ? static_cast<double>(sons->size()) / ENREGISTREMENT_TAUX : -1.0;
  }
};


TEST_F(Enregistrement, UnTonDonneUnOggVorbisAuNiveauVise) {
  // A loud and a faint tone come out at the same level.
  for (const char* volume : {"volume=0.6", "volume=0.05"}) {
    SCOPED_TRACE(volume);
    resultat_.reset();
    std::filesystem::remove(fichier_);
    demarre(ton(std::string(UNE_SECONDE) + " " + volume));
    EXPECT_FALSE(std::filesystem::exists(fichier_)) << "nothing is written before the end";
    ASSERT_EQ(attend_fin().erreur, ErreurEnregistrement::aucune) << resultat_->detail;
    EXPECT_TRUE(essai::entete_ogg_vorbis(fichier_));
    EXPECT_TRUE(enregistrement_present(fichier_)) << "known as ours";
    const auto sons = essai::decode_ogg(fichier_);
    ASSERT_TRUE(sons);
    EXPECT_NEAR(static_cast<double>(sons->size()) / ENREGISTREMENT_TAUX, 1.0, 0.05);
    EXPECT_NEAR(essai::rms(*sons), RMS_VISE, 0.02);
    EXPECT_EQ(nombre_fichiers(fichier_.parent_path()), 1u) << "no temporary file left";
  }
}


TEST_F(Enregistrement, LeSilenceAutourDesMotsEstCoupe) {
  const std::string silence = std::string("audiotestsrc wave=silence ") + UNE_SECONDE;
  demarre(silence + " ! c. " + ton(UNE_SECONDE) + " ! c. " + silence + " ! c. concat name=c");
  ASSERT_EQ(attend_fin().erreur, ErreurEnregistrement::aucune) << resultat_->detail;
  // Three seconds recorded; one of tone kept, with a tenth of a second either side.
  EXPECT_NEAR(secondes_decodees(), 1.2, 0.05);
}


TEST_F(Enregistrement, UnEnregistrementNeDepassePasSaDureeMaximale) {
  demarre(ton("is-live=false"), 1000);  // a source that never ends
  ASSERT_EQ(attend_fin().erreur, ErreurEnregistrement::aucune) << resultat_->detail;
  EXPECT_NEAR(secondes_decodees(), 1.0, 0.05);
}


TEST_F(Enregistrement, UneDemandeDArretTermineTot) {
  demarre(ton("is-live=true"));
  // The stop comes from the loop a quarter of a second in, as a click would.
  g_timeout_add_once(250, [](gpointer p) { static_cast<Enregistreur*>(p)->arrete(); }, enregistreur_.get());
  // Whenever the file is seen, it is whole: it never shows half-written.
  bool vu_incomplet = false;
  ASSERT_TRUE(essai::attend([&] {
    vu_incomplet = vu_incomplet || (std::filesystem::exists(fichier_) && !essai::decode_ogg(fichier_));
    return resultat_.has_value();
  }, 20s));
  EXPECT_FALSE(vu_incomplet);
  ASSERT_EQ(attend_fin().erreur, ErreurEnregistrement::aucune) << resultat_->detail;
  const double duree = secondes_decodees();
  EXPECT_GT(duree, 0.1);
  EXPECT_LT(duree, 2.0) << "well under the five seconds";
}


// Whatever fails, nothing is written and a recording already there stays whole.
TEST_F(Enregistrement, UneErreurNEcritRienEtGardeLAncien) {
  struct Cas { std::string source; ErreurEnregistrement attendu; };
  for (const Cas& c : {Cas{"pasdetelsrc", ErreurEnregistrement::source},
                       Cas{"audiotestsrc ! pasdetelfiltre", ErreurEnregistrement::source},
                       Cas{"audiotestsrc wave=silence " + std::string(UNE_SECONDE), ErreurEnregistrement::silence},
                       Cas{ton("num-buffers=0"), ErreurEnregistrement::silence}}) {
    SCOPED_TRACE(c.source);
    std::filesystem::create_directories(fichier_.parent_path());
    essai::ecrit_fichier(fichier_, "ancien");
    resultat_.reset();
    demarre(c.source);
    const auto r = attend_fin();
    EXPECT_EQ(r.erreur, c.attendu);
    EXPECT_FALSE(r.detail.empty());
    EXPECT_EQ(essai::lit_fichier(fichier_), "ancien");
    EXPECT_EQ(nombre_fichiers(fichier_.parent_path()), 1u);
  }
}


// With every audio source of the machine ranked out, the automatic source finds
// no microphone and falls back to a silent stand-in of its own: that is told
// as no microphone, not recorded as silence, and nothing is written.
class SansMicrophone : public Enregistrement {
protected:
  std::vector<std::pair<GstPluginFeature*, guint>> rangs_;

  void SetUp() override {
    ASSERT_TRUE(gst_init_check(nullptr, nullptr, nullptr));
    GList* usines = gst_element_factory_list_get_elements(GST_ELEMENT_FACTORY_TYPE_SRC |
                                                          GST_ELEMENT_FACTORY_TYPE_MEDIA_AUDIO,
                                                          GST_RANK_NONE);
    for (GList* u = usines; u; u = u->next) {
      auto* usine = GST_PLUGIN_FEATURE(u->data);
      rangs_.emplace_back(GST_PLUGIN_FEATURE(gst_object_ref(usine)), gst_plugin_feature_get_rank(usine));
      gst_plugin_feature_set_rank(usine, GST_RANK_NONE);
    }
    gst_plugin_feature_list_free(usines);
  }

  void TearDown() override {
    for (auto& [usine, rang] : rangs_) {
      gst_plugin_feature_set_rank(usine, rang);
      gst_object_unref(usine);
    }
  }
};


TEST_F(SansMicrophone, LaSourceAutomatiqueDeRepliEstUneErreurDeSource) {
  std::filesystem::create_directories(fichier_.parent_path());
  essai::ecrit_fichier(fichier_, "ancien");
  demarre("autoaudiosrc");
  const auto r = attend_fin();
  EXPECT_EQ(r.erreur, ErreurEnregistrement::source) << r.detail;
  EXPECT_NE(r.detail.find("no microphone"), std::string::npos) << r.detail;
  EXPECT_EQ(essai::lit_fichier(fichier_), "ancien");
  EXPECT_EQ(nombre_fichiers(fichier_.parent_path()), 1u);
}


// A new take replaces the program's own recording, never a teacher's file.
TEST_F(Enregistrement, UneNouvellePriseRemplaceLaNotreSeulement) {
  demarre(ton(UNE_SECONDE));
  ASSERT_EQ(attend_fin().erreur, ErreurEnregistrement::aucune) << resultat_->detail;
  resultat_.reset();
  demarre(ton("num-buffers=24 samplesperbuffer=1000"));
  ASSERT_EQ(attend_fin().erreur, ErreurEnregistrement::aucune) << resultat_->detail;
  EXPECT_NEAR(secondes_decodees(), 0.5, 0.05);

  essai::ecrit_fichier(fichier_, "OggS the teacher's own");
  resultat_.reset();
  demarre(ton(UNE_SECONDE));
  EXPECT_EQ(attend_fin().erreur, ErreurEnregistrement::ecriture);
  EXPECT_EQ(essai::lit_fichier(fichier_), "OggS the teacher's own");
  EXPECT_EQ(nombre_fichiers(fichier_.parent_path()), 1u);
}


TEST_F(Enregistrement, UnDossierImpossibleAEcrireEstUneErreurDEcriture) {
  // The teacher's folder is a file: it is neither replaced nor written into.
  essai::ecrit_fichier(dossier_.chemin() / "voix", "un fichier");
  demarre(ton(UNE_SECONDE));
  EXPECT_EQ(attend_fin().erreur, ErreurEnregistrement::ecriture);
  EXPECT_EQ(essai::lit_fichier(dossier_.chemin() / "voix"), "un fichier");
}


TEST_F(Enregistrement, DetruireEnCoursNeLaisseRienEtNAppellePas) {
  demarre(ton("is-live=true"));
  enregistreur_.reset();
  essai::vide_boucle();
  EXPECT_FALSE(resultat_.has_value());
  EXPECT_EQ(nombre_fichiers(fichier_.parent_path()), 0u);
}

}  // namespace
}  // namespace pimola
