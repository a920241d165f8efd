#!/usr/bin/env bash
# Configures and builds into build/ (or $PIMOLA_BUILD_DIR).
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
build="${PIMOLA_BUILD_DIR:-$racine/build}"
cmake -S "$racine" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${PIMOLA_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j"$(nproc)"
