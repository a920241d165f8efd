// Whether a PNG or JPEG file really reaches its end. The incremental decoder
// accepts a file cut short and hands back a picture whose missing rows are
// filled with whatever it had; a truncated file must show the placeholder
// instead. Following the file's own structure (PNG chunks up to IEND, JPEG
// segments up to EOI) tells a whole file from a cut one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pimola {

class SuiviFin {
public:
  // Fed with the file's bytes in order, as they are read. Gives how many of
  // them belong to the picture: all of them, until its end is among them.
  std::size_t nourrit(const std::uint8_t* octets, std::size_t n);

  // True once the end is read: whatever follows it is not the picture's. A
  // format other than PNG and JPEG never ends here: all its bytes are the
  // picture's, and its end is left to the decoder.
  bool fini() const { return etape_ == Etape::fini; }

private:
  enum class Format { inconnu, png, jpeg, autre };
  // Where the reading stands in the file's structure.
  enum class Etape { debut, entete, saute, prefixe, marqueur, longueur, fini, invalide };

  void debut(std::uint8_t o);
  void octet_png(std::uint8_t o);
  void octet_jpeg(std::uint8_t o);
  void marqueur_jpeg(std::uint8_t m);
  void fin_saut();

  Format format_ = Format::inconnu;
  Etape etape_ = Etape::debut;
  std::uint8_t premiers_[8] = {};
  std::size_t lus_ = 0;          // bytes of the signature or of a header read so far
  std::uint64_t a_sauter_ = 0;   // bytes of a chunk or segment still to skip
  std::uint32_t valeur_ = 0;     // chunk length or segment length being read
  bool dernier_ = false;         // the chunk being skipped is IEND
};

}  // namespace pimola
