#!/usr/bin/env bash
# Installs the Debian packages Pimola needs to build, run and test, when they
# are missing. Only Debian's own packages, through apt-get (sudo when not root).
#   tools/setup.sh [--bench]   (--bench: also what tools/bench.sh runs)
set -euo pipefail

PAQUETS=(
  build-essential cmake pkg-config git
  libgtk-4-dev libadwaita-1-dev libgdk-pixbuf-2.0-dev libpixman-1-dev libcairo2-dev
  libpng-dev libjpeg-dev libgif-dev zlib1g-dev
  nlohmann-json3-dev libgtest-dev
  xvfb xauth dbus-daemon libxtst-dev
  at-spi2-core python3-gi gir1.2-atspi-2.0
  desktop-file-utils appstream x11-utils imagemagick file dpkg-dev
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
)
# The benchmarks' yardsticks: Google Benchmark, Pillow, djpeg, the plot and
# the instruction counter.
if [ "${1:-}" = "--bench" ]; then
  PAQUETS+=(libbenchmark-dev python3-pil libjpeg-turbo-progs gnuplot-nox valgrind)
fi

manquants=()
for p in "${PAQUETS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
[ ${#manquants[@]} -eq 0 ] && exit 0

echo "pimola: installing ${manquants[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${manquants[@]}"
