#include "app/apres_image.hpp"

#include "common/protege.hpp"

#include <utility>

namespace pimola {

ApresImage::~ApresImage() {
  if (source_) g_source_remove(source_);
}


void ApresImage::demande(GtkWidget* widget, std::function<void()> travail) {
  annule();
  widget_ = widget;
  travail_ = std::move(travail);
  rappel_ = gtk_widget_add_tick_callback(widget, sur_image, this, nullptr);
}


void ApresImage::annule() {
  if (rappel_) gtk_widget_remove_tick_callback(widget_, rappel_);
  rappel_ = 0;
  if (source_) g_source_remove(source_);
  source_ = 0;
  travail_ = nullptr;
}


// The frame is being made: the work waits until it is painted and the
// window idle.
gboolean ApresImage::sur_image(GtkWidget*, GdkFrameClock*, gpointer donnees) noexcept {
  auto* self = static_cast<ApresImage*>(donnees);
  self->rappel_ = 0;
  self->source_ = g_idle_add_full(G_PRIORITY_LOW, au_repos, self, nullptr);
  return G_SOURCE_REMOVE;
}


gboolean ApresImage::au_repos(gpointer donnees) noexcept {
  auto* self = static_cast<ApresImage*>(donnees);
  self->source_ = 0;
  // Taken out first: the work may ask for the next run.
  std::function<void()> travail = std::exchange(self->travail_, nullptr);
  if (travail) protege(self->nom_, travail);
  return G_SOURCE_REMOVE;
}

}  // namespace pimola
