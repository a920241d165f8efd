/*
 * Decodes a file through a GStreamer pipeline ending in an appsink, whose samples are pulled one
 * by one and joined into a single vector of floats. Samples are returned only if the stream
 * reached its end without an error message and held some sound. The header check reads the raw
 * bytes instead, without a pipeline.
 */
#include "lecture_ogg.hpp"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <cmath>
#include <string>

#include "tests/outils/fichiers.hpp"

namespace pimola::essai {

namespace {

void ajoute(GstSample* echantillon, std::vector<float>& sortie) {
  GstBuffer* tampon = gst_sample_get_buffer(echantillon);
  GstMapInfo lecture;
  if (gst_buffer_map(tampon, &lecture, GST_MAP_READ)) {
    const auto* f = reinterpret_cast<const float*>(lecture.data);
    sortie.insert(sortie.end(), f, f + lecture.size / sizeof(float));
    gst_buffer_unmap(tampon, &lecture);
  }
}

}  // namespace


std::optional<std::vector<float>> decode_ogg(const std::filesystem::path& fichier) {
  gst_init(nullptr, nullptr);
  // Escaped so that a quote or backslash in the path does not break the quoted value in the
  // description.
  g_autofree char* emplacement = g_strescape(fichier.c_str(), nullptr);
  const std::string description = std::string("filesrc location=\"") + emplacement +
      "\" ! oggdemux ! vorbisdec ! audioconvert ! audioresample"
      " ! audio/x-raw,format=F32LE,channels=1,rate=48000 ! appsink name=s sync=false";
  g_autoptr(GstElement) pipeline = gst_parse_launch(description.c_str(), nullptr);
  if (!pipeline) return std::nullopt;
  g_autoptr(GstElement) puits = gst_bin_get_by_name(GST_BIN(pipeline), "s");
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  std::vector<float> sortie;
  // Null comes at the end of the stream or after five seconds without a sample, so a stalled
  // pipeline cannot hang the caller.
  while (GstSample* echantillon = gst_app_sink_try_pull_sample(GST_APP_SINK(puits), 5 * GST_SECOND)) {
    ajoute(echantillon, sortie);
    gst_sample_unref(echantillon);
  }
  g_autoptr(GstBus) bus = gst_element_get_bus(pipeline);
  g_autoptr(GstMessage) erreur = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
  // Asked before the pipeline goes to NULL: a stopped appsink also reports end of stream, which
  // would hide a stall.
  const bool fini = gst_app_sink_is_eos(GST_APP_SINK(puits));
  gst_element_set_state(pipeline, GST_STATE_NULL);
  if (erreur || !fini || sortie.empty()) return std::nullopt;
  return sortie;
}


bool entete_ogg_vorbis(const std::filesystem::path& fichier) {
  const std::string octets = lit_fichier(fichier);
  // A first page with one segment has a 28-byte header, so the packet's type byte and name fill
  // bytes 28 to 34.
  return octets.size() > 35 && octets.compare(0, 4, "OggS") == 0 && octets.compare(28, 7, "\x01vorbis") == 0;
}


double rms(const std::vector<float>& echantillons) {
  double s = 0.0;
  for (float e : echantillons) s += static_cast<double>(e) * e;
  return echantillons.empty() ? 0.0 : std::sqrt(s / static_cast<double>(echantillons.size()));
}

}  // namespace pimola::essai
