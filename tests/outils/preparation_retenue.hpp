// A picture preparation that a test holds back: while its gate is closed, a
// call waits on its worker until the test opens the gate, then gives what the
// inner preparation gives (prepare_image by default). Every call is noted:
// its arguments, whether its cancellable was cancelled, and whether its task
// is over (its cancellable finalized, which happens once the task's result
// has been handed back and dropped).
#pragma once

#include <gio/gio.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "hands/prechargement.hpp"
#include "hands/preparation.hpp"

namespace pimola::essai {

class PreparationRetenue {
public:
  struct Appel {
    Demande demande;
    bool annulee = false;
    bool finie = false;
  };

  explicit PreparationRetenue(Preparation interieure = {}) : etat_(std::make_shared<Etat>()) {
    etat_->interieure = interieure ? std::move(interieure) : [](const auto& c, double a, int e, GCancellable* x) {
      return prepare_image(c, a, e, x);
    };
  }

  // A call still held when the test ends goes on.
  ~PreparationRetenue() { ouvre(); }
  PreparationRetenue(const PreparationRetenue&) = delete;
  PreparationRetenue& operator=(const PreparationRetenue&) = delete;

  // The function to hand to Prechargement or OptionsFenetre.
  Preparation fonction() const {
    return [etat = etat_](const std::optional<std::filesystem::path>& chemin, double angle, int echelle,
                          GCancellable* annulation) { return etat->appel(chemin, angle, echelle, annulation); };
  }

  void ferme() { change_porte(false); }
  void ouvre() { change_porte(true); }

  // Called on the worker at each call, before it waits (tests hand work to
  // their main loop from there with g_idle_add).
  void sur_appel(std::function<void()> rappel) {
    std::lock_guard verrou(etat_->m);
    etat_->sur_appel = std::move(rappel);
  }

  std::size_t appels() const {
    std::lock_guard verrou(etat_->m);
    return etat_->appels.size();
  }

  Appel appel(std::size_t i) const {
    std::lock_guard verrou(etat_->m);
    return etat_->appels.at(i);
  }

  // Waits, up to the delay, until n calls have been made.
  bool attend_appels(std::size_t n, std::chrono::milliseconds delai = std::chrono::seconds(5)) const {
    std::unique_lock verrou(etat_->m);
    return etat_->cv.wait_for(verrou, delai, [&] { return etat_->appels.size() >= n; });
  }

private:
  struct Etat : std::enable_shared_from_this<Etat> {
    mutable std::mutex m;
    std::condition_variable cv;
    bool ouverte = true;
    std::deque<Appel> appels;  // stable addresses: the cancellables point into it
    std::function<void()> sur_appel;
    Preparation interieure;

    ImageRGBA appel(const std::optional<std::filesystem::path>& chemin, double angle, int echelle,
                    GCancellable* annulation) {
      std::unique_lock verrou(m);
      appels.push_back({{chemin, angle, echelle}});
      Appel* note = &appels.back();
      // Noted as cancelled at once when it already is.
      if (annulation) {
        g_cancellable_connect(annulation, G_CALLBACK(+[](GCancellable*, gpointer n) {
          static_cast<Appel*>(n)->annulee = true;
        }), note, nullptr);
        g_object_set_data_full(G_OBJECT(annulation), "pimola-essai-appel", new Fin{shared_from_this(), note},
                               [](gpointer f) { static_cast<Fin*>(f)->note(); delete static_cast<Fin*>(f); });
      }
      if (sur_appel) sur_appel();
      cv.notify_all();
      g_main_context_wakeup(nullptr);
      // A test that fails leaves no worker behind for long.
      cv.wait_for(verrou, std::chrono::seconds(30), [&] { return ouverte; });
      verrou.unlock();
      return interieure(chemin, angle, echelle, annulation);
    }
  };

  // Notes that a call's cancellable is gone, on whichever thread drops it last.
  struct Fin {
    std::shared_ptr<Etat> etat;
    Appel* appel;
    void note() const {
      { std::lock_guard verrou(etat->m); appel->finie = true; }
      etat->cv.notify_all();
      g_main_context_wakeup(nullptr);
    }
  };

  void change_porte(bool ouverte) {
    { std::lock_guard verrou(etat_->m); etat_->ouverte = ouverte; }
    etat_->cv.notify_all();
  }

  std::shared_ptr<Etat> etat_;
};

}  // namespace pimola::essai
