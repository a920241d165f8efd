#!/usr/bin/env bash
# Renders the maker's logo data/kavrel_logo.svg to data/kavrel_logo.png, 56 px
# high: twice the 28 px that the header bar gives it, so that it stays sharp on
# a doubled screen.
# Usage: tools/make_logo.sh [PREVIEW.png]
# With an argument, also writes a preview there: the logo brought down to
# 28 px on a light and on a dark header bar, the same four times enlarged to
# judge its pixels, then the logo at full size.
# Needs rsvg-convert (librsvg2-bin) and convert (imagemagick).
set -euo pipefail

HAUTEUR=56
HAUTEUR_BARRE=28
# Header bar colours of the light and dark styles, near enough to judge contrast.
FOND_CLAIR="#ebebeb"
FOND_SOMBRE="#303030"

racine="$(cd "$(dirname "$0")/.." && pwd)"
svg="$racine/data/kavrel_logo.svg"
png="$racine/data/kavrel_logo.png"


apercu() {  # $1: the preview to write
  local bandes=() fond
  for fond in "$FOND_CLAIR" "$FOND_SOMBRE"; do
    bandes+=(\( "$png" -resize "x$HAUTEUR_BARRE" -background "$fond" -gravity center
             -extent "x$((HAUTEUR_BARRE + 16))" -bordercolor "$fond" -border 12x0 \))
  done
  convert "${bandes[@]}" -append \( +clone -filter point -resize 400% \) \
    \( "$png" -background "$FOND_CLAIR" -flatten \) -background white -gravity west \
    -splice 0x0 -append "$1"
}


rsvg-convert -h "$HAUTEUR" "$svg" \
  | convert png:- -strip -define png:exclude-chunks=date,time "PNG32:$png"
identify "$png"
if [[ $# -ge 1 ]]; then
  apercu "$1"
  echo "$1"
fi
