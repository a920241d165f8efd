#!/usr/bin/env bash
# The soak run: the real game window under a virtual display plays N
# exercises (default 2000) in hands mode, then N in objects mode, and
# prints its resident memory every 100 exercises. Fails when memory keeps
# growing after the warm-up, or when anything is written on the console
# (G_DEBUG=fatal-warnings makes a GTK warning fatal as well).
#
#   PIMOLA_SOAK_BUILD   build folder (default build-soak)
#   argument            the number of exercises per mode
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
build="${PIMOLA_SOAK_BUILD:-$racine/build-soak}"
n="${1:-2000}"

"$racine/tools/setup.sh"
cmake -S "$racine" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"${PIMOLA_JOBS:-$(nproc)}" --target pimola_soak

console="$(mktemp)"
trap 'rm -f "$console"' EXIT
statut=0
# Only the game's own output counts: the bus daemon's messages go elsewhere.
G_DEBUG=fatal-warnings GSK_RENDERER=cairo GTK_A11Y=none \
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" dbus-run-session -- \
  sh -c 'exec "$1" "$2" 2>"$3"' soak "$build/tests/reliability/pimola_soak" "$n" "$console" \
  || statut=$?
if [ -s "$console" ]; then
  echo "soak: the game wrote on the console:" >&2
  cat "$console" >&2
  [ "$statut" -eq 0 ] && statut=1
fi
[ "$statut" -eq 0 ] && echo "soak: memory flat after warm-up, console silent"
exit "$statut"
