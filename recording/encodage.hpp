// Writing cleaned samples as Vorbis in Ogg: into a temporary file made in the
// target's folder, renamed over the target only once the encoder has
// finished and the data is on disk. A failure, or destroying the object
// before the end, removes the temporary file and leaves the target as it was.
#pragma once

#include <gst/gst.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pimola {

class Encodage {
public:
  // Called once from the main context's bus watch, as the handler's last act
  // (the object may be destroyed from it).
  using Fin = std::function<void(bool ok, std::string detail)>;

  Encodage(std::filesystem::path fichier, std::vector<float> echantillons, Fin fin);
  ~Encodage();
  Encodage(const Encodage&) = delete;
  Encodage& operator=(const Encodage&) = delete;

  // Makes the folder and the temporary file and starts the encoder. False,
  // with `detail` set and nothing left behind, when it cannot start; `fin` is
  // then never called.
  bool demarre(std::string& detail);

  void sur_message(GstMessage* message);

private:
  bool ouvre_temporaire(std::string& detail);
  bool construit(std::string& detail);
  void pousse();
  void termine();
  void arrete_pipeline();

  std::filesystem::path fichier_;
  std::filesystem::path temporaire_;
  int fd_ = -1;
  std::vector<float> echantillons_;
  Fin fin_;
  GstElement* pipeline_ = nullptr;
};

}  // namespace pimola
