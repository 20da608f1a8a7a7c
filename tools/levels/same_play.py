#!/usr/bin/env python3
"""Compares two level-checker reports play by play: the equivalence check of a change.

Usage: same_play.py BEFORE.json AFTER.json
Each play (level, seed, continue) must end the same: result, turns, score, stars, best volley
and balls at the end. Prints every play that differs and exits 1 if any does, or if a play is
missing from either report.
"""

import json
import sys

FIELDS = ("result", "turns", "score", "stars", "best_volley", "balls_end")


def plays(path):
    with open(path) as f:
        report = json.load(f)
    out = {}
    for level in report["levels"]:
        for run in level["runs"]:
            out[(level["level"], run["seed"], run["continue"])] = {k: run.get(k) for k in FIELDS}
    return out


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    before, after = plays(argv[1]), plays(argv[2])
    differ = 0
    for key in sorted(before.keys() | after.keys()):
        a, b = before.get(key), after.get(key)
        if a != b:
            differ += 1
            level, seed, cont = key
            print(f"level {level} seed {seed} continue {cont}: {a} -> {b}")
    print(f"{len(before)} plays before, {len(after)} after, {differ} differ")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
