#!/usr/bin/env python3
"""Turns the benchmarks' JSON into bench/results.md (tables), bench/results.png (plot) and the
results section of bench/README.md.

Usage: python3 bench/plot.py RESULTS_DIR BENCH_DIR [GAVERON_MESH]
The shapes are those GAVERON_MESH lists (default: the gaveron-mesh of the build RESULTS_DIR is
in, BUILD/bench/results). RESULTS_DIR holds tessellation.json, frames.json, frames-single-thread.json, lscpu.txt and the
rounds of the frame as users start it (start-user-N.json) and with fixed thresholds
(start-fixed-N.json) as bench/run.sh writes them."""
import json
import os
import re
import statistics
import subprocess
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from readme_section import replace_section  # noqa: E402

SHAPES = []  # as `gaveron-mesh list` names them, in its order (main)
COUNTS = [10, 60]
TARGET = 1.05
START_TARGET = 1.02  # the frame as users start it against the frame with fixed thresholds
# Our primitive beside the peers that draw the same kind of shape.
PEERS = {
    "cube": ["glutSolidCube"],
    "cylinder": ["gluCylinder"],
    "cone": ["glutSolidCone"],
    "sphere": ["gluSphere", "glutSolidSphere"],
    "torus": ["glutSolidTorus"],
}


def load(path):
    with open(path) as f:
        return json.load(f)


def runs_by_name(data):
    """Every repetition's real time (ms or us as reported) and counters, by benchmark name."""
    runs = {}
    for b in data["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        name = re.sub(r"/(real|manual)_time$", "", b["run_name"])
        runs.setdefault(name, []).append(None if b.get("error_occurred") else b)
    return runs


def median_of(runs, name, key="real_time"):
    values = [r[key] for r in runs.get(name, []) if r is not None]
    return statistics.median(values) if values else float("nan")


def machine(results_dir, context):
    model = context.get("cpu_model", "unknown")
    with open(os.path.join(results_dir, "lscpu.txt")) as f:
        lscpu = dict(line.split(":", 1) for line in f if ":" in line)
    cpus = lscpu.get("CPU(s)", "?").strip()
    model = lscpu.get("Model name", model).strip()
    return model, cpus


def fmt(value, digits=2):
    return "n/a" if value != value else f"{value:.{digits}f}"


def counter_range(runs, name, key):
    values = [r[key] for r in runs.get(name, []) if r is not None]
    return (min(values), max(values)) if values else (float("nan"), float("nan"))


def build_tables(tess, frames, single, results_dir):
    t_runs = runs_by_name(tess)
    f_runs = runs_by_name(frames)
    s_runs = runs_by_name(single) if single else {}
    context = frames["context"]
    model, cpus = machine(results_dir, context)
    rows = []
    for shape in SHAPES:
        for n in COUNTS:
            suffix = f"{shape}/{n}"
            paired = f"frame/paired/{suffix}"
            draw_us = median_of(t_runs, f"tessellation/{shape}/draw/{n}")
            normal_us = median_of(t_runs, f"tessellation/{shape}/drawNormal/{n}")
            draw_v = median_of(t_runs, f"tessellation/{shape}/draw/{n}", "vertices")
            normal_v = median_of(t_runs, f"tessellation/{shape}/drawNormal/{n}", "vertices")
            allocs_project = max(
                median_of(t_runs, f"tessellation/{shape}/draw/{n}", "allocs"),
                median_of(t_runs, f"tessellation/{shape}/drawNormal/{n}", "allocs"),
            )
            rows.append(
                {
                    "shape": shape,
                    "n": n,
                    "draw_ns_per_vertex": draw_us * 1000.0 / draw_v,
                    "normal_ns_per_vertex": normal_us * 1000.0 / normal_v,
                    "frame_ms": median_of(f_runs, paired, "frame_ms"),
                    "limit_ms": median_of(f_runs, paired, "limit_ms"),
                    "ratio": median_of(f_runs, paired, "ratio"),
                    "ratio_range": counter_range(f_runs, paired, "ratio"),
                    "ratio_single": median_of(s_runs, paired, "ratio"),
                    "ratio_single_range": counter_range(s_runs, paired, "ratio"),
                    "frame_single_ms": median_of(s_runs, paired, "frame_ms"),
                    "limit_single_ms": median_of(s_runs, paired, "limit_ms"),
                    "no_normals_ms": median_of(f_runs, f"frame/canvas_no_normals/{suffix}"),
                    "vertices": median_of(f_runs, paired, "vertices"),
                    "allocs_project": allocs_project,
                    "allocs_process": median_of(f_runs, paired, "allocs"),
                    "allocs_replay": median_of(f_runs, paired, "allocs_replay"),
                    "peers": {p: median_of(f_runs, f"frame/peer/{p}/{n}") for p in PEERS[shape]},
                }
            )
    return rows, context, model, cpus


START_KINDS = ("user", "fixed", "defaults")  # as users start it, fixed thresholds, glibc's defaults


def start_rounds(results_dir):
    """Per primitive at 60 x 60, each round's processor ms per frame for every kind of start."""
    rounds = {shape: [] for shape in SHAPES}
    round_number = 1
    while True:
        paths = [os.path.join(results_dir, f"start-{kind}-{round_number}.json") for kind in START_KINDS]
        if not all(os.path.exists(path) for path in paths):
            break
        runs = [runs_by_name(load(path)) for path in paths]
        for shape in SHAPES:
            name = f"frame/processor_time/{shape}/60"
            measured = dict(zip(START_KINDS, (median_of(r, name) for r in runs)))
            measured.update({kind + "_faults": median_of(r, name, "faults") for kind, r in zip(START_KINDS, runs)})
            rounds[shape].append(measured)
        round_number += 1
    return rounds if round_number > 1 else None


def start_markdown(rounds):
    count = len(next(iter(rounds.values())))
    out = [""]
    out.append(f"The frame as users start it (no GLIBC_TUNABLES: the viewer's own thresholds, set at its start) "
               f"against the same frame with the fixed thresholds above, and with glibc's defaults as the viewer "
               f"had them before it chose: 60 × 60, all passes, Mesa's default threads, timed by the processor "
               f"time of the whole process (system calls and page faults included; processes run at different "
               f"moments are compared, and on a shared machine their wall-clock times move by tens of per cent). "
               f"{count} rounds, each one process of every kind, the order turning every round; in each process "
               f"the median of 3 repetitions. A ratio is the median over the rounds of each round's ratio, "
               f"[lowest, highest]. The page faults a frame takes, which the machine's load does not move, "
               f"are the medians over the rounds.")
    out.append("")
    out.append("| Primitive | as users start it, ms | fixed thresholds, ms | glibc's defaults, ms | "
               "as users start it / fixed | ≤ 1.02 | defaults / fixed | page faults a frame: as users start "
               "it, fixed, defaults |")
    out.append("|---|---|---|---|---|---|---|---|")
    for shape in SHAPES:
        values = rounds[shape]
        users = [v["user"] / v["fixed"] for v in values]
        defaults = [v["defaults"] / v["fixed"] for v in values]
        ratio = statistics.median(users)
        medians = [fmt(statistics.median(v[kind] for v in values), 3) for kind in START_KINDS]
        out.append(f"| {shape} | {' | '.join(medians)} | {fmt(ratio, 3)} [{fmt(min(users), 3)}, "
                   f"{fmt(max(users), 3)}] | {'yes' if ratio <= START_TARGET else 'no'} | "
                   f"{fmt(statistics.median(defaults), 3)} [{fmt(min(defaults), 3)}, {fmt(max(defaults), 3)}] | "
                   f"{', '.join(fmt(statistics.median(v[kind + '_faults'] for v in values), 0) for kind in START_KINDS)} |")
    return "\n".join(out) + "\n"


def meets(r):
    return r["ratio"] <= TARGET and not r["ratio_single"] > TARGET


def markdown(rows, context, model, cpus, repetitions):
    out = []
    out.append(f"Machine: {model}, {cpus} CPUs (lscpu). Renderer: {context.get('renderer', 'unknown')}, "
               "offscreen through OSMesa, 640 × 580.")
    out.append(f"{repetitions} repetitions of every benchmark, run interleaved in random order; the figures are "
               f"their medians. GLIBC_TUNABLES={context.get('glibc_tunables', '')}. "
               f"Run on {context.get('date', '?')[:10]}, load average at the start "
               f"{', '.join(f'{x:.1f}' for x in context.get('load_avg', []))}.")
    out.append("")
    out.append("Tessellation against the discarding sink, and the canvas frame (all three passes + glFinish) "
               "timed in alternating pairs with its replay limit; the ratio is the median of the per-pair "
               "ratios, [lowest, highest] over the repetitions. Mesa's default rasterizer threads, and again "
               "with LP_NUM_THREADS=0 (rasterizing on the calling thread, much less noise):")
    out.append("")
    out.append("| Primitive | Counts | draw ns/vertex | drawNormal ns/vertex | vertices/frame | frame ms | "
               "limit ms | frame / limit | frame / limit, LP_NUM_THREADS=0 | ≤ 1.05 |")
    out.append("|---|---|---|---|---|---|---|---|---|---|")
    for r in rows:
        met = "yes" if meets(r) else "no"
        lo, hi = r["ratio_range"]
        slo, shi = r["ratio_single_range"]
        out.append(
            f"| {r['shape']} | {r['n']} × {r['n']} | {fmt(r['draw_ns_per_vertex'])} | "
            f"{fmt(r['normal_ns_per_vertex'])} | {int(r['vertices'])} | {fmt(r['frame_ms'], 3)} | "
            f"{fmt(r['limit_ms'], 3)} | {fmt(r['ratio'], 3)} [{fmt(lo, 3)}, {fmt(hi, 3)}] | "
            f"{fmt(r['ratio_single'], 3)} [{fmt(slo, 3)}, {fmt(shi, 3)}] | {met} |"
        )
    out.append("")
    out.append("Heap allocations per frame: the project's code (primitives against the sink, per pass) and the "
               "whole process with Mesa (canvas frame, replayed frame):")
    out.append("")
    out.append("| Primitive | Counts | project | process, canvas frame | process, replayed frame |")
    out.append("|---|---|---|---|---|")
    for r in rows:
        out.append(f"| {r['shape']} | {r['n']} × {r['n']} | {fmt(r['allocs_project'], 0)} | "
                   f"{fmt(r['allocs_process'], 0)} | {fmt(r['allocs_replay'], 0)} |")
    out.append("")
    out.append("Peers in the same run and context, drawn in the wireframe and filled passes (they have no "
               "normal lines, so the normal pass is empty); ours beside them without its normal pass:")
    out.append("")
    out.append("| Primitive | Counts | ours, no normal pass, ms | peer | peer ms |")
    out.append("|---|---|---|---|---|")
    for r in rows:
        for peer, ms in r["peers"].items():
            out.append(f"| {r['shape']} | {r['n']} × {r['n']} | {fmt(r['no_normals_ms'], 3)} | {peer} | "
                       f"{fmt(ms, 3)} |")
    return "\n".join(out) + "\n"


def finish_axes(ax, ylabel, title, legend_loc):
    ax.set_xticks(list(range(len(SHAPES))))
    ax.set_xticklabels(SHAPES)
    ax.set_ylabel(ylabel)
    ax.set_title(title)
    ax.legend(loc=legend_loc, fontsize=8)


def plot(rows, context, model, path):
    fig, axes = plt.subplots(1, 3, figsize=(17, 5))
    xs = list(range(len(SHAPES)))

    def pick(n, key):
        return [next(r[key] for r in rows if r["shape"] == s and r["n"] == n) for s in SHAPES]

    ax = axes[0]
    series = [(10, "ratio", "ratio_range", "10 × 10"), (60, "ratio", "ratio_range", "60 × 60"),
              (60, "ratio_single", "ratio_single_range", "60 × 60, LP_NUM_THREADS=0")]
    for i, (n, key, range_key, label) in enumerate(series):
        values = pick(n, key)
        ranges = pick(n, range_key)
        errors = [[v - lo for v, (lo, hi) in zip(values, ranges)], [hi - v for v, (lo, hi) in zip(values, ranges)]]
        ax.bar([x + (i - 1) * 0.27 for x in xs], values, 0.27, yerr=errors, capsize=3, label=label)
    ax.axhline(TARGET, color="red", linestyle="--", linewidth=1, label="target 1.05")
    ax.axhline(1.0, color="black", linewidth=0.6)
    ax.set_ylim(0.9, 1.15)
    finish_axes(ax, "frame time / replay limit (median, bars: range)", "Canvas frame against its replay limit",
                "upper left")

    ax = axes[1]
    width = 0.38
    ax.bar([x - width / 2 for x in xs], pick(60, "frame_ms"), width, label="canvas frame")
    ax.bar([x + width / 2 for x in xs], pick(60, "limit_ms"), width, label="replay limit")
    ax.set_yscale("log")
    ax.set_ylim(bottom=1.0)
    finish_axes(ax, "ms per frame (median, log scale)", "Frame, all three passes, 60 × 60", "upper right")

    ax = axes[2]
    for i, (n, key, label) in enumerate([(10, "draw_ns_per_vertex", "draw 10"), (60, "draw_ns_per_vertex", "draw 60"),
                                         (10, "normal_ns_per_vertex", "drawNormal 10"),
                                         (60, "normal_ns_per_vertex", "drawNormal 60")]):
        ax.bar([x + (i - 1.5) * 0.2 for x in xs], pick(n, key), 0.2, label=label)
    finish_axes(ax, "ns per emitted vertex (median)", "Tessellation against the discarding sink", "upper left")
    fig.suptitle(f"Gaveron on {model}; {context.get('renderer', '')}; offscreen 640 × 580", fontsize=10)
    fig.tight_layout()
    fig.savefig(path, dpi=90)


def listed_shapes(mesh):
    listed = subprocess.run([mesh, "list"], check=True, capture_output=True, text=True).stdout
    return [line.split()[0] for line in listed.splitlines() if line.strip()]


def main():
    results_dir, bench_dir = sys.argv[1], sys.argv[2]
    default_mesh = os.path.join(results_dir, os.pardir, os.pardir, "gaveron-mesh", "gaveron-mesh")
    SHAPES[:] = listed_shapes(sys.argv[3] if len(sys.argv) > 3 else default_mesh)
    tess = load(os.path.join(results_dir, "tessellation.json"))
    frames = load(os.path.join(results_dir, "frames.json"))
    single_path = os.path.join(results_dir, "frames-single-thread.json")
    single = load(single_path) if os.path.exists(single_path) else None
    rows, context, model, cpus = build_tables(tess, frames, single, results_dir)
    repetitions = max(b.get("repetitions", 1) for b in frames["benchmarks"])
    table = markdown(rows, context, model, cpus, repetitions)
    rounds = start_rounds(results_dir)
    if rounds:
        table += start_markdown(rounds)
    with open(os.path.join(bench_dir, "results.md"), "w") as f:
        f.write(table)
    plot(rows, context, model, os.path.join(bench_dir, "results.png"))
    replace_section(os.path.join(bench_dir, "README.md"), "results", table)
    print(table)
    missed = [r for r in rows if r["n"] == 60 and not meets(r)]
    print("1.05 target at 60 × 60:", "met by every primitive" if not missed else
          "missed by " + ", ".join(f"{r['shape']} ({r['ratio']:.3f})" for r in missed))


if __name__ == "__main__":
    main()
