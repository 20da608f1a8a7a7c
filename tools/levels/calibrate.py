#!/usr/bin/env python3
"""Finds the per-level number factors of calibration.txt by playing.

Each round plays the levels in question with the bot (as check_levels.py does) and
lowers the numbers of every level that misses a target by a margin:
  - with the continue, won on fewer than all three seeds (the target is two);
  - a wave's easy level won without the continue on fewer than two seeds (the target
    is one in three);
  - a level far harder than its neighbours (a cliff) that is no boss.
Then it writes calibration.txt, regenerates the assets and plays the changed levels
again, until no level changes or the rounds run out. Numbers only ever go down here,
so the curve of make_levels.py stays the shape of the levels and the factors mend the
levels the bot finds too hard.

Usage: calibrate.py [--rounds N] [--levels A-B] [--step F] [--binary PATH] [--jobs N] [--report PATH]
--report starts from the plays of a check of the current assets (build/levels/report.json)
instead of playing every level again in the first round.
"""

import json

import argparse
import os
import sys
from concurrent.futures import ThreadPoolExecutor

import check_levels
import lint_levels
import make_levels

MIN_FACTOR = 0.2


def write_calibration(table):
    with open(make_levels.CALIBRATION_FILE, "w") as handle:
        handle.write("# LEVEL FACTOR: the per-level factor on the numbers, found by playing (calibrate.py).\n")
        for level in sorted(table):
            if abs(table[level] - 1.0) > 1e-9:
                handle.write(f"{level} {table[level]:.3f}\n")


def regenerate(assets):
    texts, balls = make_levels.all_levels()
    for level, text in texts.items():
        with open(os.path.join(assets, f"mapdata{level}.txt"), "w", newline="\n") as handle:
            handle.write(text)
    with open(os.path.join(assets, "ball_starting.txt"), "w", newline="\n") as handle:
        handle.write(balls)


def play_levels(args, levels):
    jobs = [(level, seed, cont) for level in levels for seed in (1, 2, 3) for cont in (False, True)]
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(lambda j: (j, check_levels.play(args.binary, args.assets, *j)), jobs))
    runs = {}
    for (level, _, _), result in results:
        runs.setdefault(level, []).append(result)
    return runs


def entry(level, runs, infos):
    info = infos[level]
    return {"level": level, "rows": info["rows"], "pieces": info["non_zero"],
            "hits_needed": info["total_hits"],
            "boss": level > make_levels.HANDMADE and make_levels.is_boss(level),
            "wave": check_levels.wave_name(level),
            "runs": sorted(runs, key=lambda r: (r["continue"], r["seed"]))}


def too_hard(entries):
    """Levels that miss a target by the margin."""
    cliffs = set(check_levels.summarize(entries, 3)["no_cliffs"]["levels"])  # also fills the wins
    return [e["level"] for e in entries if e["level"] > make_levels.HANDMADE and (
        e["wins_continue"] < 3 or (e["wave"] == "easy" and e["wins_plain"] < 2) or e["level"] in cliffs)]


def main(argv):
    parser = argparse.ArgumentParser(description="per-level number factors by playing")
    parser.add_argument("--binary", default=os.path.join(check_levels.ROOT, "build", "brickvolley"))
    parser.add_argument("--assets", default=os.path.join(check_levels.ROOT, "assets"))
    parser.add_argument("--levels", default=None)
    parser.add_argument("--rounds", type=int, default=6)
    parser.add_argument("--step", type=float, default=0.85, help="factor applied per round")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--report", default=None, help="report.json of a check of the current assets")
    args = parser.parse_args(argv[1:])
    table = make_levels.read_calibration()
    regenerate(args.assets)
    infos = {level: lint_levels.check_map(path) for level, path in lint_levels.map_files(args.assets)}
    levels = check_levels.level_ranges(args.levels, max(infos)) if args.levels else sorted(infos)
    latest = {}
    todo = levels
    if args.report:
        with open(args.report) as handle:
            for e in json.load(handle)["levels"]:
                latest[e["level"]] = entry(e["level"], e["runs"], infos)
        todo = []
    chosen = set(levels)
    for round_number in range(1, args.rounds + 1):
        runs = play_levels(args, todo) if todo else {}
        for level in todo:
            latest[level] = entry(level, runs[level], infos)
        entries = [latest[level] for level in sorted(latest)]
        hard = [level for level in too_hard(entries)
                if level in chosen and table.get(level, 1.0) > MIN_FACTOR]
        print(f"round {round_number}: {len(todo)} levels played, {len(hard)} too hard: {hard[:40]}"
              + (" ..." if len(hard) > 40 else ""))
        if not hard:
            break
        for level in hard:
            table[level] = max(MIN_FACTOR, table.get(level, 1.0) * args.step)
        write_calibration(table)
        regenerate(args.assets)
        infos = {level: lint_levels.check_map(path) for level, path in lint_levels.map_files(args.assets)}
        todo = hard
    write_calibration(table)
    print(f"{sum(1 for v in table.values() if v < 1)} levels eased; factors in {make_levels.CALIBRATION_FILE}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
