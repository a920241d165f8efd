#!/usr/bin/env bash
# Makes the pictures the benchmarks prepare, all synthesised here (nothing is
# downloaded):
#   photo_12mp.jpg   4032 x 3024, quality 90, a detailed scene (fractal plasma,
#                    fine grain, a gradient sky, shapes with hard edges)
#   alpha_4mp.png    2000 x 2000 with alpha: an opaque blob on transparency
#   anim_1mp.gif     1000 x 1000, three frames
#   petite_300.png   300 x 300
#   serie_*.jpg      crops of the photo from 0.3 to 12 megapixels, for the
#                    plots against size (crops keep the detail per pixel)
#   serie_*.png/gif  the same crops as PNG and as GIF of 256 colours
#   grand_100mp.*    100 megapixels in each format, a soft gradient
# Usage: bench/fixtures.sh DEST_FOLDER   (files already there are kept)
set -euo pipefail
dest="${1:?usage: $0 DEST_FOLDER}"
mkdir -p "$dest"
cd "$dest"

# Each picture is written under a temporary name and renamed, so an
# interrupted run never leaves a half-written fixture that a later run keeps.
fais() {
  local nom="$1"; shift
  [[ -s "$nom" ]] && return 0
  local tmp="tmp_$nom"
  convert "$@" "$tmp"
  mv "$tmp" "$nom"
}

# A detailed scene: plasma relief, sharp shapes and grain, like a photo.
fais photo_12mp.jpg \
  \( -size 1008x756 -seed 7 plasma:fractal -resize '4032x3024!' \) \
  \( -size 4032x3024 gradient:'#6fa8dc-#f6e7c8' \) -compose multiply -composite \
  -fill '#2e5d1e' -draw 'circle 1200,2000 1200,2600' \
  -fill '#c0392b' -draw 'rectangle 2600,900 3500,2400' \
  -fill '#f1c40f' -draw 'polygon 300,400 900,200 700,1100' \
  \( -size 4032x3024 xc:gray50 -seed 3 +noise Gaussian -blur 0x0.7 \) \
  -compose overlay -composite -quality 90 -sampling-factor 2x2

# An opaque blob with a soft edge on a transparent square.
fais alpha_4mp.png \
  \( -size 500x500 -seed 11 plasma:fractal -resize '2000x2000!' \) \
  \( -size 2000x2000 xc:black -fill white -draw 'ellipse 1000,1000 700,900 0,360' -blur 0x8 \) \
  -alpha off -compose copy_opacity -composite -depth 8 -define png:color-type=6

fais anim_1mp.gif \
  -delay 50 \( -size 1000x1000 -seed 21 plasma:fractal \) \
  \( -size 1000x1000 -seed 22 plasma:fractal \) \
  \( -size 1000x1000 -seed 23 plasma:fractal \) -loop 0

fais minuscule_8.jpg -size 8x8 xc:gray60 -quality 90
fais petite_300.png -size 300x300 -seed 31 plasma:fractal -depth 8

for taille in 640x480 1280x960 2016x1512 2880x2160; do
  fais "serie_${taille}.jpg" photo_12mp.jpg -crop "${taille}+0+0" +repage -quality 90 \
    -sampling-factor 2x2
done
# The second picture of a hands exercise: the same scene mirrored.
fais photo2_12mp.jpg photo_12mp.jpg -flop -quality 90 -sampling-factor 2x2
[[ -e serie_4032x3024.jpg ]] || ln -s photo_12mp.jpg serie_4032x3024.jpg

# The photo as a PNG (a scan or a screenshot) and as a GIF of 256 colours.
fais photo_12mp.png photo_12mp.jpg -depth 8
fais photo_12mp.gif photo_12mp.jpg -colors 256

# The crops in the other formats, made from the JPEG crops as the photo's
# PNG and GIF are made from the photo.
for taille in 640x480 1280x960 2016x1512 2880x2160; do
  fais "serie_${taille}.png" "serie_${taille}.jpg" -depth 8
  fais "serie_${taille}.gif" "serie_${taille}.jpg" -colors 256
done
for format in png gif; do
  [[ -e "serie_4032x3024.$format" ]] || ln -s "photo_12mp.$format" "serie_4032x3024.$format"
done

# 100 megapixels, the largest picture the game takes, in each format: a soft
# gradient with a few shapes (the memory a picture takes does not depend on
# its content; its decoding time does, so these are timed only for memory).
grand() {
  fais "grand_100mp.$1" -size 10000x10000 gradient:'#6fa8dc-#f6e7c8' \
    -fill '#c0392b' -draw 'rectangle 6000,2000 8500,6000' \
    -fill '#2e5d1e' -draw 'circle 3000,5000 3000,7000' "${@:2}"
}
grand jpg -quality 90 -sampling-factor 2x2
grand png -depth 8
# The GIF's colour reduction needs more memory than ImageMagick is allowed
# here: the same scene is drawn straight into 64 palette colours.
if [[ ! -s grand_100mp.gif ]]; then
  /usr/bin/python3 - <<'FIN'
from PIL import Image, ImageDraw
image = Image.linear_gradient("L").resize((10000, 10000)).point(lambda v: v // 4)
palette = []
for i in range(64):  # the gradient's 62 steps, then red and green
    t = i / 61
    palette += [round(0x6f + (0xf6 - 0x6f) * t), round(0xa8 + (0xe7 - 0xa8) * t),
                round(0xdc + (0xc8 - 0xdc) * t)]
palette[62 * 3:] = [0xc0, 0x39, 0x2b, 0x2e, 0x5d, 0x1e]
image = image.convert("P")
image.putpalette(palette)
dessin = ImageDraw.Draw(image)
dessin.rectangle((6000, 2000, 8500, 6000), fill=62)
dessin.ellipse((1000, 3000, 5000, 7000), fill=63)
image.save("tmp_grand_100mp.gif")
FIN
  mv tmp_grand_100mp.gif grand_100mp.gif
fi
