// Work for once a widget's next frame is painted and the main loop is idle:
// the frame does not wait for it. One run is pending at a time; a new request
// takes the place of the pending one.
#pragma once

#include <gtk/gtk.h>

#include <functional>

namespace pimola {

class ApresImage {
public:
  explicit ApresImage(const char* nom) : nom_(nom) {}
  ApresImage(const ApresImage&) = delete;
  ApresImage& operator=(const ApresImage&) = delete;
  // The owner cancels a pending run before its widget goes (in its dispose):
  // by then only the idle step is left to remove.
  ~ApresImage();

  void demande(GtkWidget* widget, std::function<void()> travail);
  void annule();
  bool en_attente() const { return rappel_ != 0 || source_ != 0; }

private:
  static gboolean sur_image(GtkWidget*, GdkFrameClock*, gpointer donnees) noexcept;
  static gboolean au_repos(gpointer donnees) noexcept;

  const char* nom_;  // names the work in the log when it fails
  GtkWidget* widget_ = nullptr;
  guint rappel_ = 0;  // the frame after which to run, 0: none
  guint source_ = 0;  // the idle run, 0: none
  std::function<void()> travail_;
};

}  // namespace pimola
