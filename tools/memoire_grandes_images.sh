#!/usr/bin/env bash
# Peak memory and time of preparing one large picture, each in a fresh
# process: 12 and 100 megapixels in PNG (plain and interlaced), GIF and JPEG,
# synthesised once with ImageMagick into <build>/grandes_images.
#   tools/memoire_grandes_images.sh [BUILD_FOLDER]
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-${PIMOLA_BUILD_DIR:-$racine/build}}"
cmake --build "$build" -j"${PIMOLA_JOBS:-2}" --target prepare_une_image >/dev/null
images="$build/grandes_images"
mkdir -p "$images"

# A smooth scene with a hard-edged shape, written under a temporary name.
fais() {
  local nom="$1" taille="$2"; shift 2
  [[ -s "$images/$nom" ]] && return 0
  convert -limit memory 2GiB -size "$taille" gradient:'#6fa8dc-#f6e7c8' \
    -fill '#c0392b' -draw 'circle 3000,3000 3000,4500' "$@" "$images/tmp_$nom"
  mv "$images/tmp_$nom" "$images/$nom"
}

# A GIF of horizontal bands in 64 colours, written directly (quantising
# 100 megapixels exceeds ImageMagick's default limits). Its LZW stream is a
# clear code and 7 pixels, 9 bits each: 9 whole bytes, repeated along a row
# whose width is a multiple of 7.
gif_bandes() {
  local nom="$1" largeur="$2" hauteur="$3"
  [[ -s "$images/$nom" ]] && return 0
  python3 - "$images/tmp_$nom" "$largeur" "$hauteur" <<'PY'
import struct, sys
chemin, largeur, hauteur = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
assert largeur % 7 == 0
palette = b"".join(bytes((i * 4, 255 - i * 4, 128)) for i in range(64)) + bytes(3 * 192)
def groupe(index):
    bits = 256 | sum(index << (9 * k) for k in range(1, 8))
    return bits.to_bytes(9, "little")
with open(chemin, "wb") as f:
    f.write(b"GIF89a" + struct.pack("<HH", largeur, hauteur) + b"\xf7\0\0" + palette)
    f.write(b"\x2c" + struct.pack("<HHHH", 0, 0, largeur, hauteur) + b"\0\x08")
    reste = b""
    for y in range(hauteur):
        donnees = reste + groupe(y * 64 // hauteur) * (largeur // 7)
        n = len(donnees) // 255 * 255
        f.write(b"".join(b"\xff" + donnees[i:i + 255] for i in range(0, n, 255)))
        reste = donnees[n:]
    fin = reste + (257).to_bytes(2, "little")
    f.write(bytes((len(fin),)) + fin + b"\0;")
PY
  mv "$images/tmp_$nom" "$images/$nom"
}

for mp in 12:4000x3000:4004x3000 100:10000x10000:10003x9997; do
  IFS=: read -r n taille taille_gif <<<"$mp"
  fais "png_${n}mp.png" "$taille"
  fais "png_entrelace_${n}mp.png" "$taille" -interlace PNG
  fais "jpeg_${n}mp.jpg" "$taille" -quality 90 -sampling-factor 2x2
  gif_bandes "gif_${n}mp.gif" "${taille_gif%x*}" "${taille_gif#*x}"
done

for f in "$images"/*_12mp.* "$images"/*_100mp.*; do
  "$build/tests/reliability/prepare_une_image" "$f"
done
