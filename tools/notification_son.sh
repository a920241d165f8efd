#!/bin/sh
# Example sound script for the Kavrel games: plays the one sound file it is
# given with the first player the desktop has (PipeWire's, PulseAudio's, then
# ALSA's), in the background, and returns at once so that the game never
# waits. Without a file, or without any player, it does nothing, quietly.

[ $# -ge 1 ] && [ -n "$1" ] || exit 0

fichier=$1
# A name starting with "-" would read as an option to the player.
case $fichier in
  -*) fichier=./$fichier ;;
esac

for lecteur in pw-play paplay aplay; do
  if command -v "$lecteur" >/dev/null 2>&1; then
    "$lecteur" "$fichier" </dev/null >/dev/null 2>&1 &
    exit 0
  fi
done
exit 0
