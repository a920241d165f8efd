#!/usr/bin/env bash
# Makes the spoken instructions shipped with the game, voix/<code>/<key>.wav,
# from the texts table (texts/traductions.cpp), and voix/manifest.tsv, which
# records the exact text each file says. Run it again whenever an instruction
# text changes, then commit voix/: the game itself needs no speech engine.
#
# Only the languages the speech engine speaks get a voice: fr, en, es, de, it,
# nl. Occitan and Corsican stay silent unless a teacher records them.
#
# The voice is the engine's plain voice (the clearest of its voices), a little
# slower and a little higher than its default, with short gaps between words,
# for young children. Each file is then trimmed of its leading and trailing
# silence, given 10 ms fades against clicks, and brought to a peak of -3 dBFS;
# without dither, so that the same texts give the same bytes at every run.
#
# With -m it only prints the figures of the files already there (length, peak,
# RMS level, clipped samples, silence at both ends).
set -euo pipefail

LANGUES=(fr en es de it nl)
CLES=(consigne_gauche consigne_droite consigne_gauche_image consigne_droite_image)
VITESSE=130      # words a minute; the engine's default is 175
HAUTEUR=60       # pitch 0-99; the default is 50
ECART=4          # extra pause between words, in 10 ms steps
CRETE_DB=-3      # peak level of every file, in dBFS
SEUIL_SILENCE=1% # below this level, a file's ends count as silence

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
  command -v espeak-ng >/dev/null && command -v sox >/dev/null
}
if ! outils_presents; then
  echo "make_voices: installing espeak-ng and sox"
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends \
    espeak-ng sox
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

# The engine reads words in capitals letter by letter or stressed oddly; the
# pupil hears the words as spoken in lower case.
pour_la_voix() {
  sed 's/.*/\L&/'
}

fabrique() {
  local code=$1 cle=$2 texte=$3 brut
  brut="$(mktemp --suffix=.wav)"
  printf '%s' "$texte" | pour_la_voix |
    espeak-ng -v "$code" -s "$VITESSE" -p "$HAUTEUR" -g "$ECART" -w "$brut" --stdin
  mkdir -p "$voix/$code"
  # Silence off the start, then, reversed, off the end with the fade-out; turned
  # back, the fade-in; last the peak level.
  sox -R -D "$brut" -b 16 "$voix/$code/$cle.wav" \
    silence 1 0.005 "$SEUIL_SILENCE" reverse silence 1 0.005 "$SEUIL_SILENCE" fade t 0.01 \
    reverse fade t 0.01 gain -n "$CRETE_DB"
  rm -f "$brut"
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
