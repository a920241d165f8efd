// A file read in blocks of 64 KiB for the decoders whose libraries ask for a
// few bytes at a time: a file of a million tiny records then costs a few
// hundred reads, not millions. Bytes to pass over beyond the block are not
// read at all: the reading position moves past them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pimola {

class LectureTamponnee {
public:
  static constexpr std::size_t TAILLE_BLOC = 64 * 1024;

  // Reads from fd's current position on.
  explicit LectureTamponnee(int fd);

  // Copies up to n bytes into cible; fewer only at the end of the file or on
  // a read error.
  std::size_t lit(void* cible, std::size_t n);

  // Passes n bytes: those in the block are dropped, the others are never
  // read. False when the position cannot move; passing beyond the end of the
  // file succeeds, and the next read then gives nothing.
  bool saute(std::uint64_t n);

private:
  bool remplit();

  int fd_;
  std::vector<std::uint8_t> bloc_;
  std::size_t debut_ = 0;
  std::size_t fin_ = 0;
};

}  // namespace pimola
