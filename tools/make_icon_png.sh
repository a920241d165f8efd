#!/usr/bin/env bash
# Renders the colour application icon (data/icons/hicolor/scalable) to PNG in
# the hicolor sizes, into data/icons/hicolor/<N>x<N>/apps/, where the install
# rules take them from. Desktops and loaders without an SVG loader, and small
# sizes where a bitmap is crisper, use these. Run it again after changing the
# SVG, look at the result (tools/make_icon.sh shows the small sizes enlarged)
# and commit the PNGs with it.
# Needs rsvg-convert (librsvg2-bin); optipng is used when present.
set -euo pipefail

APP_ID="org.kavrel.Pimola"
TAILLES=(16 22 24 32 48 64 96 128 256 512)

racine="$(cd "$(dirname "$0")/.." && pwd)"
icones="$racine/data/icons/hicolor"
svg="$icones/scalable/apps/$APP_ID.svg"

command -v rsvg-convert >/dev/null || { echo "make_icon_png: needs rsvg-convert (librsvg2-bin)" >&2; exit 1; }
for taille in "${TAILLES[@]}"; do
  png="$icones/${taille}x${taille}/apps/$APP_ID.png"
  mkdir -p "$(dirname "$png")"
  rsvg-convert -w "$taille" -h "$taille" "$svg" -o "$png"
  # Smaller files, the same pixels; no time chunk, so a re-run changes nothing.
  if command -v optipng >/dev/null; then optipng -quiet -o5 -strip all "$png"; fi
  echo "$png"
done
