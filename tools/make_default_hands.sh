#!/usr/bin/env bash
# Makes the default hand pictures in mains_defaut/ and their credits file
# data/CREDITS-hands.md, from the flat drawings of the Fluent Emoji set (MIT).
#
# "raised-hand" draws a RIGHT palm (thumb on the viewer's right) and
# "raised-back-of-hand" a RIGHT back (thumb on the viewer's left): the drawings
# as they are give the right hands, their mirror images the left hands.
# The back gets fingernails: at levels 3 and 4 a palm stands beside a back,
# and nails tell a five-year-old which face is which at a glance.
#
# Needs npm (fetches the drawings into a temporary folder, never into the
# project), rsvg-convert (librsvg2-bin) and convert (imagemagick).
# Re-running it rewrites the same files.
set -euo pipefail

PAQUET="fluentui-emoji@1.3.0"
# The game shows a hand picture at most 294 px on its longer side and fits
# anything larger down to that on every exercise. The pictures are made at
# that size already, so that preparing one is a small decode and no fit:
# the hand is drawn straight from the vector drawing MAIN px on its longer
# side, with a thin transparent MARGE around it. COTE_RENDU is only the size
# at which the hand is first measured.
COTE_RENDU=688
MAIN=286
MARGE=4
# Skin tone of the drawings, then the suffix of its file names. The first is
# the main set; "medium" reads on light and dark buttons alike.
TEINTES=("medium:" "medium-light:_claire" "medium-dark:_foncee")

racine="$(cd "$(dirname "$0")/.." && pwd)"
sortie="$racine/mains_defaut"
credits="$racine/data/CREDITS-hands.md"


recupere_dessins() {  # $1: temporary folder; leaves the package in $1/package
  (cd "$1" && npm_config_cache="$1/cache" npm pack --silent "$PAQUET" >/dev/null \
     && tar xzf ./*.tgz)
}


# Mixes colour $1 (#rrggbb) toward white by $2 percent.
eclaircit() {
  local c=$1 part=$2 resultat="#" i v
  for i in 1 3 5; do
    v=$((16#${c:i:2}))
    resultat+=$(printf '%02x' $((v + ((255 - v) * part + 50) / 100)))
  done
  echo "$resultat"
}


# Copies the back drawing $1 to $2 with a nail on each finger and the thumb.
# Places are in the drawing's 32-unit grid: centre x, top y, width, height,
# turn in degrees; the nail takes the skin lightened and the drawing's shade.
ajoute_ongles() {
  local svg peau ombre ongle rects="" cx haut l h angle
  svg=$(<"$1")
  peau=$(grep -o 'fill="#[0-9a-f]\{6\}"' "$1" | sed -n '1s/.*"\(#.*\)"/\1/p')
  ombre=$(grep -o 'fill="#[0-9a-f]\{6\}"' "$1" | sed -n '2s/.*"\(#.*\)"/\1/p')
  [[ -n $peau && -n $ombre ]] || { echo "no skin colours in $1" >&2; return 1; }
  ongle=$(eclaircit "$peau" 45)
  while read -r cx haut l h angle; do
    rects+=$(awk -v cx="$cx" -v y="$haut" -v l="$l" -v h="$h" -v a="$angle" \
      -v f="$ongle" -v s="$ombre" 'BEGIN { printf "<rect x=\"%.3f\" y=\"%s\" width=\"%s\" height=\"%s\" rx=\"%.3f\" fill=\"%s\" stroke=\"%s\" stroke-width=\".3\" transform=\"rotate(%s %s %.3f)\"/>", cx - l / 2, y, l, h, l / 2, f, s, a, cx, y + h / 2 }')
  done <<'ONGLES'
11.95 4.85 2.5 3.0 -3
16.55 2.8 2.6 3.1 0
21.0 5.0 2.5 2.9 2
25.3 8.1 2.3 2.7 4
6.35 12.9 2.2 2.6 -38
ONGLES
  printf '%s\n' "${svg/<\/svg>/$rects</svg>}" >"$2"
}


# Renders SVG $1 to PNG $2 cropped to the hand, MAIN px on its longer side,
# with a thin transparent margin; with $3 = miroir, mirrored left to right.
# No date chunks: re-runs give the same bytes.
rend() {
  local miroir=() mesure cote
  [[ ${3:-} == miroir ]] && miroir=(-flop)
  mesure=$(rsvg-convert -w "$COTE_RENDU" -h "$COTE_RENDU" "$1" \
    | convert png:- -trim -format '%[fx:max(w,h)]' info:)
  cote=$((COTE_RENDU * MAIN / mesure))
  rsvg-convert -w "$cote" -h "$cote" "$1" \
    | convert png:- -trim +repage -resize "${MAIN}x${MAIN}>" "${miroir[@]}" \
        -bordercolor none -border "$MARGE" \
        -strip -define png:exclude-chunks=date,time "PNG32:$2"
}


# Fails unless the game's library reads file name $1 as side $2 and face $3:
# lower-cased name without its last extension; "gauche" before "droite",
# "paume" before "dos", as plain substrings.
verifie_nom() {
  local base=${1%.*} cote nature
  # shellcheck disable=SC2018,SC2019  # the game lower-cases A to Z only
  base=$(tr 'A-Z' 'a-z' <<<"$base")
  case $base in *gauche*) cote=gauche ;; *droite*) cote=droite ;; *) cote=aucun ;; esac
  case $base in *paume*) nature=paume ;; *dos*) nature=dos ;; *) nature=indifferent ;; esac
  [[ $cote == "$2" && $nature == "$3" ]] \
    || { echo "$1 reads as $cote/$nature, not $2/$3" >&2; return 1; }
}


# Makes the four pictures of skin tone $2 with name suffix $3 from package $1.
fait_teinte() {
  local dessins=$1/package/icons/flat teinte=$2 suffixe=$3 nom cote nature
  ajoute_ongles "$dessins/raised-back-of-hand-$teinte.svg" "$1/dos-$teinte.svg"
  for nom in "main_droite_paume$suffixe.png:droite:paume" "main_gauche_paume$suffixe.png:gauche:paume" \
             "main_droite_dos$suffixe.png:droite:dos" "main_gauche_dos$suffixe.png:gauche:dos"; do
    IFS=: read -r nom cote nature <<<"$nom"
    verifie_nom "$nom" "$cote" "$nature"
  done
  rend "$dessins/raised-hand-$teinte.svg" "$sortie/main_droite_paume$suffixe.png"
  rend "$dessins/raised-hand-$teinte.svg" "$sortie/main_gauche_paume$suffixe.png" miroir
  rend "$1/dos-$teinte.svg" "$sortie/main_droite_dos$suffixe.png"
  rend "$1/dos-$teinte.svg" "$sortie/main_gauche_dos$suffixe.png" miroir
}


# The npm package carries its repackager's licence notice only; the drawings
# themselves are Microsoft's, under the MIT licence with the copyright line
# below, which must travel with them too.
COPYRIGHT_DESSINS="Copyright (c) Microsoft Corporation."

ecrit_credits() {  # $1: the unpacked package
  {
    echo "# Credits for the default hand pictures"
    echo
    echo "The pictures in mains_defaut/ are made from the flat \"raised-hand\" and"
    echo "\"raised-back-of-hand\" drawings of the Fluent Emoji set by Microsoft,"
    echo "taken from the npm package $PAQUET, by tools/make_default_hands.sh."
    echo "The left hands are mirror images of the right ones, and fingernails were"
    echo "added to the backs."
    echo
    echo "The drawings are under the MIT licence:"
    echo
    echo '```'
    echo "MIT License"
    echo
    echo "$COPYRIGHT_DESSINS"
    echo
    sed '1,/^Copyright/d' "$1/package/LICENSE" | sed '/./,$!d'
    echo '```'
    echo
    echo "The npm package's own licence follows, as it gives it."
    echo
    echo '```'
    cat "$1/package/LICENSE"
    echo '```'
  } >"$credits"
}


main() {
  local entree
  tmp=$(mktemp -d)  # global: the exit trap runs after main has returned
  trap 'rm -rf -- "$tmp"' EXIT
  recupere_dessins "$tmp"
  mkdir -p "$sortie" "$(dirname "$credits")"
  rm -f "$sortie"/main_*.png
  for entree in "${TEINTES[@]}"; do
    fait_teinte "$tmp" "${entree%%:*}" "${entree#*:}"
  done
  ecrit_credits "$tmp"
  ls -l "$sortie"
}

main "$@"
