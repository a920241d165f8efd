#!/usr/bin/env bash
# Renders every object of objects mode on one contact sheet, each on a
# checkerboard (so see-through parts show) and labelled with its category and
# name, for checking the drawings by eye.
#   tools/contact_sheet_objects.sh [SIZE] [OUTPUT.png]
# SIZE defaults to 200 (the size the game uses); OUTPUT to
# objets-SIZE.png in the build folder. Builds the small drawing program into
# $PIMOLA_BUILD_DIR (default build-drawings) when needed. Needs ImageMagick
# (imagemagick) and a font (fonts-dejavu-core).
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
build="${PIMOLA_BUILD_DIR:-$racine/build-drawings}"
size="${1:-200}"
sortie="${2:-$build/objets-$size.png}"

for outil in montage convert; do
  command -v "$outil" >/dev/null || { echo "$0: $outil missing (apt-get install imagemagick)" >&2; exit 1; }
done

if [ ! -x "$build/drawings/pimola_dessine" ]; then
  cmake -S "$racine" -B "$build" -DPIMOLA_PARTS=drawings -DPIMOLA_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target pimola_dessine -j2 >/dev/null

travail="$(mktemp -d)"
trap 'rm -rf "$travail"' EXIT

# A grey checkerboard of 10 px squares (a quarter of that below size 40).
case_px=$(( size >= 40 ? 10 : 2 ))
convert -size "${case_px}x${case_px}" xc:'#cccccc' xc:'#ffffff' +append \
  \( +clone -flop \) -append -write mpr:case +delete \
  -size "${size}x${size}" tile:mpr:case "$travail/damier.png"

# Small objects sit on a wider white tile so that their labels stay apart.
largeur_tuile=$(( size < 140 ? 140 : size ))
tuiles=()
while IFS= read -r png; do
  nom="$(basename "$png" .png)"
  tuile="$travail/tuile-$nom.png"
  convert "$travail/damier.png" "$png" -compose over -composite \
    -background white -gravity center -extent "${largeur_tuile}x${size}" "$tuile"
  tuiles+=(-label "${nom/-/ }" "$tuile")
done < <("$build/drawings/pimola_dessine" "$travail" "$size")

mkdir -p "$(dirname "$sortie")"
montage "${tuiles[@]}" -font DejaVu-Sans -pointsize 14 -tile 6x -geometry +6+6 \
  -background white "$sortie"
echo "$sortie"
