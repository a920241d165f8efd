/*
 * Captures sound into memory through a GStreamer pipeline, then hands the trimmed and levelled
 * samples to an Encodage. A streaming thread appends samples under a lock, while the bus watch and
 * the timers run on the main context and decide when the capture ends. End of stream and timeout
 * both lead to fin_capture; success and failure both end in annonce_fin, which keeps the first
 * result and delivers it from an idle source. The capture must be stopped before the samples are
 * read without the lock.
 */
#include "recording/enregistreur.hpp"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "common/protege.hpp"
#include "recording/encodage.hpp"
#include "recording/nettoyage.hpp"

namespace pimola {

namespace {

// After a stop request, the capture gets this long to drain before it is cut.
constexpr guint DELAI_ARRET_MS = 1000;
// A source that gives nothing for this long past the longest recording is dead.
constexpr guint MARGE_SOURCE_MS = 5000;

// recoit reads the bytes as plain mono floats on the strength of these caps. The rate here must
// equal ENREGISTREMENT_TAUX, which sizes the recording and labels the samples for the encoder.
constexpr const char* CHAINE_CAPTURE =
    " ! audioconvert ! audioresample ! audio/x-raw,format=F32LE,layout=interleaved,channels=1,rate=48000"
    " ! appsink name=capte sync=false";

}  // namespace


struct Enregistreur::Etat {
  std::filesystem::path fichier;
  OptionsEnregistrement options;
  Fin fin;
  // A reference taken at construction; the timers and the final announcement are attached to it.
  GMainContext* contexte = nullptr;

  GstElement* capture = nullptr;
  std::mutex verrou;                 // the streaming thread appends, the main thread takes
  std::vector<float> echantillons;
  std::size_t max_echantillons = 0;
  bool plein = false;

  // Null until the capture has ended with something to encode.
  std::unique_ptr<Encodage> encodage;
  GSource* minuterie = nullptr;
  GSource* annonce = nullptr;
  ResultatEnregistrement resultat;
  bool fini = false;

  ~Etat() { nettoie(); }

  void demarre();
  bool construit_capture(GError** erreur);
  GstFlowReturn recoit(GstSample* echantillon);
  void fin_capture();
  void echoue(ErreurEnregistrement erreur, std::string detail);
  void reussit();
  void arme_minuterie(guint ms);
  void nettoie();
  void annonce_fin(ResultatEnregistrement r);
};


namespace {

// Runs on the streaming thread, so it touches the shared samples through recoit, which takes the
// lock. The pulled sample is owned here and released after use.
GstFlowReturn sur_echantillon(GstAppSink* puits, gpointer donnees) noexcept {
  auto* etat = static_cast<Enregistreur::Etat*>(donnees);
  return protege("recording new-sample", [&] {
    GstSample* echantillon = gst_app_sink_pull_sample(puits);
    if (!echantillon) return GST_FLOW_EOS;
    const GstFlowReturn retour = etat->recoit(echantillon);
    gst_sample_unref(echantillon);
    return retour;
  }, GST_FLOW_ERROR);
}


gboolean sur_message_capture(GstBus*, GstMessage* message, gpointer donnees) noexcept {
  auto* etat = static_cast<Enregistreur::Etat*>(donnees);
  protege("recording bus", [&] {
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
      etat->fin_capture();
    } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
      g_autoptr(GError) erreur = nullptr;
      gst_message_parse_error(message, &erreur, nullptr);
      etat->echoue(ErreurEnregistrement::source, erreur ? erreur->message : "error");
    }
  });
  return G_SOURCE_CONTINUE;
}


// Serves both the long guard against a dead source and the short delay after a stop request.
// Either way, what was captured so far is processed.
gboolean sur_minuterie(gpointer donnees) noexcept {
  auto* etat = static_cast<Enregistreur::Etat*>(donnees);
  protege("recording timer", [&] { etat->fin_capture(); });
  return G_SOURCE_REMOVE;
}


gboolean sur_annonce(gpointer donnees) noexcept {
  auto* etat = static_cast<Enregistreur::Etat*>(donnees);
  protege("recording done", [&] {
    // The caller may destroy the recorder from `fin`: nothing of the state is
    // touched once it has been called.
    g_source_unref(std::exchange(etat->annonce, nullptr));
    Enregistreur::Fin fin = std::move(etat->fin);
    const ResultatEnregistrement resultat = etat->resultat;
    if (fin) fin(resultat);
  });
  return G_SOURCE_REMOVE;
}


// With no working microphone, GStreamer's automatic source puts in a silent
// stand-in of its own, named "fake-auto-…" (an audiotestsrc called
// "fake-auto-audio-src" in GStreamer 1.22 and 1.26 alike): that is no
// microphone, and the teacher is told so rather than that nothing was heard.
bool source_de_repli(GstElement* capture) {
  bool repli = false;
  // The automatic source is itself a bin, so the search has to go down into it to find the element
  // it chose.
  GstIterator* elements = gst_bin_iterate_recurse(GST_BIN(capture));
  GValue element = G_VALUE_INIT;
  while (gst_iterator_next(elements, &element) == GST_ITERATOR_OK) {
    g_autofree char* nom = gst_object_get_name(GST_OBJECT(g_value_get_object(&element)));
    repli = repli || (nom && g_str_has_prefix(nom, "fake-auto-"));
    g_value_reset(&element);
  }
  g_value_unset(&element);
  gst_iterator_free(elements);
  return repli;
}


// Takes the pointer by reference to leave it null, so that a second call does nothing. Destroying
// detaches the source from its context; the unref gives up our own reference.
void detruit_source(GSource*& source) {
  if (!source) return;
  g_source_destroy(source);
  g_source_unref(std::exchange(source, nullptr));
}

}  // namespace


void Enregistreur::Etat::demarre() {
  GError* erreur = nullptr;
  if (!gst_init_check(nullptr, nullptr, &erreur) || !construit_capture(&erreur)) {
    g_autoptr(GError) a_liberer = erreur;
    echoue(ErreurEnregistrement::source, erreur ? erreur->message : "cannot build the capture");
    return;
  }
  if (gst_element_set_state(capture, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    echoue(ErreurEnregistrement::source, "the source does not start");
    return;
  }
  // Looked at after the state change, because the automatic source picks its real element only
  // when it leaves the NULL state.
  if (source_de_repli(capture)) {
    echoue(ErreurEnregistrement::source, "no microphone: the automatic source fell back to silence");
    return;
  }
  // With the default length this is 5000 + 5000 = 10000 ms. It normally never fires, as a full
  // recording ends by itself first.
  arme_minuterie(static_cast<guint>(options.duree_max_ms) + MARGE_SOURCE_MS);
}


bool Enregistreur::Etat::construit_capture(GError** erreur) {
  const std::string description = options.source + CHAINE_CAPTURE;
  capture = gst_parse_launch_full(description.c_str(), nullptr, GST_PARSE_FLAG_FATAL_ERRORS, erreur);
  if (!capture) return false;
  g_autoptr(GstElement) puits = gst_bin_get_by_name(GST_BIN(capture), "capte");
  if (!puits) return false;
  GstAppSinkCallbacks rappels{};
  rappels.new_sample = sur_echantillon;
  // The callbacks keep a bare pointer to this state, so the pipeline has to be stopped before the
  // state goes away.
  gst_app_sink_set_callbacks(GST_APP_SINK(puits), &rappels, this, nullptr);
  g_autoptr(GstBus) bus = gst_element_get_bus(capture);
  gst_bus_add_watch(bus, sur_message_capture, this);
  // 5000 ms at 48000 samples a second gives 240000 samples. Widening before the product matters:
  // in a 32-bit int it would overflow from 44740 ms on.
  max_echantillons = static_cast<std::size_t>(options.duree_max_ms) * ENREGISTREMENT_TAUX / 1000;
  return true;
}


GstFlowReturn Enregistreur::Etat::recoit(GstSample* echantillon) {
  GstBuffer* tampon = gst_sample_get_buffer(echantillon);
  GstMapInfo lecture;
  if (!tampon || !gst_buffer_map(tampon, &lecture, GST_MAP_READ)) return GST_FLOW_ERROR;
  const auto* debut = reinterpret_cast<const float*>(lecture.data);
  const std::size_t n = lecture.size / sizeof(float);
  std::lock_guard garde(verrou);
  // Room left, with the min keeping the unsigned subtraction from wrapping. With 239900 samples
  // held out of 240000, a buffer of 480 adds just its first 100 and the stream then ends.
  const std::size_t place = max_echantillons - std::min(max_echantillons, echantillons.size());
  echantillons.insert(echantillons.end(), debut, debut + std::min(n, place));
  gst_buffer_unmap(tampon, &lecture);
  plein = echantillons.size() >= max_echantillons;
  // The end of the stream goes down the pipeline and comes back on the bus.
  return plein ? GST_FLOW_EOS : GST_FLOW_OK;
}


void Enregistreur::Etat::fin_capture() {
  // The end of stream and a timer can both ask for the end; whichever comes second finds no
  // capture and does nothing.
  if (!capture) return;
  detruit_source(minuterie);
  nettoie();  // stops the streaming thread: the samples are ours alone now
  std::vector<float> sons = rogne_silence(echantillons);
  if (sons.empty()) {
    echoue(ErreurEnregistrement::silence, "nothing but silence");
    return;
  }
  normalise(sons);
  // The callback may hold this because the state owns the encoder, and destroying the encoder
  // drops the callback uncalled.
  encodage = std::make_unique<Encodage>(fichier, std::move(sons), [this](bool ok, std::string detail) {
    if (ok) reussit();
    else echoue(ErreurEnregistrement::ecriture, std::move(detail));
  });
  std::string detail;
  // An encoder that fails to start never calls its callback, so the failure is reported from here.
  if (!encodage->demarre(detail)) echoue(ErreurEnregistrement::ecriture, std::move(detail));
}


// Replaces any timer already set, so at most one is pending: a stop request swaps the long guard
// for the short delay.
void Enregistreur::Etat::arme_minuterie(guint ms) {
  detruit_source(minuterie);
  minuterie = g_timeout_source_new(ms);
  g_source_set_callback(minuterie, sur_minuterie, this, nullptr);
  g_source_attach(minuterie, contexte);
}


// Setting the NULL state waits for the streaming thread. It must therefore not be called from that
// thread, nor with verrou held, since recoit could be waiting for that lock. Repeated calls are
// harmless.
void Enregistreur::Etat::nettoie() {
  detruit_source(minuterie);
  if (capture) {
    g_autoptr(GstBus) bus = gst_element_get_bus(capture);
    gst_bus_remove_watch(bus);
    gst_element_set_state(capture, GST_STATE_NULL);
    gst_object_unref(std::exchange(capture, nullptr));
  }
}


// Can run inside the encoder's own callback and destroy the encoder there. That works because
// Encodage calls its callback last, from a local copy, and detail is held by value here.
void Enregistreur::Etat::echoue(ErreurEnregistrement erreur, std::string detail) {
  nettoie();
  encodage.reset();  // removes its temporary file
  annonce_fin({erreur, std::move(detail)});
}


void Enregistreur::Etat::reussit() { annonce_fin({}); }


void Enregistreur::Etat::annonce_fin(ResultatEnregistrement r) {
  if (fini) return;
  fini = true;
  resultat = std::move(r);
  // Deferred to the main loop so that the caller's fin never runs inside the constructor, even
  // when the source fails at once, nor inside an encoder's handler.
  annonce = g_idle_source_new();
  g_source_set_callback(annonce, sur_annonce, this, nullptr);
  g_source_attach(annonce, contexte);
}


Enregistreur::Enregistreur(std::filesystem::path fichier, OptionsEnregistrement options, Fin fin)
    : etat_(std::make_unique<Etat>()) {
  etat_->fichier = std::move(fichier);
  etat_->options = std::move(options);
  etat_->fin = std::move(fin);
  etat_->contexte = g_main_context_ref_thread_default();
  etat_->demarre();
}


// Destroying the pending announcement is what keeps fin from being called afterwards. When fin
// itself destroys the recorder, annonce is already null. The context is released last, after the
// sources attached to it.
Enregistreur::~Enregistreur() {
  etat_->nettoie();
  etat_->encodage.reset();
  detruit_source(etat_->annonce);
  g_main_context_unref(etat_->contexte);
}


void Enregistreur::arrete() {
  if (!etat_->capture) return;
  // The end of stream travels through the pipeline behind the sound already captured, so that
  // sound still reaches recoit. The timer cuts the wait if it does not come back within a second.
  gst_element_send_event(etat_->capture, gst_event_new_eos());
  etat_->arme_minuterie(DELAI_ARRET_MS);
}


// Between the result and its delivery, fini is true but annonce is still set, so this stays true.
// sur_annonce clears annonce just before calling fin, which therefore already sees false.
bool Enregistreur::en_cours() const { return !etat_->fini || etat_->annonce; }

}  // namespace pimola
