#!/usr/bin/env bash
# Sets up the game's sound feedback for the current user:
#  - installs the example sound script tools/notification_son.sh as
#    /opt/scripts/notification_son.sh (through sudo when not root), and sox,
#    whose "play" decodes Ogg and WAV files for that script when the desktop
#    has neither PipeWire's nor PulseAudio's player (ALSA's aplay alone plays
#    only WAV files);
#  - makes, with sox, a few short success sounds (a rising two-note chime) in
#    ~/.config/kavrel/Bravo/OUI and failure sounds (a soft low "bonk") in
#    ~/.config/kavrel/Bravo/NON. They are short (under a second) and not loud
#    (peaks at -6 dBFS), as they are meant for young children.
# It asks before it replaces any file that is already there; -y answers yes.
# With -o DIR it only makes the sounds, into DIR/OUI and DIR/NON, to hear them.
set -euo pipefail

SCRIPT_CIBLE=/opt/scripts/notification_son.sh
TAUX=44100       # samples a second
CRETE_DB=-6      # peak level of every sound, in dBFS

ici="$(cd "$(dirname "$0")" && pwd)"
maison="${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}"
banques="$maison/.config/kavrel/Bravo"
oui_a_tout=0
apercu=""

usage() {
  echo "usage: $(basename "$0") [-y] [-o DIR]"
  echo "  -y      replace existing files without asking"
  echo "  -o DIR  only make the sounds, into DIR/OUI and DIR/NON; install nothing"
}

while getopts "yho:" option; do
  case $option in
    y) oui_a_tout=1 ;;
    o) apercu=$OPTARG ;;
    h) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 0 ] || { usage >&2; exit 2; }

# Asks a yes/no question; no answer (no terminal, end of input) means no.
demande() {
  [ "$oui_a_tout" -eq 1 ] && return 0
  local reponse
  read -r -p "$1 [y/N] " reponse || return 1
  case $reponse in
    [yYoO]*) return 0 ;;
    *) return 1 ;;
  esac
}

# Runs a command as root: directly when root, else through sudo.
en_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; return; fi
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install_sounds: '$*' needs root, and sudo is missing: install sudo or do that as root, then run this again." >&2
    exit 1
  fi
  sudo "$@"
}

# True when something is at the path, a dangling link included.
present() { [ -e "$1" ] || [ -L "$1" ]; }

besoin_de_sox() {
  command -v sox >/dev/null 2>&1 && return 0
  if demande "The sounds are made, and may be played, with sox, which is missing. Install it with apt-get?"; then
    en_root apt-get update -q
    en_root apt-get install -y -q --no-install-recommends sox
  else
    echo "install_sounds: no sox, no sounds made." >&2
    exit 1
  fi
}

# --- The sounds -------------------------------------------------------------
# sox -R draws the same "random" numbers (pluck noise, dither) at every run, so
# that a second run makes the same files and finds nothing to replace.

# One plucked note, its bright edge taken off, delayed by $4 seconds.
note() { # fichier duree frequence retard
  sox -R -r "$TAUX" -c 1 -n -b 16 "$1" synth "$2" pluck "$3" \
    fade q 0.004 "$2" "$2" lowpass 3000 highpass 150 pad "$4"
}

# A rising two-note chime: the second note starts while the first still rings.
carillon() { # fichier frequence1 frequence2
  note "$travail/n1.wav" 0.30 "$2" 0
  note "$travail/n2.wav" 0.50 "$3" 0.13
  sox -R -m "$travail/n1.wav" "$travail/n2.wav" "$1" gain -n "$CRETE_DB"
}

# A soft low knock: a falling tone with its octave (heard on small speakers),
# a gentle start and a fast fall; the low-pass after the fades leaves no click.
coup() { # fichier frequence_haute frequence_basse duree
  sox -R -r "$TAUX" -c 1 -n -b 16 "$1" synth "$4" sine "$2/$3" sine mix "$(( $2 * 2 ))/$(( $3 * 2 ))" \
    fade q 0.006 fade l 0 "$4" "$4" lowpass 1200 gain -n "$CRETE_DB"
}

# Two knocks, the second lower: "bom-bom".
deux_coups() { # fichier
  coup "$travail/c1.wav" 294 220 0.18
  coup "$travail/c2.wav" 247 165 0.30
  sox -R "$travail/c1.wav" "$travail/c2.wav" "$1" lowpass 1200 gain -n "$CRETE_DB"
}

fabrique_sons() { # dossier
  mkdir -p "$1/OUI" "$1/NON"
  carillon "$1/OUI/pimola_oui_1.wav" 784 1047    # G5 -> C6
  carillon "$1/OUI/pimola_oui_2.wav" 1047 1319   # C6 -> E6
  carillon "$1/OUI/pimola_oui_3.wav" 880 1319    # A5 -> E6
  carillon "$1/OUI/pimola_oui_4.wav" 1175 1568   # D6 -> G6
  coup "$1/NON/pimola_non_1.wav" 260 150 0.35
  coup "$1/NON/pimola_non_2.wav" 220 130 0.40
  deux_coups "$1/NON/pimola_non_3.wav"
  rm -f "$travail"/n[12].wav "$travail"/c[12].wav
}

# --- Installing -------------------------------------------------------------

installe_script() {
  local source="$ici/notification_son.sh"
  if present "$SCRIPT_CIBLE"; then
    if cmp -s "$source" "$SCRIPT_CIBLE"; then
      echo "Sound script already in place: $SCRIPT_CIBLE"
      return
    fi
    if ! demande "$SCRIPT_CIBLE already exists. Replace it?"; then
      echo "Sound script left as it was: $SCRIPT_CIBLE"
      return
    fi
  fi
  en_root install -D -m 0755 "$source" "$SCRIPT_CIBLE"
  echo "Sound script installed: $SCRIPT_CIBLE"
}

installe_banque() { # dossier_fabrique dossier_cible
  local fichier cible remplacer=1 deja=()
  for fichier in "$1"/*.wav; do
    cible="$2/$(basename "$fichier")"
    if present "$cible" && ! cmp -s "$fichier" "$cible"; then deja+=("$cible"); fi
  done
  if [ ${#deja[@]} -gt 0 ]; then
    printf 'Already there: %s\n' "${deja[@]}"
    if ! demande "Replace these ${#deja[@]} sound files?"; then
      remplacer=0
      echo "Kept as they were."
    fi
  fi
  mkdir -p "$2"
  for fichier in "$1"/*.wav; do
    cible="$2/$(basename "$fichier")"
    if [ $remplacer -eq 0 ] && present "$cible"; then continue; fi
    rm -f "$cible"
    install -m 0644 "$fichier" "$cible"
  done
  echo "Sounds in $2:"
  ls -1 "$2"
}

besoin_de_sox
travail="$(mktemp -d)"
trap 'rm -rf "$travail"' EXIT
if [ -n "$apercu" ]; then
  fabrique_sons "$apercu"
  echo "Sounds made in $apercu/OUI and $apercu/NON."
  exit 0
fi
fabrique_sons "$travail"
installe_script
installe_banque "$travail/OUI" "$banques/OUI"
installe_banque "$travail/NON" "$banques/NON"
