#!/usr/bin/python3
"""Start-up to the first painted frame, the game against a minimal libadwaita
window, run alternately under the display and session bus of the caller.

Usage: demarrage.py GAME_PROGRAM MINIMAL_PROGRAM RUNS HOME [PHOTOS_HOME]
Both programs print the wall clock (microseconds) at their first frame; the
time from just before the process is started to then is one start-up.
HOME is the game's home folder, warmed by one start first so that the
first-run copy of the default pictures is not counted; PHOTOS_HOME, when
given, is a second home whose settings name a folder holding two large
photos as the only pictures, started in turn with the others.  Prints JSON:
{"pimola": [...], "minimale": [...], "pimola_photos": [...]} in seconds."""

import json
import os
import subprocess
import sys
import time


def demarre(programme, arguments, env):
    debut = time.time()
    sortie = subprocess.run([programme] + arguments, env=env, capture_output=True,
                            text=True, timeout=120, check=True).stdout
    return int(sortie.split()[0]) / 1e6 - debut


def main():
    jeu, minimale, n, home = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
    rendu = os.environ.get("GSK_RENDERER", "cairo")
    env = dict(os.environ, HOME=home, GSK_RENDERER=rendu)
    ordre = [("pimola", jeu, ["demarrage"], env), ("minimale", minimale, [], env)]
    if len(sys.argv) > 5:
        ordre.append(("pimola_photos", jeu, ["demarrage"], dict(env, HOME=sys.argv[5])))
    for _, programme, arguments, environnement in ordre:
        demarre(programme, arguments, environnement)
    resultats = {nom: [] for nom, _, _, _ in ordre}
    for i in range(n):
        # Each program starts first, in the middle and last in turn.
        tour = ordre[i % len(ordre):] + ordre[:i % len(ordre)]
        for nom, programme, arguments, environnement in tour:
            resultats[nom].append(demarre(programme, arguments, environnement))
    json.dump(resultats, sys.stdout)
    print()


if __name__ == "__main__":
    main()
