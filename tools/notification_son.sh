#!/bin/sh
# Example sound script for the Kavrel games: plays the one sound file it is
# given, in the background, and returns at once so that the game never waits.
# Only players that decode the file are used: PipeWire's, PulseAudio's, then
# sox's "play" (Ogg and WAV alike). ALSA's aplay takes every file for raw
# samples unless it has a WAV header, so it plays an Ogg file as a burst of
# full-scale noise: it is used only for a file named .wav that begins with a
# WAV header. Without a file, or without a player for it, the script does
# nothing, quietly.

[ $# -ge 1 ] && [ -n "$1" ] || exit 0
# Only a regular file (or a link to one) is played: a folder or a pipe named
# like a sound would make a player fail, or wait for ever.
[ -f "$1" ] || exit 0

fichier=$1
# A name starting with "-" would read as an option to the player.
case $fichier in
  -*) fichier=./$fichier ;;
esac

joue() {
  "$@" </dev/null >/dev/null 2>&1 &
  exit 0
}

for lecteur in pw-play paplay; do
  if command -v "$lecteur" >/dev/null 2>&1; then joue "$lecteur" "$fichier"; fi
done
if command -v play >/dev/null 2>&1; then joue play "$fichier"; fi

# A WAV file begins with "RIFF"; a file named .wav may still hold anything.
entete_wav() { [ "$(dd bs=4 count=1 2>/dev/null <"$1")" = RIFF ]; }

case $fichier in
  *.wav | *.WAV)
    if command -v aplay >/dev/null 2>&1 && entete_wav "$fichier"; then joue aplay "$fichier"; fi ;;
esac
exit 0
