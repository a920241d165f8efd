/*
 * Runs each picture's preparation in a GTask thread and brings the result back to the main loop.
 * lance() records a Commande and starts the task, travaille() computes the picture, and revient()
 * stores it in the Commande, where prend() collects it. The list of Commande needs no lock, since
 * a worker sees only its Travail and the cancellable. The list owns each Commande while the task's
 * Retour holds weak pointers, so erasing an entry is enough for a late result to be ignored.
 */
#include "hands/prechargement.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "common/glib_ptr.hpp"
#include "common/protege.hpp"
#include "hands/preparation.hpp"

namespace pimola {

namespace {

// One picture started, as the main loop sees it.
struct Commande {
  Demande demande;
  RefPtr<GCancellable> annulation;
  std::optional<ImageRGBA> image;
  // Set even when no picture came, so that a failed preparation counts as back and en_cours() does
  // not wait for it forever.
  bool revenue = false;
};

// What a worker holds: its own copy of the arguments, nothing of the window.
struct Travail {
  Preparation preparation;
  Demande demande;
};

void detruit_travail(gpointer travail) noexcept { delete static_cast<Travail*>(travail); }
void detruit_image(gpointer image) noexcept { delete static_cast<ImageRGBA*>(image); }

ImageRGBA prepare_par_defaut(const std::optional<std::filesystem::path>& chemin, double angle,
                             int echelle, GCancellable* annulation) {
  return prepare_image(chemin, angle, echelle, annulation);
}


// On the worker. Work cancelled before it began is not done at all; a
// preparation that throws (memory ran out) gives no picture.
void travaille(GTask* tache, gpointer, gpointer donnees, GCancellable* annulation) noexcept {
  const auto* travail = static_cast<const Travail*>(donnees);
  ImageRGBA* image = nullptr;
  if (!g_cancellable_is_cancelled(annulation))
    image = protege("prechargement", [&] {
      const Demande& d = travail->demande;
      return new ImageRGBA(travail->preparation(d.chemin, d.angle, d.echelle, annulation));
    }, image);
  // A null result is returned too, because revient() must run for the Commande to count as back.
  // detruit_image frees a result that is never propagated.
  g_task_return_pointer(tache, image, detruit_image);
}

}  // namespace


struct Prechargement::Interne {
  Preparation preparation;
  std::vector<std::shared_ptr<Commande>> commandes;
  std::function<void()> suite;
  std::size_t servies = 0;

  ~Interne() { annule_tout(); }

  void annule_tout() {
    // The task has its own reference to the cancellable, so a worker can still read it once
    // clear() has released the Commande.
    for (const auto& c : commandes) g_cancellable_cancel(c->annulation.get());
    commandes.clear();
  }

  bool en_cours() const {
    return std::any_of(commandes.begin(), commandes.end(), [](const auto& c) { return !c->revenue; });
  }

  std::shared_ptr<Commande> trouve(const Demande& demande) const {
    const auto c = std::find_if(commandes.begin(), commandes.end(),
                                [&](const auto& x) { return x->demande == demande; });
    return c == commandes.end() ? nullptr : *c;
  }
};


namespace {

// Who a returning picture belongs to; either may be gone by then.
struct Retour {
  std::weak_ptr<Prechargement::Interne> interne;
  std::weak_ptr<Commande> commande;
};


// On the main loop, whether the picture was dropped or not.
void revient(GObject*, GAsyncResult* resultat, gpointer donnees) noexcept {
  const std::unique_ptr<Retour> retour(static_cast<Retour*>(donnees));
  protege("prechargement_revient", [&] {
    // A GTask checks its cancellable by default: once cancelled it propagates null, even if the
    // worker had finished its picture.
    const std::unique_ptr<ImageRGBA> image(
        static_cast<ImageRGBA*>(g_task_propagate_pointer(G_TASK(resultat), nullptr)));
    // Held until the end of this function, so that the call below may destroy the Prechargement
    // without freeing the state in use here.
    const auto interne = retour->interne.lock();
    const auto commande = retour->commande.lock();
    if (!interne || !commande) return;
    commande->revenue = true;
    if (image) commande->image = std::move(*image);
    if (interne->en_cours() || !interne->suite) return;
    // The call may start or drop pictures: it is taken out first.
    std::exchange(interne->suite, {})();
  });
}

}  // namespace


Prechargement::Prechargement(Preparation preparation) : interne_(std::make_shared<Interne>()) {
  interne_->preparation = preparation ? std::move(preparation) : prepare_par_defaut;
}

Prechargement::~Prechargement() = default;

// The object moved from is left empty and usable.
Prechargement::Prechargement(Prechargement&& autre)
    : interne_(std::exchange(autre.interne_, std::make_shared<Interne>())) {
  autre.interne_->preparation = prepare_par_defaut;
}


Prechargement& Prechargement::operator=(Prechargement&& autre) {
  // Without this test, moving an object onto itself would replace its preparation with the default
  // one.
  if (this != &autre) {
    interne_ = std::exchange(autre.interne_, std::make_shared<Interne>());
    autre.interne_->preparation = prepare_par_defaut;
  }
  return *this;
}


void Prechargement::lance(const Demande& demande) {
  // A picture that came back but was not taken, even a failed one, still counts as started and is
  // not prepared again.
  if (interne_->trouve(demande)) return;
  auto commande = std::make_shared<Commande>();
  commande->demande = demande;
  commande->annulation = take_ref(g_cancellable_new());
  GTask* tache = g_task_new(nullptr, commande->annulation.get(), revient,
                            new Retour{interne_, commande});
  // Set before the thread starts, with a copy of the preparation, so that the worker never reads
  // interne_.
  g_task_set_task_data(tache, new Travail{interne_->preparation, demande}, detruit_travail);
  interne_->commandes.push_back(std::move(commande));
  g_task_run_in_thread(tache, travaille);
  g_object_unref(tache);
}


void Prechargement::ne_garde_que(const Demande& a, const Demande& b) {
  std::erase_if(interne_->commandes, [&](const std::shared_ptr<Commande>& c) {
    if (c->demande == a || c->demande == b) return false;
    g_cancellable_cancel(c->annulation.get());
    return true;
  });
}


void Prechargement::oublie() {
  interne_->annule_tout();
  interne_->suite = {};
}


bool Prechargement::lancee(const Demande& demande) const { return interne_->trouve(demande) != nullptr; }


bool Prechargement::prete(const Demande& demande) const {
  const auto commande = interne_->trouve(demande);
  return commande && commande->revenue;
}


std::optional<ImageRGBA> Prechargement::prend(const Demande& demande) {
  const auto commande = interne_->trouve(demande);
  if (!commande || !commande->revenue) return std::nullopt;
  // The local pointer keeps the Commande alive past the erase. A failed one is removed as well, so
  // lance() can try the same demand again, but servies leaves it out.
  std::erase(interne_->commandes, commande);
  if (commande->image) ++interne_->servies;
  return std::move(commande->image);
}


void Prechargement::quand_pretes(std::function<void()> suite) {
  if (!interne_->en_cours()) {
    // Cleared before the call, not after: the call may itself register a new one, which must
    // survive.
    interne_->suite = {};
    if (suite) suite();
    return;
  }
  interne_->suite = std::move(suite);
}


std::size_t Prechargement::en_attente() const { return interne_->commandes.size(); }
std::size_t Prechargement::servies() const { return interne_->servies; }
bool Prechargement::en_cours() const { return interne_->en_cours(); }

}  // namespace pimola
