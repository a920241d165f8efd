#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer over the whole code) and runs each one for a
# bounded time from its seed corpus in fuzz/corpus/<target>.
#
#   PIMOLA_FUZZ_SECONDS   time per target (default 60)
#   PIMOLA_FUZZ_BUILD     build folder (default build-fuzz)
#   arguments             the targets to run (default: all five)
#
# New inputs go to a work corpus in the build folder, never into the repo;
# a finding leaves its input in <build>/findings/ and fails the script.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
build="${PIMOLA_FUZZ_BUILD:-$racine/build-fuzz}"
secondes="${PIMOLA_FUZZ_SECONDS:-60}"
CIBLES=(config langue image nom resultats)
[ $# -gt 0 ] && CIBLES=("$@")

installe_clang() {
  local manquants=() p
  for p in clang libclang-rt-14-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
  done
  [ ${#manquants[@]} -eq 0 ] && return
  echo "fuzz: installing ${manquants[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${manquants[@]}"
}

construit() {
  local drapeaux="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  CC=clang CXX=clang++ cmake -S "$racine" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPIMOLA_FUZZ=ON -DPIMOLA_TESTS=OFF -DPIMOLA_PARTS="texts;settings;hands;results" \
    -DCMAKE_C_FLAGS="$drapeaux" -DCMAKE_CXX_FLAGS="$drapeaux" >/dev/null
  cmake --build "$build" -j"${PIMOLA_JOBS:-2}" --target "${CIBLES[@]/#/fuzz_}"
}

# One target: a bounded run; a crash, a leak, a timeout (an input slower than
# 10 s, instrumented) or a memory blow-up is a finding and fails it. The seeds
# run first, whole: -max_len holds the crafted pictures of the seed corpus
# (tests/reliability/images_fabriquees.cpp).
lance() {
  local cible="$1" travail="$build/corpus/$1" trouve="$build/findings/$1" statut=0
  local journal="$build/fuzz_$1.log"
  mkdir -p "$travail" "$trouve"
  echo "== fuzz_$cible: $secondes s"
  "$build/fuzz/fuzz_$cible" -max_total_time="$secondes" -timeout=10 -rss_limit_mb=2048 \
    -max_len=32768 -print_final_stats=1 -artifact_prefix="$trouve/" \
    "$travail" "$racine/fuzz/corpus/$cible" >"$journal" 2>&1 || statut=$?
  grep -E '^stat::(number_of_executed_units|peak_rss_mb|new_units_added)' "$journal" || true
  if [ "$statut" -ne 0 ] || [ -n "$(ls -A "$trouve")" ]; then
    tail -n 60 "$journal" >&2
    echo "fuzz_$cible: finding (exit $statut), inputs in $trouve" >&2
    return 1
  fi
}


main() {
  installe_clang
  construit
  # Every input is written to a file: a memory file system keeps that off the disk.
  local tmp=/dev/shm
  [ -d "$tmp" ] && [ -w "$tmp" ] || tmp="${TMPDIR:-/tmp}"
  PIMOLA_FUZZ_TMP="$(mktemp -d "$tmp/pimola-fuzz.XXXXXX")"
  export PIMOLA_FUZZ_TMP
  trap 'rm -rf "$PIMOLA_FUZZ_TMP"' EXIT
  local echecs=0 cible
  for cible in "${CIBLES[@]}"; do lance "$cible" || echecs=$((echecs + 1)); done
  [ "$echecs" -eq 0 ] || { echo "fuzz: $echecs target(s) with findings" >&2; exit 1; }
  echo "fuzz: no findings"
}

main
