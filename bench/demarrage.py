#!/usr/bin/python3
"""Start-up to the first painted frame, the game against a minimal libadwaita
window, run alternately under the display and session bus of the caller.

Usage: demarrage.py GAME_PROGRAM MINIMAL_PROGRAM RUNS HOME
Both programs print the wall clock (microseconds) at their first frame; the
time from just before the process is started to then is one start-up.
HOME is the game's home folder, warmed by one start first so that the
first-run copy of the default pictures is not counted.  Prints JSON."""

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
    env = dict(os.environ, HOME=home, GSK_RENDERER=os.environ.get("GSK_RENDERER", "cairo"))
    demarre(jeu, ["demarrage"], env)
    demarre(minimale, [], env)
    resultats = {"pimola": [], "minimale": []}
    for i in range(n):
        ordre = [("pimola", jeu, ["demarrage"]), ("minimale", minimale, [])]
        if i % 2:
            ordre.reverse()
        for nom, programme, arguments in ordre:
            resultats[nom].append(demarre(programme, arguments, env))
    json.dump(resultats, sys.stdout)
    print()


if __name__ == "__main__":
    main()
