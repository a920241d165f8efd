#!/usr/bin/env bash
# Makes a contact sheet of the shipped hand pictures, each at the game's
# working size (294 px) with its file name under it, so that a person can
# check that every name says what the picture shows.
# Usage: tools/contact_sheet_hands.sh [OUTPUT.png] [FOLDER]
# (defaults: /tmp/pimola_hands_contact_sheet.png and mains_defaut/).
# Needs montage (imagemagick) and the DejaVu fonts (fonts-dejavu-core).
set -euo pipefail

racine="$(cd "$(dirname "$0")/.." && pwd)"
sortie="${1:-/tmp/pimola_hands_contact_sheet.png}"
dossier="${2:-$racine/mains_defaut}"

shopt -s nullglob
images=("$dossier"/*.png "$dossier"/*.jpg "$dossier"/*.jpeg "$dossier"/*.gif)
if [[ ${#images[@]} -eq 0 ]]; then
  echo "no pictures in $dossier" >&2
  exit 1
fi

# Grey shows both the transparent margin and light skin. In name order, three
# columns put one hand and face per row, in its three skin tones.
montage -font DejaVu-Sans -pointsize 18 -label '%f' "${images[@]}" \
  -geometry 294x294+12+12 -tile 3x -background '#9a9a9a' "$sortie"
echo "$sortie"
