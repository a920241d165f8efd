#!/usr/bin/env bash
# Makes the spoken instructions shipped with the game, voix/<code>/<key>.wav,
# from the texts table (texts/traductions.cpp), and voix/manifest.tsv, which
# records the exact text each file says. Run it again whenever an instruction
# text changes, then commit voix/: the game itself needs no speech engine.
#
# Only the languages a free engine of Debian's main archive speaks get a
# voice: fr, en, es, de, it, nl. Occitan and Corsican stay silent unless a
# teacher records them. The engines were chosen by measurement (docs/voices.md,
# tools/mesure_voix.py): English is flite's "rms" voice, slowed down, which an
# offline recogniser hears without error; the other languages are espeak-ng,
# each at the rate that gives about 3.3 syllables a second, with the side word
# (the word in capitals in the table) emphasised through SSML.
#
# Each file is then trimmed of its leading and trailing silence, given 10 ms
# fades against clicks, resampled to 22050 Hz and brought to the same
# loudness (EBU R128 integrated, measured by ffmpeg); without dither, so that
# the same texts give the same bytes at every run.
#
# With -m it only prints the figures of the files already there (length, peak,
# RMS level, clipped samples, silence at both ends).
set -euo pipefail

LANGUES=(fr en es de it nl)
CLES=(consigne_gauche consigne_droite consigne_gauche_image consigne_droite_image)
# espeak-ng's words a minute for each language (its default is 175): the
# languages differ in syllables a word, so each has its own. An instruction
# whose words are longer or shorter than its language's usual ones has its
# own rate too, so that every file says 3.0 to 3.6 syllables a second.
declare -A VITESSE=([fr]=141 [es]=113 [de]=140 [it]=104 [nl]=145)
declare -A VITESSE_FICHIER=(
  [de/consigne_gauche]=135 [de/consigne_droite]=135               # "LINKERhand": long words
  [de/consigne_gauche_image]=150 [de/consigne_droite_image]=150   # "Bild LINKS": few syllables
)
HAUTEUR=60       # espeak-ng pitch 0-99; the default is 50
ECART=4          # espeak-ng extra pause between words, in 10 ms steps
# flite: every sound this much longer than its default. The short hand
# instructions need less to reach 3 syllables a second; the picture ones end
# on the side word, and slowed further, the long vowel of "right" is heard as
# "ride" (tools/mesure_voix.py marge).
declare -A ETIREMENT=(
  [consigne_gauche]=1.4 [consigne_droite]=1.4
  [consigne_gauche_image]=1.55 [consigne_droite_image]=1.55
)
SONIE=-20        # loudness of every file, in LUFS
TAUX=22050       # sample rate of every file
SEUIL_SILENCE=0.3% # below this level, a file's start counts as silence (1 % cuts the "k" of "click")
SEUIL_FIN=0.05%    # and its end: a final "t" fades out long and faint

racine="$(cd "$(dirname "$0")/.." && pwd)"
table="$racine/texts/traductions.cpp"
voix="$racine/voix"
mesure_seule=0

while getopts "mh" option; do
  case $option in
    m) mesure_seule=1 ;;
    h) echo "usage: $(basename "$0") [-m]   (-m: only measure the files already made)"; exit 0 ;;
    *) exit 2 ;;
  esac
done

# The two programs are only needed here, never by the game.
outils_presents() {
  command -v espeak-ng >/dev/null && command -v flite >/dev/null && command -v sox >/dev/null &&
    command -v ffmpeg >/dev/null
}
if ! outils_presents; then
  echo "make_voices: installing espeak-ng, flite, sox and ffmpeg"
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends \
    espeak-ng flite sox ffmpeg
fi

# The text of one key in one language, as the table holds it: the table's
# block of a language starts with {"<code>", {{ and each entry reads
# {"<key>", "<text>"},
texte_de() {
  local code=$1 cle=$2
  awk -v code="$code" -v cle="$cle" '
    match($0, /^ *\{"[a-z][a-z]", \{\{/) { langue = substr($0, RSTART, RLENGTH); gsub(/[^a-z]/, "", langue) }
    langue == code && index($0, "{\"" cle "\", \"") {
      debut = index($0, "\", \"") + 4
      reste = substr($0, debut)
      print substr(reste, 1, length(reste) - 3)
      exit
    }' "$table"
}

# The engines read words in capitals letter by letter or stressed oddly: the
# pupil hears the words as spoken in lower case. For espeak-ng, the run of
# capitals (the side, "GAUCHE", or the start of "LINKERhand") becomes an SSML
# emphasis; flite reads plain text.
en_minuscules() {
  sed 's/.*/\L&/'
}
en_ssml() {
  sed -E 's/&/\&amp;/g; s/</\&lt;/g; s/([[:upper:]]{2,})/<emphasis>\L\1<\/emphasis>/g; s/.*/<speak>\L&<\/speak>/'
}

dit() {
  local code=$1 cle=$2 texte=$3 brut=$4
  if [ "$code" = en ]; then
    flite -voice rms --setf duration_stretch="${ETIREMENT[$cle]}" -t "$(en_minuscules <<<"$texte")" \
      -o "$brut"
  else
    en_ssml <<<"$texte" |
      espeak-ng -m -v "$code" -s "${VITESSE_FICHIER[$code/$cle]:-${VITESSE[$code]}}" -p "$HAUTEUR" \
        -g "$ECART" -w "$brut" --stdin
  fi
}

# The integrated loudness of a file, in LUFS.
sonie() {
  ffmpeg -nostdin -nostats -hide_banner -i "$1" -af ebur128 -f null - 2>&1 |
    awk '/Summary:/ {resume = 1} resume && /I:/ {print $2; exit}'
}

fabrique() {
  local code=$1 cle=$2 texte=$3 brut coupe gain
  brut="$(mktemp --suffix=.wav)"
  coupe="$(mktemp --suffix=.wav)"
  dit "$code" "$cle" "$texte" "$brut"
  mkdir -p "$voix/$code"
  # Silence off the start, then, reversed, off the end with the fade-out; turned
  # back, the fade-in; then the rate. Last the gain that gives the loudness.
  sox -R -D "$brut" -b 16 "$coupe" \
    silence 1 0.005 "$SEUIL_SILENCE" reverse silence 1 0.005 "$SEUIL_FIN" fade t 0.01 \
    reverse fade t 0.01 rate -v "$TAUX"
  gain=$(awk -v cible="$SONIE" -v mesure="$(sonie "$coupe")" 'BEGIN {printf "%.2f", cible - mesure}')
  sox -R -D "$coupe" -b 16 "$voix/$code/$cle.wav" gain "$gain"
  rm -f "$brut" "$coupe"
}

# Length, peak, RMS level, whether any sample reaches full scale (clipping),
# and the silence left at each end: the time before the level first rises
# above the threshold, and after it last falls below it.
mesure() {
  local f=$1 duree stats crete rms ecrete debut fin
  duree=$(soxi -D "$f")
  stats=$(sox "$f" -n stats 2>&1)
  crete=$(awk '/^Pk lev dB/ {print $4}' <<<"$stats")
  rms=$(awk '/^RMS lev dB/ {print $4}' <<<"$stats")
  ecrete=$(awk '/^Pk lev dB/ {print ($4 > -0.01) ? "CLIPPED" : "no clip"}' <<<"$stats")
  debut=$(sox "$f" -n silence 1 0.005 "$SEUIL_SILENCE" stat 2>&1 | awk '/^Length/ {print $3}')
  fin=$(sox "$f" -n reverse silence 1 0.005 "$SEUIL_SILENCE" stat 2>&1 | awk '/^Length/ {print $3}')
  printf '%-34s %5.2f s  peak %6s dB  rms %6s dB  %s  lead %.3f s  tail %.3f s\n' \
    "${f#"$racine"/}" "$duree" "$crete" "$rms" "$ecrete" \
    "$(awk -v d="$duree" -v r="${debut:-0}" 'BEGIN {print d - r}')" \
    "$(awk -v d="$duree" -v r="${fin:-0}" 'BEGIN {print d - r}')"
}

if [ "$mesure_seule" -eq 0 ]; then
  rm -rf "$voix"
  mkdir -p "$voix"
  manifeste="$voix/manifest.tsv"
  printf '# code\tkey\tfile\ttext (made by tools/make_voices.sh from texts/traductions.cpp)\n' \
    > "$manifeste"
  for code in "${LANGUES[@]}"; do
    for cle in "${CLES[@]}"; do
      texte="$(texte_de "$code" "$cle")"
      if [ -z "$texte" ]; then
        echo "make_voices: no text for $code $cle in $table" >&2
        exit 1
      fi
      fabrique "$code" "$cle" "$texte"
      printf '%s\t%s\t%s\t%s\n' "$code" "$cle" "$code/$cle.wav" "$texte" >> "$manifeste"
    done
  done
fi

for code in "${LANGUES[@]}"; do
  for cle in "${CLES[@]}"; do
    mesure "$voix/$code/$cle.wav"
  done
done
