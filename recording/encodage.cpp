/*
 * Turns a block of mono samples into an Ogg Vorbis file through a GStreamer pipeline fed from
 * memory. demarre opens the temporary file, builds the pipeline on its descriptor, queues the
 * samples and starts it. The bus watch then brings the end of stream to termine, which puts the
 * file in place, or an error, which leaves the temporary file to the destructor. The pipeline must
 * be stopped before the descriptor is synced or closed, since the sink writes to it from a
 * streaming thread.
 */
#include "recording/encodage.hpp"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <gst/app/gstappsrc.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "common/protege.hpp"
#include "recording/nettoyage.hpp"
#include "recording/voix_enseignant.hpp"

namespace pimola {

namespace {

// construit and pousse look elements up by the names entree, encodeur and sortie. With sync=false
// the sink writes as fast as the encoder runs, not at playback speed.
constexpr const char* CHAINE_ENCODAGE =
    "appsrc name=entree format=time ! audioconvert ! vorbisenc name=encodeur quality=0.5 ! oggmux"
    " ! fdsink name=sortie sync=false";


gboolean sur_message_encodage(GstBus*, GstMessage* message, gpointer donnees) noexcept {
  auto* encodage = static_cast<Encodage*>(donnees);
  protege("recording encoder bus", [&] { encodage->sur_message(message); });
  return G_SOURCE_CONTINUE;
}

}  // namespace


Encodage::Encodage(std::filesystem::path fichier, std::vector<float> echantillons, Fin fin)
    : fichier_(std::move(fichier)), echantillons_(std::move(echantillons)), fin_(std::move(fin)) {}


// Stops without calling fin_. The descriptor goes after the pipeline, which may still be writing
// to it.
Encodage::~Encodage() {
  arrete_pipeline();
  if (fd_ >= 0) close(fd_);
  // Only the temporary file this object made, never the target.
  if (!temporaire_.empty()) g_unlink(temporaire_.c_str());
}


bool Encodage::demarre(std::string& detail) {
  if (!ouvre_temporaire(detail) || !construit(detail)) {
    arrete_pipeline();
    return false;
  }
  // appsrc queues the buffer and the end of stream until the pipeline runs, so both can go in
  // before it starts.
  pousse();
  if (gst_element_set_state(pipeline_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    detail = "the encoder does not start";
    arrete_pipeline();
    return false;
  }
  return true;
}


bool Encodage::ouvre_temporaire(std::string& detail) {
  std::error_code erreur;
  std::filesystem::create_directories(fichier_.parent_path(), erreur);
  // For a/mot.ogg this gives a/.mot.ogg.XXXXXX. Staying in the target's folder keeps the later
  // rename within one file system, where it replaces the name in one step.
  const std::string modele = (fichier_.parent_path() / ("." + fichier_.filename().string() + ".XXXXXX")).string();
  g_autofree char* nom = g_strdup(modele.c_str());
  fd_ = g_mkstemp_full(nom, O_WRONLY | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    detail = std::string("cannot write in ") + fichier_.parent_path().string() + ": " + std::strerror(errno);
    return false;
  }
  temporaire_ = nom;
  return true;
}


bool Encodage::construit(std::string& detail) {
  GError* erreur = nullptr;
  pipeline_ = gst_parse_launch_full(CHAINE_ENCODAGE, nullptr, GST_PARSE_FLAG_FATAL_ERRORS, &erreur);
  if (!pipeline_) {
    g_autoptr(GError) a_liberer = erreur;
    detail = erreur ? erreur->message : "cannot build the encoder";
    return false;
  }
  g_autoptr(GstElement) encodeur = gst_bin_get_by_name(GST_BIN(pipeline_), "encodeur");
  // Set before the start because the encoder writes its tags in the stream's header packets.
  gst_tag_setter_add_tags(GST_TAG_SETTER(encodeur), GST_TAG_MERGE_REPLACE, GST_TAG_COMMENT,
                          MARQUE_ENREGISTREMENT, nullptr);
  g_autoptr(GstElement) sortie = gst_bin_get_by_name(GST_BIN(pipeline_), "sortie");
  g_object_set(sortie, "fd", fd_, nullptr);
  g_autoptr(GstBus) bus = gst_element_get_bus(pipeline_);
  gst_bus_add_watch(bus, sur_message_encodage, this);
  return true;
}


// The whole recording goes in as one buffer: five seconds of mono floats are
// under a megabyte.
void Encodage::pousse() {
  g_autoptr(GstElement) entree = gst_bin_get_by_name(GST_BIN(pipeline_), "entree");
  g_autoptr(GstCaps) format = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "F32LE",
      "layout", G_TYPE_STRING, "interleaved", "channels", G_TYPE_INT, 1, "rate", G_TYPE_INT, ENREGISTREMENT_TAUX, nullptr);
  gst_app_src_set_caps(GST_APP_SRC(entree), format);
  const gsize taille = echantillons_.size() * sizeof(float);
  GstBuffer* tampon = gst_buffer_new_allocate(nullptr, taille, nullptr);
  gst_buffer_fill(tampon, 0, echantillons_.data(), taille);
  GST_BUFFER_PTS(tampon) = 0;
  GST_BUFFER_DURATION(tampon) = gst_util_uint64_scale(echantillons_.size(), GST_SECOND, ENREGISTREMENT_TAUX);
  // The push takes ownership of the buffer, so it is not released here.
  gst_app_src_push_buffer(GST_APP_SRC(entree), tampon);
  gst_app_src_end_of_stream(GST_APP_SRC(entree));
}


void Encodage::sur_message(GstMessage* message) {
  if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
    termine();
  } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
    g_autoptr(GError) erreur = nullptr;
    gst_message_parse_error(message, &erreur, nullptr);
    arrete_pipeline();
    // Moved to a local because the call may destroy this object, and fin_ with it.
    Fin fin = std::move(fin_);
    if (fin) fin(false, erreur ? erreur->message : "encoder error");
  }
}


// The data goes to disk before the name, so that a crash leaves either the
// old recording or the whole new one.
void Encodage::termine() {
  arrete_pipeline();
  // A file put there by hand under this name is not replaced.
  const bool libre = !chemin_occupe(fichier_) || enregistrement_present(fichier_);
  // fd_ becomes -1 even if close fails, so the destructor cannot close the same number twice. If
  // an earlier test fails, fd_ stays open for the destructor.
  const bool ecrit = libre && fsync(fd_) == 0 && close(std::exchange(fd_, -1)) == 0;
  const bool renomme = ecrit && g_rename(temporaire_.c_str(), fichier_.c_str()) == 0;
  std::string detail = renomme ? "" : !libre ? fichier_.string() + " was not made here"
                                   : std::string("cannot write ") + fichier_.string() + ": " + std::strerror(errno);
  if (renomme) temporaire_.clear();
  Fin fin = std::move(fin_);
  if (fin) fin(renomme, std::move(detail));
}


// Can be called again at no cost. The watch goes first so that no later message reaches this
// object; the NULL state then ends the streaming threads.
void Encodage::arrete_pipeline() {
  if (!pipeline_) return;
  g_autoptr(GstBus) bus = gst_element_get_bus(pipeline_);
  gst_bus_remove_watch(bus);
  gst_element_set_state(pipeline_, GST_STATE_NULL);
  gst_object_unref(std::exchange(pipeline_, nullptr));
}

}  // namespace pimola
