"""The section of docs/performance.md against picture size: preparation time
and peak memory of each format, two gnuplot plots and their figures.

The pictures are crops of the 12-megapixel photo (bench/fixtures.sh) and the
100-megapixel picture of each format, a soft gradient that decodes faster per
pixel than the detailed crops: in the time plot it is a point apart, not
joined to the crops' line. A picture without results (its fixture was not
made, a run failed) is left out of the plots and shown as "–"."""

import math
import os
import statistics
import subprocess

# (extension, name in the report, colour)
FORMATS = [("jpg", "JPEG", "#1f5fa8"), ("png", "PNG", "#c0392b"), ("gif", "GIF", "#2e8b3e")]
CROPS = ["serie_640x480", "serie_1280x960", "serie_2016x1512", "serie_2880x2160", "serie_4032x3024"]
GRAND = "grand_100mp"
BARRE_MEMOIRE_MB = 30


def megapixels(nom):
    if nom == GRAND:
        return 100.0
    largeur, hauteur = nom[len("serie_"):].split("x")
    return int(largeur) * int(hauteur) / 1e6


def memoire_par_image(dossier):
    """picture -> the worst peak above baseline (MB) over the fresh processes
    of memoire_serie.txt; lines that are not four fields (a failed run) are
    skipped."""
    pires = {}
    chemin = os.path.join(dossier, "memoire_serie.txt")
    if not os.path.exists(chemin):
        return pires
    for ligne in open(chemin):
        champs = ligne.split()
        try:
            image, avant, apres = champs[0], int(champs[2]), int(champs[3])
        except (IndexError, ValueError):
            continue
        pires[image] = max(pires.get(image, -math.inf), (apres - avant) / 1024)
    return pires


def etiquette(mp):
    """0.3, 1.2, 3, 12.2, 100: one decimal where it says something."""
    return f"{mp:.1f}".removesuffix(".0")


def bloc(nom, points):
    """A gnuplot data block of (x, y) points."""
    return f"${nom} << EOD\n" + "".join(f"{x} {y}\n" for x, y in points) + "EOD\n"


def trace(image, entete, blocs, courbes):
    """Runs gnuplot on the curves; no curve, no plot (False)."""
    if not courbes:
        return False
    script = (f"set terminal pngcairo size 900,560 font ',11'\nset output '{image}'\n" + entete
              + "".join(blocs) + "plot " + ", \\\n     ".join(courbes) + "\n")
    subprocess.run(["gnuplot"], input=script, text=True, check=True)
    return True


# Both plots: megapixels on a log scale, ticks at the sizes measured.
AXE_X = ("set xlabel 'picture size (megapixels, log scale)'\nset logscale x\nset xrange [0.22:140]\n"
         "set xtics (" + ", ".join(f"'{etiquette(megapixels(n))}' {megapixels(n)}" for n in CROPS + [GRAND])
         + ")\nset grid\n")


class ContreTaille:
    """Time (`pimola` and `pillow`: benchmark name -> seconds over rounds) and
    memory (results folder) of each picture of the plots."""

    def __init__(self, pimola, pillow, dossier):
        self.temps = {"Pimola": self.medianes(pimola), "Pillow": self.medianes(pillow)}
        self.memoire = memoire_par_image(dossier)

    @staticmethod
    def medianes(tours):
        return {nom[len("serie/"):]: statistics.median(v) * 1e3
                for nom, v in tours.items() if nom.startswith("serie/") and v}

    def points(self, valeurs, ext, noms):
        return [(megapixels(n), valeurs[f"{n}.{ext}"]) for n in noms if f"{n}.{ext}" in valeurs]

    def trace_temps(self, image):
        blocs, courbes = [], []
        styles = {"Pimola": ("1", 7, 5), "Pillow": ("2", 6, 4)}  # dashes, crop point, 100 MP point
        for ext, format, couleur in FORMATS:
            for outil, (tirets, rond, carre) in styles.items():
                cle = f"{ext}_{outil.lower()}"
                for nom, noms, style in ((cle, CROPS, f"linespoints lw 2 dt {tirets} pt {rond}"),
                                         (cle + "_grand", [GRAND], f"points pt {carre} ps 1.8")):
                    points = self.points(self.temps[outil], ext, noms)
                    if points:
                        blocs.append(bloc(nom, points))
                        titre = "notitle" if noms == [GRAND] else f"title '{format}, {outil}'"
                        courbes.append(f"${nom} using 1:2 with {style} lc rgb '{couleur}' {titre}")
        if courbes:
            courbes.append("keyentry with points pt 5 ps 1.8 lc rgb 'black' "
                           "title '100 MP gradient (filled: Pimola, open: Pillow)'")
        entete = ("set title 'Preparing one hand picture (angle 0): CPU time against size'\n"
                  + AXE_X + "set ylabel 'time per picture (ms, log scale)'\nset logscale y\n"
                  "set format y '%g'\nset key top left Left reverse box opaque\n")
        return trace(image, entete, blocs, courbes)

    def trace_memoire(self, image):
        blocs, courbes = [], []
        for ext, format, couleur in FORMATS:
            points = self.points(self.memoire, ext, CROPS + [GRAND])
            if points:
                blocs.append(bloc(ext, points))
                courbes.append(f"${ext} using 1:2 with linespoints lw 2 pt 7 lc rgb '{couleur}' "
                               f"title '{format}'")
        # The bar is drawn when it is near the curves: far above, it would
        # flatten them into one line along the axis.
        haut = "*"
        if courbes and max(self.memoire.values()) * 3 >= BARRE_MEMOIRE_MB:
            courbes.append(f"{BARRE_MEMOIRE_MB} with lines dt 3 lw 2 lc rgb 'gray40' "
                           f"title 'bar: {BARRE_MEMOIRE_MB} MB'")
            haut = max(max(self.memoire.values()), BARRE_MEMOIRE_MB) * 1.1
        entete = ("set title 'Preparing one hand picture (angle 0): peak memory above baseline'\n"
                  + AXE_X + f"set ylabel 'peak above baseline (MB)'\nset yrange [0:{haut}]\n"
                  "set key bottom right Left reverse box opaque\n")
        return trace(image, entete, blocs, courbes)

    def cellule(self, valeurs, cle, unite):
        return f"{valeurs[cle]:.1f} {unite}" if cle in valeurs else "–"

    def tableau(self):
        noms = CROPS + [GRAND]
        lignes = ["| format | measure | " + " | ".join(f"{etiquette(megapixels(n))} MP" for n in noms) + " |",
                  "|---|---|" + "---|" * len(noms)]
        mesures = (("Pimola time", self.temps["Pimola"], "ms"), ("Pillow time", self.temps["Pillow"], "ms"),
                   ("peak above baseline", self.memoire, "MB"))
        for ext, format, _ in FORMATS:
            for mesure, valeurs, unite in mesures:
                lignes.append(f"| {format} | {mesure} | "
                              + " | ".join(self.cellule(valeurs, f"{n}.{ext}", unite) for n in noms) + " |")
        return lignes

    def resume(self):
        """What the plots show, in figures."""
        t, petit, grand = self.temps["Pimola"], CROPS[0], CROPS[-1]
        croissances = [f"{t[f'{grand}.{ext}'] / t[f'{petit}.{ext}']:.0f}x for {format}"
                       for ext, format, _ in FORMATS if f"{petit}.{ext}" in t and f"{grand}.{ext}" in t]
        phrases = []
        if croissances:
            phrases.append(f"From {megapixels(petit):.1f} to {megapixels(grand):.1f} megapixels "
                           f"({megapixels(grand) / megapixels(petit):.0f}x the pixels), Pimola's time "
                           f"grows {', '.join(croissances)}.")
        if self.memoire:
            taille_max = max(megapixels(nom.rsplit(".", 1)[0]) for nom in self.memoire)
            phrases.append(f"Pimola's peak memory above baseline stays between {min(self.memoire.values()):.1f} "
                           f"and {max(self.memoire.values()):.1f} MB over every size and format measured "
                           f"(up to {taille_max:.0f} megapixels).")
        return " ".join(phrases)

    def section(self, docs):
        """The lines of the section; its plots are written into docs."""
        lignes = ["## Preparation time and peak memory against picture size", "",
                  "Crops of the 12-megapixel photo from 0.3 to 12 megapixels in each format, "
                  "prepared at angle 0: CPU time, median over the rounds, Pillow's literal pipeline "
                  "beside (dashed); peak memory above baseline, the worst of two fresh processes. "
                  "The 100-megapixel picture of each format is a soft gradient, which decodes "
                  "faster per pixel than the detailed crops: its time is a square apart (Pillow's "
                  "is one preparation per round), its memory ends the line.", ""]
        plots = [("performance_preparation.png", "Preparation time against picture size", self.trace_temps),
                 ("performance_memoire.png", "Peak memory against picture size", self.trace_memoire)]
        for fichier, titre, tracer in plots:
            if tracer(os.path.join(docs, fichier)):
                lignes += [f"![{titre}]({fichier})", ""]
        if not self.temps["Pimola"] and not self.temps["Pillow"] and not self.memoire:
            return lignes + ["Not run: no results of the pictures against size.", ""]
        return lignes + [self.resume(), ""] + self.tableau() + [""]
