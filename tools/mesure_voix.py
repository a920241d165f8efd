#!/usr/bin/env python3
"""Measures how clear the candidate voices for the spoken instructions are.

For English, every candidate engine says the four instructions and Debian's
pocketsphinx US English model writes down what it hears: the word error rate
against the text, and whether the side word was heard right. For every
language, the speed in syllables a second of speech (silence trimmed) and
the loudness (EBU R128 integrated, ffmpeg's ebur128 filter). With a folder
argument, only that folder's shipped files are measured.

Needs espeak-ng, flite, festival with festvox-kallpc16k, pocketsphinx with
pocketsphinx-en-us, sox and ffmpeg: none of them is needed by the game.
usage: mesure_voix.py              (candidates)
       mesure_voix.py voix/        (the shipped voices)
       mesure_voix.py marge voix/  (the shipped English voice, played slower,
                                    faster, quieter or with a faint hiss)
"""
import array
import os
import random
import re
import subprocess
import sys
import tempfile
import wave

MODELE = "/usr/share/pocketsphinx/model/en-us"
# Syllables as spoken, counted by hand, for each instruction text.
SYLLABES = {
    "fr": [5, 5, 6, 6], "en": [5, 5, 8, 8], "es": [9, 9, 12, 12],
    "de": [7, 7, 6, 6], "it": [9, 8, 11, 10], "nl": [6, 6, 7, 7],
}
CLES = ["consigne_gauche", "consigne_droite", "consigne_gauche_image", "consigne_droite_image"]
COTES = {"consigne_gauche": "left", "consigne_droite": "right",
         "consigne_gauche_image": "left", "consigne_droite_image": "right"}
RACINE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def textes(code):
    """The four instructions of a language as the texts table holds them."""
    table = open(os.path.join(RACINE, "texts", "traductions.cpp"), encoding="utf-8").read()
    bloc = table[table.index('{"%s", {{' % code):]
    return [re.search(r'\{"%s", "([^"]*)"\}' % cle, bloc).group(1) for cle in CLES]


def executer(*commande, entree=None):
    return subprocess.run(commande, input=entree, capture_output=True, text=True, check=True)


# sox dithers by default when it changes the sample rate or depth, with a new
# random seed at every run: the recogniser, deterministic for the same input,
# then heard the same file differently from one run to the next. -D turns the
# dither off and -R fixes sox's own random seed, so one file is one transcript.
SOX = ["sox", "-R", "-D"]

# Small changes a pupil's loudspeaker or room could make, to show how far a
# file is from being misheard: ±5 % speed (pitch kept), a quieter or louder
# playback, and a faint hiss (white noise, its own seed per row).
PERTURBATIONS = {
    "as shipped": ([], None),
    "5 % slower": (["tempo", "0.95"], None),
    "5 % faster": (["tempo", "1.05"], None),
    "6 dB quieter": (["gain", "-6"], None),
    "10 dB quieter": (["gain", "-10"], None),
}
for graine in range(1, 6):
    PERTURBATIONS["hiss at -60 dBFS, seed %d" % graine] = ([], (-60, graine))


def souffle(modele, niveau_db, graine, sortie):
    """White noise as long as `modele`, at `niveau_db` RMS, always the same for one seed."""
    echantillons = int(float(executer("soxi", "-s", modele).stdout))
    aleas = random.Random(graine)
    ecart = 32767 * 10 ** (niveau_db / 20)
    valeurs = (max(-32768, min(32767, round(aleas.gauss(0, ecart)))) for _ in range(echantillons))
    with wave.open(sortie, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(16000)
        f.writeframes(array.array("h", valeurs).tobytes())


def entendu(wav, perturbation="as shipped"):
    """What the recogniser writes down for a file, changed first as `perturbation` says."""
    effets, bruit = PERTURBATIONS[perturbation]
    with tempfile.TemporaryDirectory() as d:
        brut = os.path.join(d, "16k.wav")
        # Half a second of silence around, as a pupil hears it: the recogniser
        # calibrates on the start and misses a first word that begins at once.
        executer(*SOX, wav, "-r", "16000", "-c", "1", "-b", "16", brut, *effets, "pad", "0.5", "0.5")
        if bruit:
            souffle(brut, *bruit, os.path.join(d, "souffle.wav"))
            executer(*SOX, "-m", "-v", "1", brut, "-v", "1", os.path.join(d, "souffle.wav"),
                     os.path.join(d, "mele.wav"))
            brut = os.path.join(d, "mele.wav")
        sortie = executer("pocketsphinx_continuous", "-infile", brut, "-hmm", MODELE + "/en-us",
                          "-lm", MODELE + "/en-us.lm.bin",
                          "-dict", MODELE + "/cmudict-en-us.dict").stdout
    return sortie.lower().split()


def erreurs(reference, hypothese):
    """Word-level edit distance."""
    d = list(range(len(hypothese) + 1))
    for i, r in enumerate(reference, 1):
        precedent, d[0] = d[0], i
        for j, h in enumerate(hypothese, 1):
            precedent, d[j] = d[j], min(d[j] + 1, d[j - 1] + 1, precedent + (r != h))
    return d[len(hypothese)]


def duree_parlee(wav):
    """Seconds from the first to the last sound above 0.3 % of full scale."""
    sortie = executer(*SOX, wav, "-n", "silence", "1", "0.005", "0.3%", "reverse",
                      "silence", "1", "0.005", "0.3%", "stat").stderr
    return float(re.search(r"Length \(seconds\):\s+([\d.]+)", sortie).group(1))


def sonie(wav):
    sortie = executer("ffmpeg", "-nostats", "-i", wav, "-af", "ebur128=peak=sample", "-f", "null",
                      "-").stderr
    resume = sortie[sortie.rindex("Summary:"):]
    return float(re.search(r"I:\s+(-?[\d.]+) LUFS", resume).group(1))


def candidats_anglais(texte, wav, image):
    """The commands of every English candidate; `image`: a picture instruction."""
    bas = texte.lower()
    cote = bas.split()[-1] if bas.endswith(("left", "right")) else bas.split()[-2]
    ssml = "<speak>%s</speak>" % bas.replace(cote, "<emphasis>%s</emphasis>" % cote)
    return {
        "espeak-ng en, 130 wpm, pitch 60 (shipped before)":
            ["espeak-ng", "-v", "en", "-s", "130", "-p", "60", "-g", "4", "-w", wav, bas],
        "espeak-ng en-us, 140 wpm": ["espeak-ng", "-v", "en-us", "-s", "140", "-w", wav, bas],
        "espeak-ng en-us, 140 wpm, SSML emphasis":
            ["espeak-ng", "-v", "en-us", "-s", "140", "-m", "-w", wav, ssml],
        "espeak-ng en-us+m3 variant, 140 wpm":
            ["espeak-ng", "-v", "en-us+m3", "-s", "140", "-w", wav, bas],
        "flite kal16": ["flite", "-voice", "kal16", "-t", bas, "-o", wav],
        "flite slt": ["flite", "-voice", "slt", "-t", bas, "-o", wav],
        "flite awb": ["flite", "-voice", "awb", "-t", bas, "-o", wav],
        "flite rms": ["flite", "-voice", "rms", "-t", bas, "-o", wav],
        "flite rms, duration stretch 1.6":
            ["flite", "-voice", "rms", "--setf", "duration_stretch=1.6", "-t", bas, "-o", wav],
        "flite rms, stretch 1.4 (hands) and 1.55 (pictures)":
            ["flite", "-voice", "rms", "--setf", "duration_stretch=%s" % ("1.55" if image else "1.4"),
             "-t", bas, "-o", wav],
        "flite rms, stretch 1.4 and 1.6, pause of 100 ms before the side word":
            ["flite", "-voice", "rms", "--setf", "duration_stretch=%s" % ("1.6" if image else "1.4"),
             "-ssml", "/dev/stdin", "-o", wav],
        "flite awb, duration stretch 1.6":
            ["flite", "-voice", "awb", "--setf", "duration_stretch=1.6", "-t", bas, "-o", wav],
        "flite slt, duration stretch 1.6":
            ["flite", "-voice", "slt", "--setf", "duration_stretch=1.6", "-t", bas, "-o", wav],
        "festival kal_diphone": ["sh", "-c", 'printf "%s" "$1" | text2wave -o "$2"', "-", bas, wav],
    }


def compare_anglais():
    phrases = textes("en")
    resultats = {}
    with tempfile.TemporaryDirectory() as d:
        for i, texte in enumerate(phrases):
            wav = os.path.join(d, "c.wav")
            pause = "<speak>%s</speak>" % re.sub(r" (left|right)\b", r' <break time="100ms"/> \1',
                                                 texte.lower())
            for nom, commande in candidats_anglais(texte, wav, "image" in CLES[i]).items():
                executer(*commande, entree=pause if "/dev/stdin" in commande else None)
                mots = entendu(wav)
                reference = texte.lower().split()
                r = resultats.setdefault(nom, [0, 0, 0, 0.0])
                r[0] += erreurs(reference, mots)
                r[1] += len(reference)
                r[2] += COTES[CLES[i]] in mots and ({"left", "right"} - {COTES[CLES[i]]}).isdisjoint(mots)
                r[3] += SYLLABES["en"][i] / duree_parlee(wav)
    print("| English candidate | word error rate | side word heard right | syllables/s |")
    print("|---|---|---|---|")
    for nom, (e, n, justes, debit) in resultats.items():
        print("| %s | %.0f %% | %d/4 | %.2f |" % (nom, 100.0 * e / n, justes, debit / 4))


def mesure_livrees(dossier):
    print("| language | syllables/s (each instruction) | mean | loudness LUFS (each) | recogniser |")
    print("|---|---|---|---|---|")
    for code, syllabes in SYLLABES.items():
        fichiers = [os.path.join(dossier, code, cle + ".wav") for cle in CLES]
        debits = [s / duree_parlee(f) for s, f in zip(syllabes, fichiers)]
        sonies = [sonie(f) for f in fichiers]
        wer = ""
        if code == "en":
            mots = [entendu(f) for f in fichiers]
            e = sum(erreurs(t.lower().split(), m) for t, m in zip(textes("en"), mots))
            cotes = sum(COTES[c] in m and ({"left", "right"} - {COTES[c]}).isdisjoint(m)
                        for c, m in zip(CLES, mots))
            wer = "%.0f %%, side word right %d/4" % (
                100.0 * e / sum(len(t.split()) for t in textes("en")), cotes)
        print("| %s | %s | %.2f | %s | %s |" % (
            code, " ".join("%.2f" % x for x in debits), sum(debits) / 4,
            " ".join("%.1f" % x for x in sonies), wer))


def marge(dossier):
    """The shipped English files heard under each perturbation: how far from a mistake."""
    phrases = textes("en")
    print("| playback | word error rate | side word heard right | heard, where not exact |")
    print("|---|---|---|---|")
    for perturbation in PERTURBATIONS:
        mots = [entendu(os.path.join(dossier, "en", cle + ".wav"), perturbation) for cle in CLES]
        e = sum(erreurs(t.lower().split(), m) for t, m in zip(phrases, mots))
        cotes = sum(COTES[c] in m and ({"left", "right"} - {COTES[c]}).isdisjoint(m)
                    for c, m in zip(CLES, mots))
        faux = "; ".join('"%s"' % " ".join(m) for t, m in zip(phrases, mots) if t.lower().split() != m)
        print("| %s | %.0f %% | %d/4 | %s |" % (
            perturbation, 100.0 * e / sum(len(t.split()) for t in phrases), cotes, faux))


if __name__ == "__main__":
    if len(sys.argv) > 2 and sys.argv[1] == "marge":
        marge(sys.argv[2])
    elif len(sys.argv) > 1:
        mesure_livrees(sys.argv[1])
    else:
        compare_anglais()
