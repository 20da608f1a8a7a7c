#!/usr/bin/env python3
"""Plays every level with the bot, headless, on all cores, and judges the curve.

Each level is played with three seeds, once declining and once taking the continue
offer. The results go to build/levels/report.json (per level and run: won or lost,
turns, stars, the best volley's score against maxScore, balls at the end) and the
plot to build/levels/curve.png (win rate, turns and stars by level). The summary
printed at the end says how the levels meet the targets:
  - with the continue, every level won on at least two of three seeds;
  - without it, the win rate falls with the curve, never below a third on a wave's
    easy levels;
  - two stars or more on half the levels, three on a fifth;
  - no level won in one turn after level 10;
  - no cliff: no level far harder than its neighbours unless it is a boss;
  - no volley the bot had to end with the recall button (every level where it had to is
    listed).

Usage: check_levels.py [--binary PATH] [--levels A-B,...] [--seeds N] [--jobs N] [--out DIR]
                       [--update] [--replot] [--finish]
--update plays only the --levels given and puts them in place of theirs in the existing
report, keeping the other levels' plays (a play is the same for the same map, seed and
game), then judges and plots the whole again. --replot only draws the plot again.
Exit status 1 when a map does not parse or a run fails; the targets are reported,
not enforced.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

import lint_levels
import make_levels
import png

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
RUN_TIMEOUT = 600  # wall seconds one play may take before the checker gives up on it


# --finish: the bot finishes each volley at once when it may (the same results, sooner).
FINISH = []


def play(binary, assets, level, seed, take_continue):
    with tempfile.TemporaryDirectory(prefix="bv-check-") as data:
        args = [binary, "--headless", "--bot", "--level", str(level), "--seed", str(seed),
                "--data-dir", data, "--assets", assets]
        if take_continue:
            args.append("--bot-continue")
        args += FINISH
        try:
            done = subprocess.run(args, capture_output=True, text=True, timeout=RUN_TIMEOUT)
        except subprocess.TimeoutExpired:
            return {"seed": seed, "continue": take_continue, "result": "error",
                    "error": f"no result after {RUN_TIMEOUT} s"}
        line = done.stdout.strip().splitlines()[-1:] or [""]
        try:
            result = json.loads(line[0])
        except ValueError:
            return {"seed": seed, "continue": take_continue, "result": "error",
                    "error": f"exit {done.returncode}: {done.stderr.strip()[-300:]}"}
    return {"seed": seed, "continue": take_continue, "result": result["result"],
            "turns": result["turns"], "score": result["score"], "stars": result["stars"],
            "best_volley": result.get("best_volley", 0), "max_score": result.get("max_score", 0),
            "balls_end": result.get("balls", 0), "seconds": result["seconds"],
            "recalls": result.get("recalls", 0)}


def level_ranges(text, last):
    levels = []
    for part in text.split(","):
        low, _, high = part.partition("-")
        low = int(low)
        high = int(high) if high else low
        if not 1 <= low <= high <= last:
            raise ValueError(f"--levels: {part!r} is not within 1-{last}")
        levels.extend(range(low, high + 1))
    return sorted(set(levels))


def median(values):
    values = sorted(values)
    return values[len(values) // 2] if values else 0


def mean(values):
    return sum(values) / len(values) if values else 0.0


def summarize(entries, seeds):
    """Per-level figures and the verdict on each target."""
    for e in entries:
        runs = e["runs"]
        plain = [r for r in runs if not r["continue"]]
        helped = [r for r in runs if r["continue"]]
        e["wins_plain"] = sum(r["result"] == "won" for r in plain)
        e["wins_continue"] = sum(r["result"] == "won" for r in helped)
        e["win_rate"] = e["wins_plain"] / max(1, len(plain))
        won = [r for r in runs if r["result"] == "won"]
        e["turns"] = mean([r["turns"] for r in won]) if won else mean([r.get("turns", 0) for r in runs])
        # The stars a player like the bot takes home: the median over the runs with the continue.
        e["stars"] = median([r["stars"] if r["result"] == "won" else 0 for r in helped])
        e["best_volley_ratio"] = max([r.get("best_volley", 0) / max(1, r.get("max_score", 1)) for r in runs] or [0])
    by_level = {e["level"]: e for e in entries}
    verdict = {}
    weak = [e["level"] for e in entries if e["wins_continue"] < min(2, seeds)]
    verdict["continue_wins_every_level"] = {"ok": not weak, "levels_below_2_of_3": weak}
    easy = [e for e in entries if e["wave"] in ("easy",) and e["level"] > make_levels.HANDMADE]
    low_easy = [e["level"] for e in easy if e["win_rate"] < 1 / 3 - 1e-9]
    verdict["easy_levels_win_a_third"] = {"ok": not low_easy, "levels": low_easy}
    two = sum(e["stars"] >= 2 for e in entries)
    three = sum(e["stars"] >= 3 for e in entries)
    verdict["stars"] = {"ok": two >= len(entries) / 2 and three >= len(entries) / 5,
                        "two_or_more": two, "three": three, "levels": len(entries)}
    quick = sorted({e["level"] for e in entries if e["level"] > make_levels.HANDMADE
                    for r in e["runs"] if r["result"] == "won" and r["turns"] <= 1})
    verdict["no_one_turn_wins_after_10"] = {"ok": not quick, "levels": quick}
    cliffs = []
    for e in entries:
        if e["boss"] or e["level"] <= make_levels.HANDMADE:
            continue
        near = [by_level[n] for n in range(e["level"] - 3, e["level"] + 4)
                if n != e["level"] and n in by_level and not by_level[n]["boss"]]
        if len(near) < 2:
            continue
        turns_near = mean([n["turns"] for n in near])
        rate_near = mean([n["win_rate"] for n in near])
        if e["turns"] > 2 * turns_near + 6 or e["win_rate"] < rate_near - 0.6:
            cliffs.append(e["level"])
    verdict["no_cliffs"] = {"ok": not cliffs, "levels": cliffs}
    # A volley the bot had to end with the recall button (60 game seconds in the air): a
    # level that could trap a player.
    recalled = sorted({e["level"] for e in entries for r in e["runs"] if r.get("recalls", 0) > 0})
    verdict["no_recalled_volleys"] = {"ok": not recalled, "levels": recalled}
    waves = {}
    for e in entries:
        if e["level"] > make_levels.HANDMADE:
            waves.setdefault(e["wave"], []).append(e["win_rate"])
    verdict["win_rate_by_wave_position"] = {k: round(mean(v), 3) for k, v in sorted(waves.items())}
    hundreds = {}
    for e in entries:
        hundreds.setdefault((e["level"] - 1) // 100, []).append(e)
    verdict["by_hundred"] = {
        f"{k * 100 + 1}-{k * 100 + 100}": {
            "win_rate": round(mean([e["win_rate"] for e in v]), 3),
            "continue_win_rate": round(mean([e["wins_continue"] / seeds for e in v]), 3),
            "turns": round(mean([e["turns"] for e in v]), 1),
            "stars": round(mean([e["stars"] for e in v]), 2)}
        for k, v in sorted(hundreds.items())}
    return verdict


def wave_name(level):
    if level <= make_levels.HANDMADE:
        return "hand-made"
    if make_levels.is_boss(level):
        return "boss"
    f = make_levels.wave_factor(level)
    return "hard" if f > 1.05 else "easy" if f < 0.9 else "middle"


CLOSE_UP = (426, 500)  # levels drawn one by one under the whole curve: fifteen waves, three bosses


def plot(entries, path, seeds):
    W, H = 1800, 1630
    c = png.Canvas(W, H)
    left, right = 110, W - 90
    top, gap, height = 40, 62, 250
    first = min(e["level"] for e in entries)
    last = max(e["level"] for e in entries)
    max_turns = 10 * (int(max([e["turns"] for e in entries] + [1])) // 10 + 1)

    def frame(y0, title, low, high, x_of, shown):
        y1 = y0 + height
        c.text(left, y0 - 24, title, (40, 40, 40), 2)
        c.rect(left, y0, right, y1, (246, 246, 246))
        for e in shown:  # boss levels: a red stripe; the hard level of each wave: grey
            x = x_of(e["level"])
            if e["boss"]:
                c.rect(x - 1, y0, x + 1, y1, (255, 190, 190))
            elif e["wave"] == "hard":
                c.rect(x, y0, x, y1, (226, 226, 226))
        for k in range(5):
            v = low + (high - low) * k / 4
            y = y1 - (y1 - y0) * k / 4
            c.line(left, y, right, y, (210, 210, 210))
            label = f"{v:.2f}" if high <= 1 else f"{v:.0f}" if high > 3 else f"{v:.1f}"
            c.text(left - 12 - c.text_width(label), int(y) - 7, label, (80, 80, 80), 2)
        c.line(left, y1, right, y1, (0, 0, 0))
        c.line(left, y0, left, y1, (0, 0, 0))
        return lambda v: y1 - (y1 - y0) * (min(max(v, low), high) - low) / (high - low)

    def series(x_of, y_of, shown, values, color, width=2):
        points = [(x_of(e["level"]), y_of(v)) for e, v in zip(shown, values)]
        for (xa, ya), (xb, yb) in zip(points, points[1:]):
            c.line(xa, ya, xb, yb, color, width)

    def smooth(values, k=7):
        return [sum(values[max(0, i - k):i + k + 1]) / len(values[max(0, i - k):i + k + 1])
                for i in range(len(values))]

    def axis(y, x_of, low, high, step):
        for level in range((low // step) * step, high + 1, step):
            if level >= low:
                label = str(level)
                c.text(int(x_of(level)) - c.text_width(label) // 2, y, label, (60, 60, 60), 2)

    span = max(1, last - first)
    x_all = lambda level: left + (right - left) * (level - first) / span
    y = top
    y_of = frame(y, "WIN RATE: WITHOUT THE CONTINUE (BLUE), WITH IT (GREEN)", 0, 1.0, x_all, entries)
    series(x_all, y_of, entries, [e["win_rate"] for e in entries], (150, 180, 235), 1)
    series(x_all, y_of, entries, smooth([e["win_rate"] for e in entries]), (20, 60, 200), 3)
    series(x_all, y_of, entries, [e["wins_continue"] / seeds for e in entries], (40, 170, 60), 2)
    y += height + gap
    y_of = frame(y, "TURNS TO WIN (MEAN OF WON PLAYS)", 0, max_turns, x_all, entries)
    series(x_all, y_of, entries, [e["turns"] for e in entries], (150, 150, 150), 1)
    series(x_all, y_of, entries, smooth([e["turns"] for e in entries]), (30, 30, 30), 3)
    y += height + gap
    y_of = frame(y, "STARS (MEDIAN WITH THE CONTINUE), BEST VOLLEY / MAX SCORE X 3 (ORANGE)", 0, 3.0, x_all, entries)
    series(x_all, y_of, entries, [min(1.0, e["best_volley_ratio"]) * 3 for e in entries], (250, 200, 140), 1)
    series(x_all, y_of, entries, [e["stars"] for e in entries], (215, 185, 90), 1)
    series(x_all, y_of, entries, smooth([e["stars"] for e in entries]), (200, 120, 0), 3)
    axis(y + height + 8, x_all, first, last, 25 if span <= 200 else 50)
    y += height + gap

    # The close-up: one bar a level, so the waves of five and the bosses show.
    shown = [e for e in entries if CLOSE_UP[0] <= e["level"] <= CLOSE_UP[1]]
    if len(shown) >= 5:
        lo, hi = shown[0]["level"], shown[-1]["level"]
        bar = (right - left) / (hi - lo + 1)
        x_near = lambda level: left + bar * (level - lo + 0.5)
        y_of = frame(y, f"LEVELS {lo}-{hi} ONE BY ONE: WIN RATE WITHOUT THE CONTINUE (BARS), "
                        f"TURNS / {max_turns} (BLACK)", 0, 1.0, x_near, shown)
        for e in shown:
            x = x_near(e["level"])
            color = (200, 60, 60) if e["boss"] else (90, 120, 210) if e["wave"] != "hard" else (40, 60, 150)
            c.rect(x - bar * 0.35, y_of(0), x + bar * 0.35, y_of(max(0.02, e["win_rate"])), color)
        series(x_near, y_of, shown, [e["turns"] / max_turns for e in shown], (0, 0, 0), 2)
        axis(y + height + 8, x_near, lo, hi, 5)
        y += height + gap
    # The wave averaged: each place of the wave of five over all waves, and the bosses.
    places = [("HARD", 0), ("EASY 1", 1), ("EASY 2", 2), ("EASY 3", 3), ("NORMAL", 4), ("BOSS", None)]
    groups = []
    for name, place in places:
        if place is None:
            members = [e for e in entries if e["boss"]]
        else:
            members = [e for e in entries if e["level"] > make_levels.HANDMADE and not e["boss"]
                       and (e["level"] - make_levels.HANDMADE - 1) % 5 == place]
        if members:
            groups.append((name, members))
    if groups:
        slot = (right - left) / len(groups)
        y_of = frame(y, f"THE WAVE AVERAGED: WIN RATE WITHOUT THE CONTINUE (BLUE), TURNS / {max_turns} (GREY), "
                        "STARS / 3 (ORANGE)", 0, 1.0, lambda level: left, [])
        for k, (name, members) in enumerate(groups):
            x0 = left + slot * k + slot * 0.2
            bar = slot * 0.2
            values = [(mean([e["win_rate"] for e in members]), (90, 120, 210)),
                      (mean([e["turns"] for e in members]) / max_turns, (120, 120, 120)),
                      (mean([e["stars"] for e in members]) / 3, (220, 140, 30))]
            for i, (v, color) in enumerate(values):
                c.rect(x0 + bar * i, y_of(v), x0 + bar * (i + 1) - 4, y_of(0), color)
            label = f"{name} ({len(members)})"
            c.text(int(left + slot * (k + 0.5)) - c.text_width(label) // 2, y + height + 8, label, (60, 60, 60), 2)
        y += height + gap
    c.text(left, y - 22, "LEVEL.  RED: BOSS LEVELS, GREY STRIPES AND DARK BARS: THE HARD LEVEL OF EACH WAVE, "
                         "THICK LINES: MEAN OF 15 LEVELS", (60, 60, 60), 2)
    c.save(path)


def main(argv):
    parser = argparse.ArgumentParser(description="plays every level with the bot")
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "brickvolley"))
    parser.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    parser.add_argument("--levels", default=None, help="for example 1-30,50")
    parser.add_argument("--seeds", type=int, default=3)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "levels"))
    parser.add_argument("--update", action="store_true",
                        help="play only --levels and keep the other levels of report.json")
    parser.add_argument("--replot", action="store_true", help="only draw the plot again from report.json")
    parser.add_argument("--finish", action="store_true",
                        help="the bot finishes each volley at once (--bot-finish): the same plays, sooner")
    args = parser.parse_args(argv[1:])
    if args.finish:
        FINISH.append("--bot-finish")
    if args.replot:
        with open(os.path.join(args.out, "report.json")) as handle:
            report = json.load(handle)
        plot(report["levels"], os.path.join(args.out, "curve.png"), report["seeds"])
        return 0
    started = time.time()
    try:
        balls = lint_levels.check_ball_table(os.path.join(args.assets, "ball_starting.txt"))
        files = lint_levels.map_files(args.assets)
        infos = {level: lint_levels.check_map(path) for level, path in files}
    except (lint_levels.MapError, OSError) as error:
        print(f"check_levels: {error}", file=sys.stderr)
        return 1
    last = max(infos)
    try:
        levels = level_ranges(args.levels, last) if args.levels else sorted(infos)
    except ValueError as error:
        print(f"check_levels: {error}", file=sys.stderr)
        return 2
    kept = []
    if args.update:
        if not args.levels:
            print("check_levels: --update needs --levels", file=sys.stderr)
            return 2
        try:
            with open(os.path.join(args.out, "report.json")) as handle:
                old = json.load(handle)
        except (OSError, ValueError) as error:
            print(f"check_levels: --update needs a report to update: {error}", file=sys.stderr)
            return 1
        if old["seeds"] != args.seeds:
            print(f"check_levels: the report has {old['seeds']} seeds, not {args.seeds}", file=sys.stderr)
            return 2
        replaced = set(levels)
        kept = [e for e in old["levels"] if e["level"] not in replaced and e["level"] in infos]
    if not os.access(args.binary, os.X_OK):
        print(f"check_levels: no game at {args.binary}; build it first (./run build)", file=sys.stderr)
        return 1
    jobs = [(level, seed, cont) for level in levels for seed in range(1, args.seeds + 1)
            for cont in (False, True)]
    # The longest levels first, so the pool does not wait on one straggler at the end.
    jobs.sort(key=lambda j: -infos[j[0]]["total_hits"])
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(lambda j: (j, play(args.binary, args.assets, *j)), jobs))
    runs = {}
    for (level, seed, cont), result in results:
        runs.setdefault(level, []).append(result)
    entries = []
    failures = []
    for level in levels:
        info = infos[level]
        level_runs = sorted(runs[level], key=lambda r: (r["continue"], r["seed"]))
        failures.extend(f"level {level} seed {r['seed']}: {r['error']}" for r in level_runs if r["result"] == "error")
        entries.append({"level": level, "balls": balls[level - 1], "rows": info["rows"],
                        "pieces": info["non_zero"], "hits_needed": info["total_hits"],
                        "boss": level > make_levels.HANDMADE and make_levels.is_boss(level),
                        "wave": wave_name(level), "runs": level_runs})
    entries = sorted(entries + kept, key=lambda e: e["level"])
    verdict = summarize(entries, args.seeds)
    elapsed = time.time() - started
    os.makedirs(args.out, exist_ok=True)
    # seconds: this run's; kept_levels: levels whose plays came from the earlier report.
    report = {"seeds": args.seeds, "plays": len(jobs), "seconds": round(elapsed, 1), "kept_levels": len(kept),
              "summary": verdict, "levels": entries}
    with open(os.path.join(args.out, "report.json"), "w") as handle:
        json.dump(report, handle, indent=1)
    plot(entries, os.path.join(args.out, "curve.png"), args.seeds)
    for name, v in verdict.items():
        print(f"{name}: {json.dumps(v)}")
    print(f"{len(jobs)} plays of {len(levels)} levels in {elapsed:.0f} s on {args.jobs} workers"
          + (f" ({len(kept)} levels kept from the report)" if kept else "") + f"; report and plot in {args.out}")
    if failures:
        print("\n".join(failures[:20]), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
