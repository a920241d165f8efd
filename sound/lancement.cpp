#include "sound/lancement.hpp"

#include <spawn.h>
#include <unistd.h>

#include <string>

namespace pimola {

namespace {

// The game's files, sockets and pipes are none of the script's business: the
// child keeps the standard three descriptors only.
class ActionsDuFils {
public:
  ActionsDuFils()
      : initialise_(posix_spawn_file_actions_init(&actions_) == 0),
        pret_(initialise_ && posix_spawn_file_actions_addclosefrom_np(&actions_, 3) == 0) {}
  ~ActionsDuFils() {
    if (initialise_) posix_spawn_file_actions_destroy(&actions_);
  }
  ActionsDuFils(const ActionsDuFils&) = delete;
  ActionsDuFils& operator=(const ActionsDuFils&) = delete;

  bool pret() const { return pret_; }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
  posix_spawn_file_actions_t actions_{};
  bool initialise_ = false;
  bool pret_ = false;
};


// A group of its own, set up in the child before the script runs: by the time
// the call returns, a signal to the group reaches the script.
class AttributsDuFils {
public:
  explicit AttributsDuFils(Groupe groupe)
      : initialise_(posix_spawnattr_init(&attributs_) == 0),
        pret_(initialise_ && (groupe == Groupe::celui_du_jeu || met_son_groupe())) {}
  ~AttributsDuFils() {
    if (initialise_) posix_spawnattr_destroy(&attributs_);
  }
  AttributsDuFils(const AttributsDuFils&) = delete;
  AttributsDuFils& operator=(const AttributsDuFils&) = delete;

  bool pret() const { return pret_; }
  const posix_spawnattr_t* get() const { return &attributs_; }

private:
  bool met_son_groupe() {
    return posix_spawnattr_setpgroup(&attributs_, 0) == 0 &&
           posix_spawnattr_setflags(&attributs_, POSIX_SPAWN_SETPGROUP) == 0;
  }

  posix_spawnattr_t attributs_{};
  bool initialise_ = false;
  bool pret_ = false;
};

}  // namespace


std::optional<pid_t> lance_script(const std::filesystem::path& script,
                                  const std::filesystem::path& son, Groupe groupe) {
  std::string programme = script.string();
  std::string argument = son.string();
  char* argv[] = {programme.data(), argument.data(), nullptr};
  const ActionsDuFils actions;
  const AttributsDuFils attributs(groupe);
  pid_t pid = 0;
  if (!actions.pret() || !attributs.pret()) return std::nullopt;
  if (posix_spawn(&pid, programme.c_str(), actions.get(), attributs.get(), argv, environ) != 0)
    return std::nullopt;
  return pid;
}

}  // namespace pimola
