#!/usr/bin/python3
"""Prints the accessibility tree that a screen reader reads from one process.

    arbre_accessible.py PID

Asks the accessibility bus (AT-SPI) for the application whose process is PID
and prints one line per object, depth first, tab-separated:

    depth, role, name, description, names of the objects it is labelled by

Exit status 1 when the application is not found on the bus within 10 s.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def application(pid):
    bureau = Atspi.get_desktop(0)
    for i in range(bureau.get_child_count()):
        appli = bureau.get_child_at_index(i)
        if appli is not None and appli.get_process_id() == pid:
            return appli
    return None


def etiquettes(objet):
    noms = []
    for relation in objet.get_relation_set() or []:
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            for j in range(relation.get_n_targets()):
                noms.append(relation.get_target(j).get_name() or "")
    return "|".join(noms)


def role(objet):
    # Newer libatspi calls the push button role "button"; the same role keeps
    # one name here whatever the version, so the checks read alike.
    if objet.get_role() == Atspi.Role.PUSH_BUTTON:
        return "push button"
    return objet.get_role_name() or ""


def champ(texte):
    return (texte or "").replace("\t", " ").replace("\n", "\\n")


def parcourt(objet, profondeur, compte):
    # A tree, so no object comes twice; the bounds guard against a broken one.
    if objet is None or profondeur > 40 or compte[0] > 2000:
        return
    compte[0] += 1
    print("\t".join([str(profondeur), role(objet), champ(objet.get_name()),
                     champ(objet.get_description()), champ(etiquettes(objet))]))
    for i in range(objet.get_child_count()):
        parcourt(objet.get_child_at_index(i), profondeur + 1, compte)


def main():
    pid = int(sys.argv[1])
    fin = time.monotonic() + 10
    appli = application(pid)
    while appli is None and time.monotonic() < fin:
        time.sleep(0.1)
        appli = application(pid)
    if appli is None:
        print(f"no application of process {pid} on the accessibility bus", file=sys.stderr)
        return 1
    parcourt(appli, 0, [0])
    return 0


if __name__ == "__main__":
    sys.exit(main())
