#!/usr/bin/env python3
"""Plays the board generator's modes with the bot and judges them.

  check_modes.py endless [--binary PATH] [--seeds N] [--jobs N] [--out DIR]
      N endless runs (seeds 1..N, with the continue): turns and score per seed, written to
      DIR/endless.json and plotted in DIR/endless.png; every run should last 20 to 200 turns.
  check_modes.py daily [--binary PATH] [--year YYYY] [--seeds N] [--jobs N] [--out DIR]
      every date of a year on N seeds with the continue: each date should be won on at least
      two seeds of three, and none in one turn (DIR/daily.json).
"""

import argparse
import datetime
import json
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "levels"))
import png  # noqa: E402


def play(binary, args):
    with tempfile.TemporaryDirectory() as data:
        out = subprocess.run([binary, "--headless", "--bot-continue", "--data-dir", data] + args,
                             capture_output=True, text=True, timeout=3600)
    for line in out.stdout.splitlines():
        if line.startswith("{"):
            return json.loads(line)
    raise RuntimeError(f"{' '.join(args)}: no result line (exit {out.returncode}): {out.stderr[-300:]}")


def plot(path, runs):
    """The level checker's canvas: turns per seed, score per seed, and the turns sorted (a cliff
    shows as a jump there)."""
    W, H = 1400, 1000
    c = png.Canvas(W, H)
    left, right, height, gap = 110, W - 60, 230, 90
    bar = (right - left) / len(runs)

    def panel(y0, title, values, color, x_labels):
        high = max(values + [1])
        high = 10 ** len(str(int(high))) // 10 * (int(high) // (10 ** len(str(int(high))) // 10) + 1)
        y1 = y0 + height
        c.text(left, y0 - 26, title, (40, 40, 40), 2)
        c.rect(left, y0, right, y1, (246, 246, 246))
        for k in range(5):
            v = high * k / 4
            y = y1 - height * k / 4
            c.line(left, y, right, y, (210, 210, 210))
            label = f"{v:.0f}"
            c.text(left - 12 - c.text_width(label), int(y) - 7, label, (80, 80, 80), 2)
        for i, v in enumerate(values):
            x0 = int(left + bar * i + 2)
            c.rect(x0, int(y1 - height * v / high), int(left + bar * (i + 1) - 2), y1, color)
            if x_labels and (i % 5 == 4 or i == 0):
                label = str(x_labels[i])
                c.text(int(left + bar * (i + 0.5)) - c.text_width(label) // 2, y1 + 8, label, (60, 60, 60), 2)
        c.line(left, y1, right, y1, (0, 0, 0))
        c.line(left, y0, left, y1, (0, 0, 0))
        for limit in (20, 200):
            if limit <= high and title.startswith("TURNS"):
                y = y1 - height * limit / high
                c.line(left, y, right, y, (220, 80, 80))

    seeds = [r["seed"] for r in runs]
    panel(40, "TURNS PER SEED (RED: 20 AND 200)", [r["turns"] for r in runs], (40, 90, 200), seeds)
    panel(40 + height + gap, "SCORE PER SEED", [r["score"] for r in runs], (200, 120, 0), seeds)
    panel(40 + 2 * (height + gap), "TURNS SORTED: A CLIFF IS A JUMP", sorted(r["turns"] for r in runs), (40, 150, 60), None)
    c.save(path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("what", choices=["endless", "daily"])
    ap.add_argument("--binary", default=os.path.join(HERE, "..", "..", "build", "brickvolley"))
    ap.add_argument("--seeds", type=int, default=None)
    ap.add_argument("--year", type=int, default=2027)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--out", default=os.path.join(HERE, "..", "..", "build", "modes"))
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    if a.what == "endless":
        seeds = list(range(1, (a.seeds or 50) + 1))
        with ThreadPoolExecutor(a.jobs) as pool:
            runs = list(pool.map(lambda s: play(a.binary, ["--mode", "endless", "--seed", str(s)]), seeds))
        for s, r in zip(seeds, runs):
            r["seed"] = s
        with open(os.path.join(a.out, "endless.json"), "w") as f:
            json.dump(runs, f, indent=1)
        plot(os.path.join(a.out, "endless.png"), runs)
        turns = [r["turns"] for r in runs]
        bad = [r["seed"] for r in runs if not 20 <= r["turns"] <= 200]
        print(f"endless: {len(runs)} runs, turns min {min(turns)} median {sorted(turns)[len(turns)//2]} max {max(turns)}; "
              f"outside 20-200: {bad or 'none'}")
        return 1 if bad else 0
    start = datetime.date(a.year, 1, 1)
    dates = [start + datetime.timedelta(days=i) for i in range((datetime.date(a.year + 1, 1, 1) - start).days)]
    seeds = list(range(1, (a.seeds or 3) + 1))
    jobs = [(d, s) for d in dates for s in seeds]
    with ThreadPoolExecutor(a.jobs) as pool:
        runs = list(pool.map(lambda j: play(a.binary, ["--daily", j[0].isoformat(), "--seed", str(j[1])]), jobs))
    for (d, s), r in zip(jobs, runs):
        r["seed"] = s
    with open(os.path.join(a.out, "daily.json"), "w") as f:
        json.dump(runs, f, indent=1)
    by_date = {}
    for r in runs:
        by_date.setdefault(r["date"], []).append(r)
    weak = [d for d, rs in by_date.items() if sum(r["result"] == "won" for r in rs) < 2]
    one_turn = sorted({r["date"] for r in runs if r["result"] == "won" and r["turns"] <= 1})
    won = sum(r["result"] == "won" for r in runs)
    print(f"daily {a.year}: {len(by_date)} dates x {len(seeds)} seeds, {won}/{len(runs)} won; "
          f"dates won on fewer than 2 seeds: {weak or 'none'}; one-turn wins: {one_turn or 'none'}")
    return 1 if weak or one_turn else 0


if __name__ == "__main__":
    sys.exit(main())
