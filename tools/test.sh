#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite. Widget tests get a virtual
# display (Xvfb) and a private session bus; GTK criticals fail them.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
"$racine/tools/setup.sh"
"$racine/tools/build.sh"
cd "${PIMOLA_BUILD_DIR:-$racine/build}"
# No accessibility bus runs on the virtual display: GTK would warn at every
# window without GTK_A11Y=none, and warnings fail the widget tests.
export GSK_RENDERER=cairo GTK_A11Y=none
# -noreset: the server must not reset whenever its last client leaves, or a
# test connecting at that moment finds no display.
exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  dbus-run-session -- ctest --output-on-failure -j"$(nproc)" "$@"
