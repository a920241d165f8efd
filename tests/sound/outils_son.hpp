// What the sound tests need around the code they exercise: a throwaway folder,
// scripts that record how they were started, and a look at this process's
// children in /proc to know when every started script has been reaped.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace pimola::test {

// A fresh folder under the system's temporary folder, removed with all it holds.
class DossierTemporaire {
public:
  DossierTemporaire();
  ~DossierTemporaire();
  DossierTemporaire(const DossierTemporaire&) = delete;
  DossierTemporaire& operator=(const DossierTemporaire&) = delete;

  const std::filesystem::path& chemin() const { return chemin_; }
  std::filesystem::path operator/(const std::string& nom) const { return chemin_ / nom; }

private:
  std::filesystem::path chemin_;
};

// Writes a file with the given text, creating its folder.
void ecrit_fichier(const std::filesystem::path& chemin, const std::string& texte);

// Writes a shell script with the given body and makes it executable.
void ecrit_script(const std::filesystem::path& chemin, const std::string& corps);

// Writes a script that appends its first argument, one line a start, to journal.
void ecrit_script_journal(const std::filesystem::path& chemin,
                          const std::filesystem::path& journal);

// The lines of a file; none when it does not exist.
std::vector<std::string> lignes(const std::filesystem::path& chemin);

// The text of a file; empty when it does not exist.
std::string contenu(const std::filesystem::path& chemin);

struct Enfant {
  pid_t pid;
  char etat;  // as /proc shows it: 'Z' for a zombie
};

// This process's children as /proc lists them, finished but unreaped ones included.
std::vector<Enfant> enfants();

// Runs the default main context until this process has no child left, that is
// until every started script has ended and been reaped. False when some child
// is still there after a long grace period (a zombie nobody reaps, or a hang).
bool attend_fin_des_enfants();

// Runs the default main context until this process has no child left, reaping
// the finished ones itself: for tests that start no child watch, together
// with AdopteLesOrphelins.
bool recolte_tous_les_enfants();

// Makes this process adopt, for its lifetime, the orphans of its descendants:
// a player that a script leaves running in the background then becomes a child
// that the test can wait for.
class AdopteLesOrphelins {
public:
  AdopteLesOrphelins();
  ~AdopteLesOrphelins();
  AdopteLesOrphelins(const AdopteLesOrphelins&) = delete;
  AdopteLesOrphelins& operator=(const AdopteLesOrphelins&) = delete;
};

// Runs the default main context until the file has at least n lines.
bool attend_lignes(const std::filesystem::path& chemin, std::size_t n);

// Points one of this process's descriptors (0 or 2) at a file for its lifetime.
class Redirection {
public:
  Redirection(int descripteur, const std::filesystem::path& fichier);
  ~Redirection();
  Redirection(const Redirection&) = delete;
  Redirection& operator=(const Redirection&) = delete;

private:
  int descripteur_;
  int sauvegarde_;
};

// Sets the working folder for its lifetime.
class DossierCourant {
public:
  explicit DossierCourant(const std::filesystem::path& dossier);
  ~DossierCourant();
  DossierCourant(const DossierCourant&) = delete;
  DossierCourant& operator=(const DossierCourant&) = delete;

private:
  std::filesystem::path ancien_;
};

}  // namespace pimola::test
