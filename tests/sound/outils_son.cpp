/*
 * Lets tests wait for child processes and files while the GLib main context keeps running, and
 * changes process-wide state for a limited scope. The waits share one helper and one grace period;
 * those about children list /proc again at each check, so a zombie still counts until it is
 * reaped. The scoped classes act on the whole process and undo their change on destruction, so
 * overlapping ones must end in reverse order.
 */
#include "tests/sound/outils_son.hpp"

#include <fcntl.h>
#include <glib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "tests/outils/boucle.hpp"

namespace pimola::test {

namespace fs = std::filesystem;

namespace {

// Long enough for a loaded machine; only ever reached when something is wrong.
constexpr gint64 DELAI_DE_GRACE_US = 30 * G_USEC_PER_SEC;

// Runs the default main context until the condition holds or the grace
// period ends, then lets it finish what is pending.
template <typename Condition>
bool fait_tourner_jusqu_a(Condition condition) {
  if (!essai::tourne_jusqu_a(condition, DELAI_DE_GRACE_US)) return false;
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  return true;
}

}  // namespace


std::vector<Enfant> enfants() {
  std::vector<Enfant> trouves;
  const pid_t moi = getpid();
  std::error_code erreur;
  for (const auto& entree : fs::directory_iterator("/proc", erreur)) {
    const std::string nom = entree.path().filename().string();
    if (nom.find_first_not_of("0123456789") != std::string::npos) continue;
    // A process may end between the listing and the read: it then has no stat.
    const std::string stat = lit_fichier(entree.path() / "stat");
    // The name in parentheses may itself hold spaces or ')', so fields are counted from the last
    // one: "42 (a) b) S 7" gives state S and parent 7.
    const auto fin_du_nom = stat.rfind(')');
    if (fin_du_nom == std::string::npos) continue;
    std::istringstream champs(stat.substr(fin_du_nom + 1));
    char etat = 0;
    pid_t parent = 0;
    champs >> etat >> parent;
    if (champs && parent == moi) trouves.push_back({std::stoi(nom), etat});
  }
  return trouves;
}


bool attend_fin_des_enfants() {
  return fait_tourner_jusqu_a([] { return enfants().empty(); });
}


bool recolte_tous_les_enfants() {
  return fait_tourner_jusqu_a([] {
    // Waiting on each listed pid with WNOHANG never blocks on a running child.
    for (const Enfant& e : enfants())
      if (e.etat == 'Z') waitpid(e.pid, nullptr, WNOHANG);
    return enfants().empty();
  });
}


AdopteLesOrphelins::AdopteLesOrphelins() { prctl(PR_SET_CHILD_SUBREAPER, 1); }


AdopteLesOrphelins::~AdopteLesOrphelins() { prctl(PR_SET_CHILD_SUBREAPER, 0); }


bool attend_que(const std::function<bool()>& condition) { return fait_tourner_jusqu_a(condition); }


bool attend_lignes(const fs::path& chemin, std::size_t n) {
  return fait_tourner_jusqu_a([&] { return lignes(chemin).size() >= n; });
}


Redirection::Redirection(int descripteur, const fs::path& fichier)
    : descripteur_(descripteur), sauvegarde_(fcntl(descripteur, F_DUPFD_CLOEXEC, 3)) {
  // Text already buffered must reach the old target before the switch.
  std::fflush(nullptr);
  const int ouvert = open(fichier.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (sauvegarde_ < 0 || ouvert < 0) throw std::system_error(errno, std::generic_category());
  // dup2 leaves close-on-exec off on the copy, so started scripts inherit the redirected stream
  // but not the saved descriptor.
  dup2(ouvert, descripteur_);
  close(ouvert);
}


Redirection::~Redirection() {
  std::fflush(nullptr);
  dup2(sauvegarde_, descripteur_);
  close(sauvegarde_);
}


DossierCourant::DossierCourant(const fs::path& dossier) : ancien_(fs::current_path()) {
  fs::current_path(dossier);
}


DossierCourant::~DossierCourant() {
  // The error code keeps a failed return from throwing out of the destructor.
  std::error_code ignore;
  fs::current_path(ancien_, ignore);
}

}  // namespace pimola::test
