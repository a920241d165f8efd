#include "tests/reliability/clavier_externe.hpp"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstring>
#include <thread>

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

}  // namespace


std::optional<unsigned long> fenetre_du_jeu(int pid) {
  XSetErrorHandler(ignore_erreur);
  Display* d = XOpenDisplay(nullptr);
  if (!d) return std::nullopt;
  Window racine = 0, parent = 0, *enfants = nullptr;
  unsigned int n = 0;
  std::optional<unsigned long> trouvee;
  long plus_grande = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &racine, &parent, &enfants, &n)) {
    for (unsigned int i = 0; i < n; ++i) {
      const long aire = est_du_jeu(d, enfants[i]) && pid_de(d, enfants[i]) == pid ? aire_visible(d, enfants[i]) : 0;
      if (aire > plus_grande) {
        plus_grande = aire;
        trouvee = enfants[i];
      }
    }
    XFree(enfants);
  }
  XCloseDisplay(d);
  return trouvee;
}


bool tape_dans(unsigned long fenetre, const std::vector<unsigned long>& touches) {
  using namespace std::chrono_literals;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  XSetInputFocus(d, fenetre, RevertToParent, CurrentTime);
  XSync(d, False);
  std::this_thread::sleep_for(500ms);
  bool toutes = true;
  for (const unsigned long touche : touches) {
    const KeyCode code = XKeysymToKeycode(d, touche);
    if (code == 0) {
      toutes = false;
      break;
    }
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XSync(d, False);
    // The menu opens and moves its focus from the main loop's idle time.
    std::this_thread::sleep_for(400ms);
  }
  XCloseDisplay(d);
  return toutes;
}

}  // namespace pimola::fiabilite
