#!/usr/bin/env bash
# Runs every benchmark side by side with its yardstick and writes the report
# docs/performance.md with its plots of time and memory against picture size,
# docs/performance_preparation.png and docs/performance_memoire.png.
#   tools/bench.sh            (build folder: build-bench, or $PIMOLA_BENCH_BUILD)
# Environment: PIMOLA_BENCH_ROUNDS (default 3) rounds of the timed benchmarks,
# PIMOLA_BENCH_STARTS (default 15) start-ups of each window, PIMOLA_BENCH_AVANT
# a results folder of an earlier run (e.g. of the code before an optimisation)
# to show beside this one, PIMOLA_BENCH_DOCS the folder the report goes to.
# Needs what tools/setup.sh --bench installs (it is run first).
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
build="${PIMOLA_BENCH_BUILD:-$racine/build-bench}"
tours="${PIMOLA_BENCH_ROUNDS:-3}"
demarrages="${PIMOLA_BENCH_STARTS:-15}"
docs="${PIMOLA_BENCH_DOCS:-$racine/docs}"
resultats="$build/resultats"
fixtures="$build/fixtures"
python=/usr/bin/python3  # Debian's, which has python3-pil
export PIMOLA_BENCH_FIXTURES="$fixtures"

"$racine/tools/setup.sh" --bench

echo "== fixtures"
"$racine/bench/fixtures.sh" "$fixtures"

echo "== build"
cmake -S "$racine" -B "$build/obj" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIMOLA_TESTS=OFF \
  -DPIMOLA_BENCH=ON >/dev/null
cmake --build "$build/obj" -j2 >/dev/null
bin="$build/obj/bench"
jeu="$build/obj/app/pimola_bench_fenetre"

rm -rf "$resultats"
mkdir -p "$resultats"

echo "== preparation, scans and object times: $tours rounds, Pimola then Pillow"
for ((i = 1; i <= tours; i++)); do
  "$bin/bench_pimola" --benchmark_min_time=0.5 --benchmark_format=json \
    >"$resultats/pimola_$i.json"
  "$python" "$racine/bench/pillow_reference.py" "$fixtures" 1.0 >"$resultats/pillow_$i.json"
done

echo "== settings and language files of 1 MiB: $tours rounds"
for ((i = 1; i <= tours; i++)); do
  "$bin/bench_reglages" --benchmark_min_time=0.5 --benchmark_format=json >"$resultats/reglages_$i.json"
done

echo "== results histories of 10,000 and 30,000 series: $tours rounds"
for ((i = 1; i <= tours; i++)); do
  "$bin/bench_resultats" --benchmark_min_time=0.5 --benchmark_format=json >"$resultats/resultats_$i.json"
done

echo "== scans, each in a fresh process: $tours x 3 rounds"
for ((i = 1; i <= tours * 3; i++)); do
  for n in 1000 10000 100000; do
    echo "scan $n $("$bin/bench_scan" scan "$n")"
    echo "liste $n $("$bin/bench_scan" liste "$n")"
  done
done >"$resultats/scan_frais.txt"

echo "== peak memory, each format at 12 and 100 megapixels"
for image in photo_12mp.jpg photo_12mp.png photo_12mp.gif grand_100mp.jpg grand_100mp.png grand_100mp.gif; do
  for angle in 0 30; do
    for ((i = 1; i <= 2; i++)); do
      echo "$image $angle $("$bin/bench_memoire" "$fixtures/$image" "$angle")"
    done
  done
done >"$resultats/memoire.txt"

echo "== peak memory against picture size, each format at angle 0"
for format in jpg png gif; do
  for image in serie_640x480 serie_1280x960 serie_2016x1512 serie_2880x2160 serie_4032x3024 \
    grand_100mp; do
    [[ -e "$fixtures/$image.$format" ]] || continue
    for ((i = 1; i <= 2; i++)); do
      echo "$image.$format 0 $("$bin/bench_memoire" "$fixtures/$image.$format" 0)"
    done
  done
done >"$resultats/memoire_serie.txt"

echo "== decoders: large crafted files, progressive photos, cancellation"
"$bin/bench_decodeurs" hostiles "$fixtures/decodeurs" >"$resultats/decodeurs_hostiles.txt"
"$bin/bench_decodeurs" progressifs "$fixtures/decodeurs" >"$resultats/decodeurs_progressifs.txt"
"$bin/bench_decodeurs" annulation "$fixtures"/grand_100mp.{png,jpg,gif} \
  "$fixtures/decodeurs/progressif_24mp_444.jpg" >"$resultats/decodeurs_annulation.txt"

echo "== object instruction counts (callgrind)"
for objet in formes/cercle formes/carre formes/triangle formes/losange formes/etoile \
  formes/coeur images/chat images/chien images/fleur images/voiture images/diamant \
  images/robe images/ballon images/etoile images/pizza images/fusee; do
  compte=$(valgrind --tool=callgrind --toggle-collect=pimola_bench_objet_mesure \
    --callgrind-out-file=/dev/null "$bin/bench_objet" "${objet%%/*}" "${objet##*/}" 2>&1 |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
  echo "$objet $compte"
done >"$resultats/callgrind.txt"

if [[ -x "$jeu" ]]; then
  echo "== window: exercise set-ups and start-up under Xvfb"
  home="$build/home_serie"
  rm -rf "$home"
  mkdir -p "$home/images" "$home/.config/kavrel"
  ln -s "$fixtures/photo_12mp.jpg" "$home/images/main_gauche.jpg"
  ln -s "$fixtures/photo2_12mp.jpg" "$home/images/main_droite.jpg"
  for mode in mains objets; do
    printf '{"images_dir": "%s", "niveau": 4, "mode": "%s"}\n' "$home/images" "$mode" \
      >"$home/.config/kavrel/pimola.conf"
    HOME="$home" GSK_RENDERER=cairo xvfb-run -a -s "-screen 0 1280x1024x24" \
      dbus-run-session -- "$jeu" serie "$mode" 20 >"$resultats/serie_$mode.txt"
  done
  # Clicks answer in hands mode at level 4 (tilts) with the same two photos.
  printf '{"images_dir": "%s", "niveau": 4, "mode": "mains"}\n' "$home/images" \
    >"$home/.config/kavrel/pimola.conf"
  HOME="$home" GSK_RENDERER=cairo xvfb-run -a -s "-screen 0 1280x1024x24" \
    dbus-run-session -- "$jeu" clic 12 >"$resultats/clic.txt"
  home_demarrage="$build/home_demarrage"
  rm -rf "$home_demarrage"
  mkdir -p "$home_demarrage"
  # A second home whose only pictures are the two 12-megapixel photos.
  home_photos="$build/home_photos"
  rm -rf "$home_photos"
  mkdir -p "$home_photos/photos" "$home_photos/.config/kavrel"
  ln -s "$fixtures/photo_12mp.jpg" "$home_photos/photos/main_gauche.jpg"
  ln -s "$fixtures/photo2_12mp.jpg" "$home_photos/photos/main_droite.jpg"
  printf '{"images_dir": "%s"}\n' "$home_photos/photos" >"$home_photos/.config/kavrel/pimola.conf"
  xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- \
    "$python" "$racine/bench/demarrage.py" "$jeu" "$bin/bench_fenetre_minimale" \
    "$demarrages" "$home_demarrage" "$home_photos" >"$resultats/demarrage.json"
else
  echo "== window benchmarks skipped: the game (app/) is not built"
fi

echo "== report"
mkdir -p "$docs"
"$python" "$racine/bench/rapport.py" "$resultats" "$docs" ${PIMOLA_BENCH_AVANT:+"$PIMOLA_BENCH_AVANT"}
echo "written: $docs/performance.md"
