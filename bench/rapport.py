#!/usr/bin/python3
"""Writes docs/performance.md and its plots from the results of tools/bench.sh.

Usage: rapport.py RESULTS_FOLDER DOCS_FOLDER [EARLIER_RESULTS_FOLDER]
Every time is a median over the rounds; the spread (max / min over rounds)
says how noisy the machine was.  With an earlier results folder (a run of
the code before an optimisation), its figures are shown beside these."""

import glob
import json
import os
import statistics
import sys

from taille import ContreTaille

FIXTURES = ["photo_12mp.jpg", "photo_12mp.png", "photo_12mp.gif", "alpha_4mp.png", "anim_1mp.gif",
            "petite_300.png"]
# How many times faster than Pillow each fixture must be prepared.
BARRES_PILLOW = {"photo_12mp.jpg": 10, "photo_12mp.png": 2}


def lis_pimola(dossier):
    """name -> list over rounds of CPU seconds (manual time for djpeg)."""
    tours = {}
    for chemin in sorted(glob.glob(os.path.join(dossier, "pimola_*.json"))):
        with open(chemin) as f:
            for b in json.load(f)["benchmarks"]:
                nom = b["name"].replace("/manual_time", "")
                echelle = {"ms": 1e-3, "us": 1e-6, "ns": 1e-9, "s": 1.0}[b["time_unit"]]
                cle = "real_time" if "manual_time" in b["name"] else "cpu_time"
                tours.setdefault(nom, []).append(b[cle] * echelle)
    return tours


def lis_reglages(dossier, prefixe="reglages"):
    """name -> list over rounds of (CPU seconds, wall seconds)."""
    tours = {}
    for chemin in sorted(glob.glob(os.path.join(dossier, prefixe + "_*.json"))):
        with open(chemin) as f:
            for b in json.load(f)["benchmarks"]:
                echelle = {"ms": 1e-3, "us": 1e-6, "ns": 1e-9, "s": 1.0}[b["time_unit"]]
                tours.setdefault(b["name"], []).append((b["cpu_time"] * echelle, b["real_time"] * echelle))
    return tours


def lis_pillow(dossier):
    tours = {}
    for chemin in sorted(glob.glob(os.path.join(dossier, "pillow_*.json"))):
        with open(chemin) as f:
            for nom, valeur in json.load(f).items():
                tours.setdefault(nom, []).append(valeur)
    return tours


def med(valeurs):
    return statistics.median(valeurs) if valeurs else float("nan")


def bruit(valeurs):
    return max(valeurs) / min(valeurs) if valeurs and min(valeurs) > 0 else float("nan")


def ms(s):
    return f"{s * 1e3:.1f} ms"


def verdict(ok):
    return "met" if ok else "**not met**"


class Rapport:
    def __init__(self, dossier, avant):
        self.dossier = dossier
        self.pimola = lis_pimola(dossier)
        self.pillow = lis_pillow(dossier)
        self.avant = lis_pimola(avant) if avant else {}
        self.lignes = []

    def ecris(self, *lignes):
        self.lignes.extend(lignes)

    def avant_de(self, nom):
        return ms(med(self.avant[nom])) if nom in self.avant else "–"

    def preparation(self):
        self.ecris("## 1. Preparing a hand picture (`charge_texture`)", "",
                   "CPU time per picture, median over the rounds (spread max/min in brackets). "
                   "Pillow literal runs open, full decode, conversion to RGBA, bicubic fit into "
                   "294, bicubic rotate with expand, paste with the mask and a PNG encode, in the "
                   "same script run. Pillow fastest gives the same pixels with less work: an "
                   "opaque picture is fitted before its alpha is added, and the canvas is kept "
                   "without the PNG encode. Pimola takes the same steps up to the paste, then "
                   "hands the canvas's pixels to GTK as a memory texture without any PNG encode: "
                   "a deliberate choice that loses nothing (the texture holds exactly the "
                   "canvas's bytes). The bar is against the fastest.", "",
                   "| Fixture | angle | Pimola before | Pimola | Pillow literal | Pillow fastest "
                   "| fastest / Pimola | bar |",
                   "|---|---|---|---|---|---|---|---|")
        for nom in FIXTURES:
            for angle in (0, 30):
                cle = f"charge_texture/{nom}/{angle}"
                p, q = self.pimola.get(cle, []), self.pillow.get(cle, [])
                r = self.pillow.get(f"rapide/{nom}/{angle}", [])
                rapport = med(r) / med(p)
                barre = BARRES_PILLOW.get(nom)
                jugement = f">= {barre}x: {verdict(rapport >= barre)}" if barre else "–"
                self.ecris(f"| {nom} | {angle} | {self.avant_de(cle)} | {ms(med(p))} ({bruit(p):.2f}) | "
                           f"{ms(med(q))} ({bruit(q):.2f}) | {ms(med(r))} ({bruit(r):.2f}) | {rapport:.1f}x | "
                           f"{jugement} |")
        self.ecris("")
        self.plancher()
        self.memoire()

    def plancher(self):
        photo = self.pimola.get("djpeg_1_8/photo_12mp.jpg", [])
        lancement = self.pimola.get("djpeg_1_8/minuscule_8.jpg", [])
        decode = self.pimola.get("decode_image/photo_12mp.jpg", [])
        libjpeg = med(self.pimola.get("libjpeg_1_8/photo_12mp.jpg", []))
        libpng = med(self.pimola.get("libpng_plein/photo_12mp.png", []))
        net = med(photo) - med(lancement)
        self.ecris("### Against the decoding floor", "",
                   "libjpeg in this process at 1/8 (the reduction Pimola picks for this photo), "
                   "to RGBA rows, on the same file; for the PNG, libpng's whole decode of the "
                   "same file into one RGBA buffer. `djpeg -scale 1/8` is given beside, its "
                   "start-up (measured on an 8 x 8 JPEG) taken off.", "",
                   f"- libjpeg 1/8 in-process: {ms(libjpeg)}; djpeg 1/8: {ms(med(photo))}, of which "
                   f"start-up {ms(med(lancement))}: decoding {ms(net)}",
                   f"- Pimola `decode_image` alone: {ms(med(decode))} ({med(decode) / libjpeg:.2f}x libjpeg)")
        for angle, barre in ((0, 1.15), (30, 1.3)):
            p = med(self.pimola.get(f"charge_texture/photo_12mp.jpg/{angle}", []))
            self.ecris(f"- Pimola `charge_texture` at {angle}: {ms(p)}: **{p / libjpeg:.2f}x libjpeg** "
                       f"(bar {barre}x: {verdict(p / libjpeg <= barre)})")
        for angle in (0, 30):
            p = med(self.pimola.get(f"charge_texture/photo_12mp.png/{angle}", []))
            self.ecris(f"- 12-megapixel PNG at {angle}: Pimola {ms(p)}, libpng's whole decode {ms(libpng)}: "
                       f"**{p / libpng:.2f}x libpng** (bar 1.2x: {verdict(p / libpng <= 1.2)})")
        self.tournees()
        self.ecris("")

    def tournees(self):
        # Levels 5 and 6 turn a picture a quarter (90) or any other way (137):
        # no dearer than the tilt of levels 2 and 4. Any other angle takes the
        # tilt's very path, so it costs the same; the turn itself is a few
        # milliseconds beside a 12-megapixel decode, less than the rounds'
        # spread. The fastest round of each is compared, with 5% for the
        # machine's noise; the 300 x 300 picture shows the turn's own cost.
        for nom in ("photo_12mp.jpg", "photo_12mp.png", "petite_300.png"):
            incline = min(self.pimola.get(f"charge_texture/{nom}/30", [float("nan")]))
            for angle in (90, 137):
                p = min(self.pimola.get(f"charge_texture/{nom}/{angle}", [float("nan")]))
                self.ecris(f"- {nom} turned {angle}: {ms(p)}, tilted 30: {ms(incline)} (fastest rounds): "
                           f"**{p / incline:.2f}x the tilt** (bar 1.05x: {verdict(p <= 1.05 * incline)})")

    def memoire(self):
        chemin = os.path.join(self.dossier, "memoire.txt")
        if not os.path.exists(chemin):
            return
        self.ecris("### Peak memory while preparing one picture, per format", "",
                   "VmHWM of a fresh process once the libraries are warm, then after the "
                   "preparation; the worst of the runs. A whole decode would take 48 MB at 12 "
                   "megapixels and 400 MB at 100.", "",
                   "| picture | angle | baseline | peak | above baseline | bar < 30 MB |",
                   "|---|---|---|---|---|---|")
        pires = {}
        with open(chemin) as f:
            for ligne in f:
                image, angle, avant, apres = ligne.split()
                plus = (int(apres) - int(avant)) / 1024
                if plus >= pires.get((image, angle), (-1,))[0]:
                    pires[(image, angle)] = (plus, int(avant) / 1024, int(apres) / 1024)
        for (image, angle), (plus, avant, apres) in pires.items():
            self.ecris(f"| {image} | {angle} | {avant:.1f} MB | {apres:.1f} MB | {plus:.1f} MB | "
                       f"{verdict(plus < 30)} |")
        self.ecris("")

    def objets(self):
        chemin = os.path.join(self.dossier, "callgrind.txt")
        if not os.path.exists(chemin):
            return
        avant = {}
        if self.avant:
            chemin_avant = os.path.join(sys.argv[3], "callgrind.txt")
            if os.path.exists(chemin_avant):
                avant = dict(l.split() for l in open(chemin_avant))
        self.ecris("## 2. Object textures (`genere_texture_objet` at 200)", "",
                   "Instructions counted by `valgrind --tool=callgrind` for one call, after one "
                   "call outside the count (repeatable to the instruction).", "",
                   "| Object | before | instructions |", "|---|---|---|")
        comptes = {}
        for ligne in open(chemin):
            nom, compte = ligne.split()
            comptes[nom] = int(compte)
            b = f"{int(avant[nom]):,}" if nom in avant else "–"
            self.ecris(f"| {nom} | {b} | {int(compte):,} |")
        pire = max(comptes, key=comptes.get)
        self.ecris("", f"Slowest: {pire}, {comptes[pire]:,} instructions "
                   f"(bar < 5,000,000: {verdict(comptes[pire] < 5_000_000)}).", "")

    def serie(self):
        self.ecris("## 3. A whole exercise set-up in the real window (Xvfb)", "",
                   "The set-up handler of the window (draws, both textures, widget updates), CPU "
                   "time, against making the same two textures alone right after it; hands "
                   "from two 12-megapixel JPEGs at level 4 (tilts). The frame that then shows "
                   "them is given apart (wall time).", "")
        for mode in ("mains", "objets"):
            chemin = os.path.join(self.dossier, f"serie_{mode}.txt")
            if not os.path.exists(chemin):
                self.ecris(f"- {mode}: not run (the game was not built)")
                continue
            # Other programs on the session (the accessibility bus) may write
            # to the same output: only lines of three numbers are figures.
            lignes = []
            for l in open(chemin):
                try:
                    valeurs = list(map(float, l.split()))
                except ValueError:
                    continue
                if len(valeurs) == 3:
                    lignes.append(valeurs)
            mise, seule, image = (med([l[i] for l in lignes]) for i in range(3))
            r = mise / seule
            barre = f" (bar 1.2x: {verdict(r <= 1.2)})" if mode == "mains" else ""
            self.ecris(f"- {mode}: set-up {ms(mise)}, textures alone {ms(seule)}: "
                       f"**{r:.2f}x**{barre}; next frame {ms(image)}; {len(lignes)} exercises")
        self.ecris("")
        self.clics()

    def lignes_de_nombres(self, nom, combien):
        """Lines of `combien` numbers of a results file: other programs on the
        session may write to the same output."""
        chemin = os.path.join(self.dossier, nom)
        lignes = []
        if not os.path.exists(chemin):
            return lignes
        for l in open(chemin):
            try:
                valeurs = list(map(float, l.split()))
            except ValueError:
                continue
            if len(valeurs) == combien:
                lignes.append(valeurs)
        return lignes

    def clics(self):
        lignes = self.lignes_de_nombres("clic.txt", 3)
        self.ecris("### From a click to the next exercise's pictures painted", "")
        if not lignes:
            self.ecris("Not run: the game was not built.", "")
            return
        clic, mur, image = (med([l[i] for l in lignes]) for i in range(3))
        apres = [l[1] - 1.2 for l in lignes]
        lancement = med(self.pimola.get("djpeg_1_8/minuscule_8.jpg", []))
        planchers = [med(self.pimola.get(f"djpeg_1_8/{nom}", [])) - lancement
                     for nom in ("photo_12mp.jpg", "photo2_12mp.jpg")]
        borne = sum(planchers) + image
        r = med(apres) / borne
        self.ecris("A click on the left button in the real window, hands from the two "
                   "12-megapixel photos at level 4 (tilts). What the pupil waits for is the "
                   "time from the end of the 1200 ms pause to the painted frame that shows the "
                   "next exercise's pictures: the wall time from the click to that frame, less "
                   "the pause. The game prepares the next pictures on worker threads during the "
                   "pause, so the CPU time of the whole answer (all threads, from the click to "
                   "the frame) is given beside. The yardstick is the two pictures' decoding "
                   "floors (djpeg at 1/8 on each file, start-up taken off) plus the CPU time of "
                   "one frame of the whole window redrawn unchanged.", "",
                   f"- after the pause: {ms(med(apres))} wall (min {ms(min(apres))}, "
                   f"max {ms(max(apres))}); {len(lignes)} answers",
                   f"- whole answer: {ms(clic)} CPU, all threads",
                   f"- floors {ms(planchers[0])} + {ms(planchers[1])} + one frame {ms(image)} "
                   f"= {ms(borne)}",
                   f"- ratio **{r:.2f}x** (bar 1.2x: {verdict(r <= 1.2)})", "")

    def demarrage(self):
        chemin = os.path.join(self.dossier, "demarrage.json")
        self.ecris("## 4. Start-up to the first frame (Xvfb)", "")
        if not os.path.exists(chemin):
            self.ecris("Not run: the game was not built.", "")
            return
        d = json.load(open(chemin))
        p, petite = med(d["pimola"]), med(d["minimale"])
        tailles = d.get("tailles", {})
        # The yardstick paints as many pixels as the game; reports written
        # before it ran have the small window only.
        m = med(d["minimale_taille"]) if d.get("minimale_taille") else petite

        def taille(nom):
            return "x".join(str(c) for c in tailles[nom]) + " px" if nom in tailles else "size not recorded"

        self.ecris("Wall time from starting the process to its first painted frame, the "
                   "programs started in turn, median of "
                   f"{len(d['pimola'])} starts each (the game's home already holds its pictures). "
                   "The yardstick is a bare libadwaita window (a header bar and two buttons) "
                   "opened at the size of the game's window, so that both paint as many pixels; "
                   "the same window at its own small size is given beside. On this virtual "
                   "display, painting the game's larger window costs a bare window tens of "
                   "milliseconds by itself.", "",
                   f"- Pimola, default pictures: {ms(p)} (min {ms(min(d['pimola']))}, "
                   f"max {ms(max(d['pimola']))}), window {taille('pimola')}")
        if d.get("minimale_taille"):
            self.ecris(f"- bare libadwaita window at the game's size: {ms(m)} "
                       f"(min {ms(min(d['minimale_taille']))}, max {ms(max(d['minimale_taille']))}), "
                       f"window {taille('minimale_taille')}")
        self.ecris(f"- bare libadwaita window at its own size: {ms(petite)} "
                   f"(min {ms(min(d['minimale']))}, max {ms(max(d['minimale']))}), "
                   f"window {taille('minimale')}",
                   f"- ratio with the default pictures **{p / m:.2f}x** (bar 1.1x: {verdict(p / m <= 1.1)}); "
                   f"{p / petite:.2f}x the small window")
        if d.get("pimola_photos"):
            q = med(d["pimola_photos"])
            self.ecris(f"- Pimola, two 12-megapixel photos as the only pictures: {ms(q)} "
                       f"(min {ms(min(d['pimola_photos']))}, max {ms(max(d['pimola_photos']))})",
                       f"- ratio with the photos **{q / m:.2f}x** (bar 1.3x: {verdict(q / m <= 1.3)}); "
                       f"{q / petite:.2f}x the small window")
        chemin_avant = os.path.join(sys.argv[3], "demarrage.json") if self.avant else ""
        if chemin_avant and os.path.exists(chemin_avant):
            a = json.load(open(chemin_avant))
            pa, ma = med(a["pimola"]), med(a["minimale"])
            self.ecris(f"- before: Pimola {ms(pa)}, minimal window {ms(ma)}, ratio {pa / ma:.2f}x")
        self.ecris("")

    def scans_frais(self):
        """size -> (scan seconds, listing seconds), each a list over fresh processes."""
        mesures = {}
        chemin = os.path.join(self.dossier, "scan_frais.txt")
        if os.path.exists(chemin):
            for ligne in open(chemin):
                sorte, n, secondes = ligne.split()[:3]
                mesures.setdefault(int(n), ([], []))[sorte == "liste"].append(float(secondes))
        return mesures

    def dossiers(self):
        frais = self.scans_frais()
        self.ecris("## 5. Scanning a pictures folder", "",
                   "`scan_images` against one readdir of the folder plus a sort of the names, "
                   "CPU time of the one call; half the entries are hand pictures. Each scan and "
                   "each listing runs in a fresh process, as the game scans once at start "
                   "(median over the processes, spread max/min in brackets); the same calls "
                   "repeated in one warm process are given beside.", "",
                   "| entries | scan_images, fresh | listing + sort, fresh | ratio | bar 2x | "
                   "scan per entry | warm scan | warm listing |", "|---|---|---|---|---|---|---|---|")
        par_entree = {}
        for n in (1000, 10000, 100000):
            scans, listes = frais.get(n, ([], []))
            s, l = med(scans), med(listes)
            par_entree[n] = s / n
            self.ecris(f"| {n:,} | {ms(s)} ({bruit(scans):.2f}) | {ms(l)} ({bruit(listes):.2f}) | "
                       f"{s / l:.2f}x | {verdict(s / l <= 2)} | {s / n * 1e6:.2f} µs | "
                       f"{ms(med(self.pimola.get(f'scan_images/{n}', [])))} | "
                       f"{ms(med(self.pimola.get(f'liste_tri/{n}', [])))} |")
        plat = par_entree[100000] / par_entree[1000]
        listes = {n: med(frais.get(n, ([], []))[1]) / n for n in (1000, 100000)}
        self.ecris("", f"Flatness: fresh scan time per entry at 100,000 / at 1,000 = {plat:.2f} "
                   f"(listing + sort: {listes[100000] / listes[1000]:.2f}).", "")

    def reglages(self):
        tours = lis_reglages(self.dossier)
        self.ecris("## 6. Reading a settings or language file of 1 MiB", "")
        if not tours:
            self.ecris("Not run: no results of `bench_reglages`.", "")
            return
        avant = lis_reglages(sys.argv[3]) if self.avant else {}
        self.ecris("`charge_config` (settings) and `langue_systeme` (the shared language file) on "
                   "files of 1 MiB (the largest the program reads), read whole from the disk cache "
                   "each time: CPU time, median over the rounds (spread max/min in brackets), wall "
                   "time beside. The JSON library's reader, repeated keys found through a hash per "
                   "object, nesting bounded. The bar is 100 ms of CPU.", "",
                   "| File (1 MiB) | CPU before | CPU | wall | bar < 100 ms |", "|---|---|---|---|---|")
        for nom, mesures in tours.items():
            cpu = [m[0] for m in mesures]
            mur = [m[1] for m in mesures]
            b = ms(med([m[0] for m in avant[nom]])) if nom in avant else "–"
            fichier = nom.split("/", 1)[1].replace("_1MiB", "").replace("_", " ")
            self.ecris(f"| {fichier} | {b} | {ms(med(cpu))} ({bruit(cpu):.2f}) | {ms(med(mur))} | "
                       f"{verdict(med(cpu) < 0.1)} |")
        self.ecris("", "Shapes: 80,000 members `\"mN\": N`; one key given 100,000 times; objects "
                   "of 5,000 members in a list; eight strings of 128 KiB with accents and escapes; "
                   "one list of 28,000 reals no double holds exactly; lists nested to the limit "
                   "side by side; 500,000 nested lists (past the limit, refused); a language code "
                   "amid 1 MiB of blanks; 1 MiB of letters.", "")

    def decodeurs(self):
        """The tables bench_decodeurs prints, copied as they are."""
        self.ecris("## 7. The decoders against crafted files, progressive JPEG, cancellation", "")
        parties = [
            ("decodeurs_hostiles.txt",
             "Crafted files of millions of tiny records or of chunks declaring gigabytes, each "
             "prepared in a fresh process (`bench_decodeurs hostiles`): CPU time and peak memory "
             "over the warm baseline. PNG and GIF are read in 64 KiB blocks; chunks libpng does not "
             "need are passed over by seeking; records and chunks that show no pixel have a budget "
             "per picture (100,000 PNG chunks, 10,000 GIF extensions and 100,000 of their blocks)."),
            ("decodeurs_progressifs.txt",
             "Progressive JPEG photos (quality 90, with grain), prepared in a fresh process "
             "(`bench_decodeurs progressifs`); several pictures on one line are prepared at once on "
             "their own threads, as an exercise's two buttons are. The coefficients of a multi-scan "
             "picture are decided from its header: at most 64 times the file's size, between 24 and "
             "160 MiB; one such decode at a time in the process. The largest that shows is about "
             "55 megapixels at 4:2:0 and 28 at 4:4:4 (160 MiB of coefficients); the next size up of "
             "each sampling is refused at once, from its header."),
            ("decodeurs_annulation.txt",
             "A decode on its own thread cancelled half-way through the time a whole decode takes "
             "(`bench_decodeurs annulation`): from the cancel to the return, wall time and the "
             "decoding thread's CPU time, worst of five; the bar is on CPU time, as the machine "
             "is shared."),
        ]
        for nom, texte in parties:
            chemin = os.path.join(self.dossier, nom)
            if not os.path.exists(chemin):
                self.ecris(f"Not run: no `{nom}`.", "")
                continue
            self.ecris(texte, "", *open(chemin).read().rstrip("\n").split("\n"), "")
    def resultats(self):
        tours = lis_reglages(self.dossier, "resultats")
        self.ecris("## 8. Opening the results history", "")
        if not tours:
            self.ecris("Not run: no results of `bench_resultats`.", "")
            return
        self.ecris("`lit_resultats` then `resume` on a results file of 10,000 series (8.5 MiB) and "
                   "of 30,000 series, of which the last 16 MiB are read: every line checked member "
                   "by member as it is parsed. CPU time, median over the rounds (spread max/min in "
                   "brackets), wall time beside. The bar is 100 ms for 10,000 series.", "",
                   "| History | CPU | wall | bar < 100 ms |", "|---|---|---|---|")
        for nom, mesures in tours.items():
            cpu = [m[0] for m in mesures]
            mur = [m[1] for m in mesures]
            series = nom.rsplit("_", 1)[-1]
            barre = verdict(med(cpu) < 0.1) if series == "10000" else "–"
            self.ecris(f"| {int(series):,} series | {ms(med(cpu))} ({bruit(cpu):.2f}) | {ms(med(mur))} | {barre} |")
        self.ecris("")

    def ecrit(self, docs):
        self.ecris("# Performance", "",
                   "Written by `tools/bench.sh`: every figure is measured side by side in one run "
                   "and given as a ratio; the machine is shared, so times are CPU times where the "
                   "bar allows it, medians over several rounds, with their spread. A \"before\" "
                   "column, when shown, comes from an earlier run of the code before an "
                   "optimisation (given as PIMOLA_BENCH_AVANT), not from this run.", "")
        self.preparation()
        self.objets()
        self.serie()
        self.demarrage()
        self.dossiers()
        self.reglages()
        self.decodeurs()
        self.resultats()
        self.ecris(*ContreTaille(self.pimola, self.pillow, self.dossier).section(docs))
        with open(os.path.join(docs, "performance.md"), "w") as f:
            f.write("\n".join(self.lignes))


def main():
    Rapport(sys.argv[1], sys.argv[3] if len(sys.argv) > 3 else None).ecrit(sys.argv[2])


if __name__ == "__main__":
    main()
