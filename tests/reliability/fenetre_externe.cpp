#include "tests/reliability/fenetre_externe.hpp"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace pimola::fiabilite {

namespace {

// The class hint of a window is "pimola" for the game's windows.
bool est_du_jeu(Display* d, Window w) {
  XClassHint classe{};
  if (!XGetClassHint(d, w, &classe)) return false;
  const bool jeu = classe.res_name && std::strcmp(classe.res_name, "pimola") == 0;
  XFree(classe.res_name);
  XFree(classe.res_class);
  return jeu;
}


// The process that made the window, as its _NET_WM_PID property says.
long pid_de(Display* d, Window w) {
  const Atom nom = XInternAtom(d, "_NET_WM_PID", True);
  if (nom == 0) return -1;
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, reste = 0;
  unsigned char* valeur = nullptr;
  long pid = -1;
  if (XGetWindowProperty(d, w, nom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &reste, &valeur) == Success &&
      valeur && type == XA_CARDINAL && format == 32 && n == 1)
    pid = *reinterpret_cast<const long*>(valeur);
  if (valeur) XFree(valeur);
  return pid;
}


long aire_visible(Display* d, Window w) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return 0;
  return static_cast<long>(a.width) * a.height;
}

// A window of another test's game may go between the listing and the
// questions about it: the error is the answer "not ours", not a reason for
// Xlib's default handler to end the test (and leave its game running).
int ignore_erreur(Display*, XErrorEvent*) { return 0; }


// A connection of its own to the display, closed on leaving.
struct Connexion {
  Display* d;
  Connexion() : d((XSetErrorHandler(ignore_erreur), XOpenDisplay(nullptr))) {}
  ~Connexion() {
    if (d) XCloseDisplay(d);
  }
  Connexion(const Connexion&) = delete;
  Connexion& operator=(const Connexion&) = delete;
};


// The largest shown top-level window of the game `pid`.
std::optional<unsigned long> fenetre_sur(Display* d, int pid) {
  Window racine = 0, parent = 0, *enfants = nullptr;
  unsigned int n = 0;
  std::optional<unsigned long> trouvee;
  long plus_grande = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &racine, &parent, &enfants, &n)) return std::nullopt;
  for (unsigned int i = 0; i < n; ++i) {
    const long aire = est_du_jeu(d, enfants[i]) && pid_de(d, enfants[i]) == pid ? aire_visible(d, enfants[i]) : 0;
    if (aire > plus_grande) {
      plus_grande = aire;
      trouvee = enfants[i];
    }
  }
  XFree(enfants);
  return trouvee;
}


using Horloge = std::chrono::steady_clock;
enum class Reveil { evenement, autre, echeance };

// Sleeps until the server sends something, `autre` (when >= 0) becomes
// readable, or the deadline passes. Events Xlib already read count at once.
Reveil attend(Display* d, int autre, Horloge::time_point limite) {
  if (XPending(d) > 0) return Reveil::evenement;
  const auto reste = std::chrono::ceil<std::chrono::milliseconds>(limite - Horloge::now()).count();
  if (reste <= 0) return Reveil::echeance;
  pollfd attentes[2] = {{ConnectionNumber(d), POLLIN, 0}, {autre, POLLIN, 0}};
  const int n = poll(attentes, autre >= 0 ? 2 : 1, static_cast<int>(reste));
  if (n < 0) return errno == EINTR ? Reveil::evenement : Reveil::echeance;
  if (n == 0) return Reveil::echeance;
  return autre >= 0 && attentes[1].revents != 0 ? Reveil::autre : Reveil::evenement;
}


void vide_la_file(Display* d) {
  XEvent e;
  while (XPending(d) > 0) XNextEvent(d, &e);
}

}  // namespace


std::optional<unsigned long> attend_fenetre_du_jeu(int pid, int fin_fd, std::chrono::milliseconds delai) {
  Connexion x;
  if (!x.d) return std::nullopt;
  // Watched before the first look: a window mapped in between is not missed.
  XSelectInput(x.d, DefaultRootWindow(x.d), SubstructureNotifyMask);
  const auto limite = Horloge::now() + delai;
  for (;;) {
    if (const auto fenetre = fenetre_sur(x.d, pid)) return fenetre;
    if (attend(x.d, fin_fd, limite) != Reveil::evenement) return std::nullopt;
    vide_la_file(x.d);
  }
}

}  // namespace pimola::fiabilite
