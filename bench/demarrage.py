#!/usr/bin/python3
"""Start-up to the first painted frame, the game against a minimal libadwaita
window, run alternately under the display and session bus of the caller.

Usage: demarrage.py GAME_PROGRAM MINIMAL_PROGRAM RUNS HOME [PHOTOS_HOME]
Both programs print the wall clock (microseconds) at their first frame, then
the window's size; the time from just before the process is started to then
is one start-up.  The minimal window runs twice in each turn: at its own small
size, and at the size of the game's window (as measured by a first start), so
that it paints as many pixels as the game.
HOME is the game's home folder, warmed by one start first so that the
first-run copy of the default pictures is not counted; PHOTOS_HOME, when
given, is a second home whose settings name a folder holding two large
photos as the only pictures, started in turn with the others.  Prints JSON:
{"pimola": [...], "minimale": [...], "minimale_taille": [...],
"pimola_photos": [...], "tailles": {name: [width, height]}}, times in seconds."""

import json
import os
import subprocess
import sys
import time


def demarre(programme, arguments, env):
    """(seconds to the first frame, [width, height] of the window)"""
    debut = time.time()
    sortie = subprocess.run([programme] + arguments, env=env, capture_output=True,
                            text=True, timeout=120, check=True).stdout
    temps, largeur, hauteur = sortie.split()[:3]
    return int(temps) / 1e6 - debut, [int(largeur), int(hauteur)]


def main():
    jeu, minimale, n, home = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
    rendu = os.environ.get("GSK_RENDERER", "cairo")
    env = dict(os.environ, HOME=home, GSK_RENDERER=rendu)
    _, taille_jeu = demarre(jeu, ["demarrage"], env)
    ordre = [("pimola", jeu, ["demarrage"], env), ("minimale", minimale, [], env),
             ("minimale_taille", minimale, [str(c) for c in taille_jeu], env)]
    if len(sys.argv) > 5:
        ordre.append(("pimola_photos", jeu, ["demarrage"], dict(env, HOME=sys.argv[5])))
    tailles = {}
    for nom, programme, arguments, environnement in ordre:
        tailles[nom] = demarre(programme, arguments, environnement)[1]
        if nom == "minimale_taille" and tailles[nom] != taille_jeu:
            # The size asked for leaves out the window's own frame: asked
            # again with the difference added, it comes out at the game's.
            arguments[:] = [str(2 * j - m) for j, m in zip(taille_jeu, tailles[nom])]
            tailles[nom] = demarre(programme, arguments, environnement)[1]
    resultats = {nom: [] for nom, _, _, _ in ordre}
    for i in range(n):
        # Each program starts first, in the middle and last in turn.
        tour = ordre[i % len(ordre):] + ordre[:i % len(ordre)]
        for nom, programme, arguments, environnement in tour:
            resultats[nom].append(demarre(programme, arguments, environnement)[0])
    resultats["tailles"] = tailles
    json.dump(resultats, sys.stdout)
    print()


if __name__ == "__main__":
    main()
