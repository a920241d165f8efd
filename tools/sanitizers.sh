#!/usr/bin/env bash
# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# in its own build folder (build-asan, or $PIMOLA_ASAN_BUILD), run like
# tools/test.sh under a virtual display and a private session bus.
#
# Leak checking is on for every test that needs no display. The widget tests
# (the executables in FENETRES) run with leak checking off: the toolkit keeps
# per-display and per-font state for the process's lifetime and frees none of
# it at exit, which would drown any real leak. tools/lsan.supp is where a
# library's deliberate one-time allocation would be listed, with its reason.
#
#   arguments   passed on to both ctest runs
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
build="${PIMOLA_ASAN_BUILD:-$racine/build-asan}"
FENETRES="test_app_fenetre test_app_clavier test_app_accessible test_resultats_fenetre test_app_enregistrement"   # test executables that open windows

construit() {
  local drapeaux="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  cmake -S "$racine" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIMOLA_WERROR=ON \
    -DCMAKE_C_FLAGS="$drapeaux" -DCMAKE_CXX_FLAGS="$drapeaux" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" ${PIMOLA_CMAKE_ARGS:-} >/dev/null
  cmake --build "$build" -j"${PIMOLA_JOBS:-$(nproc)}"
}

# The names of the tests whose executable is one of FENETRES, as one regular
# expression (test names are made of letters, digits, "_", "/" and ".").
motif_fenetres() {
  (cd "$build" && ctest -N -V) | awk -v exes="$FENETRES" '
    BEGIN { n = split(exes, e, " ") }
    /^[0-9]+: Test command:/ { commande = $4 }
    /^ *Test +#[0-9]+:/ {
      for (i = 1; i <= n; i++)
        if (commande ~ ("/" e[i] "$")) { gsub(/\./, "\\.", $3); print "^" $3 "$" }
    }' | paste -sd '|'
}

main() {
  "$racine/tools/setup.sh"
  construit
  local fenetres statut=0
  fenetres="$(motif_fenetres)"
  [ -n "$fenetres" ] || fenetres='^$'
  cd "$build"
  export GSK_RENDERER=cairo GTK_A11Y=none
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$racine/tools/lsan.supp:print_suppressions=0"
  echo "== sanitizers: tests without a display, leak checking on"
  ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:strict_string_checks=1" \
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" dbus-run-session -- \
    ctest --output-on-failure -j"$(nproc)" -E "$fenetres" "$@" || statut=$?
  echo "== sanitizers: widget tests, leak checking off"
  ASAN_OPTIONS="detect_leaks=0:halt_on_error=1" \
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" dbus-run-session -- \
    ctest --output-on-failure -j"$(nproc)" -R "$fenetres" "$@" || statut=$?
  exit "$statut"
}

main "$@"
