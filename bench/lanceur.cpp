/*
 * Runs a command as a child process and measures its CPU time from the usage record the kernel
 * hands back when the child is reaped.
 */
#include "bench/lanceur.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>

extern char** environ;

namespace pimola::bench {

double lance(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only standard output is redirected; error messages still go to this process's stderr.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int erreur = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (erreur != 0) return -1.0;
  int statut = 0;
  rusage usage{};
  // wait4 reports this child alone, where getrusage with RUSAGE_CHILDREN would add up earlier ones
  // too.
  if (wait4(pid, &statut, 0, &usage) != pid) return -1.0;
  if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0) return -1.0;
  // 1 s and 250000 µs give 1.25.
  const auto secondes = [](timeval t) { return t.tv_sec + t.tv_usec / 1e6; };
  return secondes(usage.ru_utime) + secondes(usage.ru_stime);
}

std::string fixtures() {
  const char* dossier = std::getenv("PIMOLA_BENCH_FIXTURES");
  return dossier ? dossier : "fixtures";
}

}  // namespace pimola::bench
