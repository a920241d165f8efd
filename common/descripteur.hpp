// The one owner of an open file descriptor: it moves, never copies, so the
// descriptor is closed exactly once, by whoever holds it last.
#pragma once

#include <unistd.h>

#include <utility>

namespace pimola {

class Descripteur {
public:
  explicit Descripteur(int fd) noexcept : fd_(fd) {}
  Descripteur(Descripteur&& autre) noexcept : fd_(std::exchange(autre.fd_, -1)) {}
  Descripteur& operator=(Descripteur&& autre) noexcept {
    if (this != &autre) {
      ferme();
      fd_ = std::exchange(autre.fd_, -1);
    }
    return *this;
  }
  Descripteur(const Descripteur&) = delete;
  Descripteur& operator=(const Descripteur&) = delete;
  ~Descripteur() { ferme(); }

  // -1 when the open failed or the descriptor has moved on.
  int get() const noexcept { return fd_; }

private:
  void ferme() noexcept {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

  int fd_;
};

}  // namespace pimola
