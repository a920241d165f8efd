#!/usr/bin/python3
"""The picture preparation steps written with Pillow, timed the way the
benchmarks time Pimola: open, full decode, bicubic fit into 294, bicubic
rotate with expand, a second fit into 368 when the tilt grew the picture,
paste with the picture's own mask on a transparent 368 square, PNG encode.

Usage: pillow_reference.py FIXTURE_FOLDER [MIN_SECONDS]
Prints one JSON object: {"name": seconds per preparation, ...}, with the same
names as bench_pimola.  Each figure is the median of timed batches, in CPU
seconds of this process; the 100-megapixel pictures of the plots against size
are timed on one preparation."""

import io
import json
import os
import statistics
import sys
import time

from PIL import Image

BTN_SIZE = 368
TAILLE_TRAVAIL = 294
FIXTURES = ["photo_12mp.jpg", "photo_12mp.png", "photo_12mp.gif", "alpha_4mp.png", "anim_1mp.gif",
            "petite_300.png"]
# The plots against size: crops of the photo in each format, then the
# 100-megapixel picture of that format, which takes seconds: it is timed once
# per run (no warm-up, one preparation) where the others take batches.
FORMATS_SERIE = ["jpg", "png", "gif"]
SERIE = ["serie_640x480", "serie_1280x960", "serie_2016x1512", "serie_2880x2160",
         "serie_4032x3024"]
GRAND = "grand_100mp"
# The game takes pictures up to 100 megapixels: not a decompression bomb.
Image.MAX_IMAGE_PIXELS = 100_000_000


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


def mesure_une(chemin):
    """CPU time of one preparation, for pictures that take seconds."""
    debut = time.process_time()
    prepare(chemin, 0)
    return time.process_time() - debut


def serie(dossier, duree_min):
    """Literal preparation at angle 0 of each picture of the plots that exists."""
    resultats = {}
    for format in FORMATS_SERIE:
        for nom in SERIE + [GRAND]:
            chemin = f"{dossier}/{nom}.{format}"
            if not os.path.exists(chemin):
                continue
            resultats[f"serie/{nom}.{format}"] = (mesure_une(chemin) if nom == GRAND
                                                  else mesure(chemin, 0, duree_min))
    return resultats


def main():
    dossier = sys.argv[1]
    duree_min = float(sys.argv[2]) if len(sys.argv) > 2 else 1.0
    resultats = {}
    for nom in FIXTURES:
        for angle in (0, 30):
            resultats[f"charge_texture/{nom}/{angle}"] = mesure(f"{dossier}/{nom}", angle, duree_min)
            resultats[f"rapide/{nom}/{angle}"] = mesure(f"{dossier}/{nom}", angle, duree_min, True)
    resultats.update(serie(dossier, duree_min))
    json.dump(resultats, sys.stdout, indent=1)
    print()


if __name__ == "__main__":
    main()
