// What the sound tests need around the code they exercise: a throwaway folder,
// scripts that record how they were started, and a look at this process's
// children in /proc to know when every started script has been reaped.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/outils/dossier_temporaire.hpp"
#include "tests/outils/fichiers.hpp"

namespace pimola::test {

// The shared throw-away folder and file helpers, under this folder's names.
using essai::DossierTemporaire;
using essai::ecrit_fichier;
using essai::ecrit_script;
using essai::ecrit_script_journal;
using essai::lignes;
using essai::lit_fichier;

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

// Runs the default main context until the condition holds; false when it
// still does not after a long grace period.
bool attend_que(const std::function<bool()>& condition);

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
