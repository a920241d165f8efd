#!/usr/bin/env bash
# Sets up, builds and starts the game.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "pimola: no display (neither DISPLAY nor WAYLAND_DISPLAY is set): start it from a desktop session." >&2
  exit 1
fi
"$racine/tools/setup.sh"
"$racine/tools/build.sh"
exec "${PIMOLA_BUILD_DIR:-$racine/build}/app/pimola"
