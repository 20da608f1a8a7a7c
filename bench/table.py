#!/usr/bin/env python3
"""Merges the benchmark binaries' JSON results into one file and prints each figure beside its
baseline from the same run, with the ratio.

usage: table.py OUT.json IN.json...

With --benchmark_repetitions the medians are used; otherwise the single run of each."""
import json
import re
import sys

# A benchmark's baseline: the name with these replacements made (first match wins).
BASELINES = [
    (r"^BM_VolleyFrame/balls:(\d+)/speed:(\d+)/solver:0$", r"BM_BareMover/balls:\1/speed:\2"),
    (r"^BM_VolleyFrame/balls:(\d+)/speed:(\d+)/solver:1$", r"BM_BareBox2D/balls:\1/speed:\2"),
    (r"^BM_PhysicsSystemFrame/(\d+)$", r"BM_BareBox2DStep/\1"),
    (r"^BM_NarrowPhase$", "BM_NarrowPhaseQueryAll"),
    (r"^BM_LevelLayout$", "BM_ParseMapText"),
    (r"^BM_LoadDataMap$", "BM_ParseMapText"),
    (r"^BM_SaveGame$", "BM_SetStringInTransaction"),
    (r"^BM_BotLevel$", "BM_EmptyFrames"),
    (r"^BM_ColdStartHeadless$", "BM_ProcessStart"),
    (r"^BM_StartIntoLevel$", "BM_ProcessStart"),
    (r"^BM_FirstWindowFrame$", "BM_BareWindowFrame"),
    (r"^BM_SubmitShowcase$", "BM_SubmitEmpty"),
    (r"^BM_FrameShowcase$", "BM_FrameEmpty"),
    (r"^BM_WindowVolleyFrame/balls:[1-9]\d*$", "BM_WindowVolleyFrame/balls:0"),
]
SHOWN_COUNTERS = ["cpu_ms", "queries_per_move", "allocs_per_frame", "bytes_per_ball", "game_s_per_s", "hits_per_frame", "main_thread_ms", "draw_calls", "unbatched_ms"]
TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def figures(runs):
    """name -> (milliseconds, counters), medians where there are repetitions."""
    singles, medians = {}, {}
    for b in runs:
        if b.get("error_occurred"):
            continue
        name = re.sub(r"/(iterations:\d+|manual_time|real_time|min_time:[\d.]+s?|repeats:\d+)", "", b.get("run_name", b["name"]))
        ms = b["real_time"] * TO_MS[b.get("time_unit", "ns")]
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                medians[name] = (ms, b)
        else:
            singles.setdefault(name, (ms, b))
    singles.update(medians)
    return singles


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    merged = {"context": None, "benchmarks": []}
    for path in argv[2:]:
        with open(path) as f:
            data = json.load(f)
        merged["context"] = merged["context"] or data.get("context")
        merged["benchmarks"] += data.get("benchmarks", [])
    with open(argv[1], "w") as f:
        json.dump(merged, f, indent=1)

    fig = figures(merged["benchmarks"])
    rows = []
    for name, (ms, b) in fig.items():
        base = next((re.sub(p, r, name) for p, r in BASELINES if re.match(p, name)), None)
        if base is None or base not in fig:
            continue
        bms = fig[base][0]
        extra = ", ".join(f"{c}={b[c]:.3g}" for c in SHOWN_COUNTERS if c in b)
        rows.append((name, ms, base, bms, ms / bms if bms > 0 else float("inf"), extra))
    ctx = merged["context"] or {}
    print(f"\nEach figure beside its baseline (wall ms, {ctx.get('num_cpus', '?')} cores, "
          f"load {', '.join(f'{x:.1f}' for x in ctx.get('load_avg', []))}); all results in {argv[1]}")
    w = max([len(r[0]) for r in rows] + [len(r[2]) for r in rows] + [9])
    print(f"{'benchmark':<{w}} {'ms':>10}  {'baseline':<{w}} {'ms':>10} {'ratio':>7}  counters")
    for name, ms, base, bms, ratio, extra in rows:
        print(f"{name:<{w}} {ms:>10.4g}  {base:<{w}} {bms:>10.4g} {ratio:>7.2f}  {extra}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
