#!/usr/bin/python3
"""The picture preparation steps written with Pillow, timed the way the
benchmarks time Pimola: open, full decode, bicubic fit into 294, bicubic
rotate with expand, a second fit into 368 when the tilt grew the picture,
paste with the picture's own mask on a transparent 368 square, PNG encode.

Usage: pillow_reference.py FIXTURE_FOLDER [MIN_SECONDS]
Prints one JSON object: {"name": seconds per preparation, ...}, with the same
names as bench_pimola.  Each figure is the median of timed batches, in
CPU seconds of this process."""

import io
import json
import statistics
import sys
import time

from PIL import Image

BTN_SIZE = 368
TAILLE_TRAVAIL = 294
FIXTURES = ["photo_12mp.jpg", "photo_12mp.png", "photo_12mp.gif", "alpha_4mp.png", "anim_1mp.gif",
            "petite_300.png"]
SERIE = ["serie_640x480.jpg", "serie_1280x960.jpg", "serie_2016x1512.jpg",
         "serie_2880x2160.jpg", "serie_4032x3024.jpg"]


def taille_ajustee(largeur, hauteur, cote):
    """The picture's fit into the square, never enlarged."""
    if largeur <= cote and hauteur <= cote:
        return largeur, hauteur
    if largeur >= hauteur:
        return cote, max(1, round(hauteur * cote / largeur))
    return max(1, round(largeur * cote / hauteur)), cote


def prepare(chemin, angle, rapide=False):
    """The literal pipeline; rapide: the fastest one giving the same pixels,
    which fits an opaque picture before adding its alpha (a quarter less
    work) and keeps the canvas as it is, without the PNG encode."""
    with Image.open(chemin) as ouverte:
        ouverte.load()
        opaque = rapide and ouverte.mode in ("RGB", "L")
        image = ouverte.convert("RGB" if opaque else "RGBA")
    taille = taille_ajustee(*image.size, TAILLE_TRAVAIL)
    if taille != image.size:
        image = image.resize(taille, Image.BICUBIC)
    if opaque:
        image = image.convert("RGBA")
    if angle:
        image = image.rotate(angle, Image.BICUBIC, expand=True)
        taille = taille_ajustee(*image.size, BTN_SIZE)
        if taille != image.size:
            image = image.resize(taille, Image.BICUBIC)
    canevas = Image.new("RGBA", (BTN_SIZE, BTN_SIZE), (0, 0, 0, 0))
    canevas.paste(image, ((BTN_SIZE - image.width) // 2, (BTN_SIZE - image.height) // 2), image)
    if rapide:
        return canevas
    tampon = io.BytesIO()
    canevas.save(tampon, "PNG")
    return tampon.getvalue()


def mesure(chemin, angle, duree_min, rapide=False):
    """Median CPU time of one preparation over batches of at least 0.1 s:
    CPU time, as for Pimola, so that other work on the machine does not count."""
    prepare(chemin, angle, rapide)
    lots = []
    debut_total = time.process_time()
    while time.process_time() - debut_total < duree_min or len(lots) < 3:
        n, debut = 0, time.process_time()
        while True:
            prepare(chemin, angle, rapide)
            n += 1
            ecoule = time.process_time() - debut
            if ecoule >= 0.1:
                break
        lots.append(ecoule / n)
    return statistics.median(lots)


def main():
    dossier = sys.argv[1]
    duree_min = float(sys.argv[2]) if len(sys.argv) > 2 else 1.0
    resultats = {}
    for nom in FIXTURES:
        for angle in (0, 30):
            resultats[f"charge_texture/{nom}/{angle}"] = mesure(f"{dossier}/{nom}", angle, duree_min)
            resultats[f"rapide/{nom}/{angle}"] = mesure(f"{dossier}/{nom}", angle, duree_min, True)
    for nom in SERIE:
        resultats[f"serie/{nom}"] = mesure(f"{dossier}/{nom}", 0, duree_min)
    json.dump(resultats, sys.stdout, indent=1)
    print()


if __name__ == "__main__":
    main()
