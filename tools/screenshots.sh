#!/usr/bin/env bash
# Takes the pictures of the game in docs/screenshots/: hands mode, objects
# mode, a right and a wrong answer, the open settings menu, the dialog that
# adds a pupil, the end screen,
# the About window, and the results window over a made-up history in the
# light and the dark style. It builds
# nothing: it expects a build in build/ (or $PIMOLA_BUILD_DIR) with the
# showcases tests/app/pimola_vitrine, which shows the real window in each
# state, and tests/app/pimola_vitrine_resultats.
# Runs on a virtual display with a private session bus.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
build="${PIMOLA_BUILD_DIR:-$racine/build}"
vitrine="$build/tests/app/pimola_vitrine"
vitrine_resultats="$build/tests/app/pimola_vitrine_resultats"
sortie="$racine/docs/screenshots"

if [ -z "${PIMOLA_ECRAN_VIRTUEL:-}" ]; then
  [ -x "$build/app/pimola" ] && [ -x "$vitrine" ] || {
    echo "screenshots: build first (missing $build/app/pimola or $vitrine)" >&2; exit 1; }
  command -v import >/dev/null || { echo "screenshots: needs imagemagick (apt-get install imagemagick)" >&2; exit 1; }
  export PIMOLA_ECRAN_VIRTUEL=1 GSK_RENDERER=cairo
  # Tall enough for the whole results window.
  exec xvfb-run -a -s "-screen 0 1280x1600x24" dbus-run-session -- "$0" "$@"
fi

mkdir -p "$sortie"
travail="$(mktemp -d)"
# A compositor, when there is one, so the menu's rounded popover shows over the
# window as on a desktop instead of on a black square.
compositeur=""
if command -v xcompmgr >/dev/null; then
  xcompmgr & compositeur=$!
  sleep 0.3
fi
trap 'rm -rf "$travail"; [ -z "$compositeur" ] || kill "$compositeur" 2>/dev/null || true' EXIT

# The state to show -> the program that shows it and the picture's name. Run
# in the background, it becomes that program (exec), so that killing it closes
# the window before the next picture.
montre() {
  case "$1" in
    resultats) exec "$vitrine_resultats" clair ;;
    resultats_sombre) exec "$vitrine_resultats" sombre ;;
    *) exec "$vitrine" "$1" ;;
  esac
}

for etat in mains objets reponse erreur menu ajout_eleve fin a_propos resultats resultats_sombre; do
  montre "$etat" >"$travail/$etat.log" 2>/dev/null &
  pid=$!
  for _ in $(seq 100); do
    grep -q pret "$travail/$etat.log" 2>/dev/null && break
    sleep 0.1
  done
  sleep 0.5
  import -window root "$travail/$etat.png"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  # The window alone, without the empty screen around it.
  convert "$travail/$etat.png" -trim +repage "$sortie/$etat.png"
  echo "screenshots: $sortie/$etat.png"
done
