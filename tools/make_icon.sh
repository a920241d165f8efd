#!/usr/bin/env bash
# Renders the application icons of data/icons/ to PNG so that a person can
# judge them: the full-colour icon at 128, 64, 48, 32 and 16 px, and the
# symbolic icon at 16 px, each on a light and on a dark background, then the
# 16 px renderings eight times enlarged. The icons themselves are the SVG
# files; nothing is written into the project.
# Usage: tools/make_icon.sh [PREVIEW.png]   (default /tmp/pimola_icon_preview.png)
# Needs rsvg-convert (librsvg2-bin) and convert (imagemagick).
set -euo pipefail

APP_ID="org.kavrel.Pimola"
TAILLES=(128 64 48 32 16)
FOND_CLAIR="#fafafa"
FOND_SOMBRE="#242424"
# What a theme paints a symbolic icon with, in place of its own grey.
ENCRE_SYMBOLIQUE="#2e3436"
ENCRE_SOMBRE="#ffffff"

racine="$(cd "$(dirname "$0")/.." && pwd)"
couleur="$racine/data/icons/hicolor/scalable/apps/$APP_ID.svg"
symbolique="$racine/data/icons/hicolor/symbolic/apps/$APP_ID-symbolic.svg"
sortie="${1:-/tmp/pimola_icon_preview.png}"
tmp=$(mktemp -d)
trap 'rm -rf -- "$tmp"' EXIT


# Row $1.png: each size of the colour icon then the symbolic one, on colour $2,
# the symbolic drawn in ink $3.
rangee() {
  local taille images=()
  for taille in "${TAILLES[@]}"; do
    rsvg-convert -w "$taille" -h "$taille" "$couleur" -o "$tmp/c$taille.png"
    images+=("$tmp/c$taille.png")
  done
  sed "s/$ENCRE_SYMBOLIQUE/$3/g" "$symbolique" >"$tmp/s.svg"
  rsvg-convert -w 16 -h 16 "$tmp/s.svg" -o "$tmp/s16.png"
  montage "${images[@]}" "$tmp/s16.png" -tile x1 -geometry +8+8 -background "$2" "$1.png"
  convert \( "$tmp/c16.png" -background "$2" -flatten \) \( "$tmp/s16.png" -background "$2" -flatten \) \
    -background "$2" -splice 4x4 +append -bordercolor "$2" -border 4 -filter point -resize 800% "$1-zoom.png"
}


rangee "$tmp/clair" "$FOND_CLAIR" "$ENCRE_SYMBOLIQUE"
rangee "$tmp/sombre" "$FOND_SOMBRE" "$ENCRE_SOMBRE"
convert "$tmp/clair.png" "$tmp/sombre.png" \( "$tmp/clair-zoom.png" "$tmp/sombre-zoom.png" +append \) \
  -background white -gravity west -append "$sortie"
echo "$sortie"
