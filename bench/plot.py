#!/usr/bin/env python3
"""Turns the benchmarks' JSON into bench/results.md (tables), bench/results.png (plot) and the
results section of bench/README.md.

Usage: python3 bench/plot.py RESULTS_DIR BENCH_DIR
RESULTS_DIR holds tessellation.json, frames.json and lscpu.txt as bench/run.sh writes them."""
import json
import os
import re
import statistics
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

SHAPES = ["cube", "cylinder", "cone", "sphere", "torus"]
COUNTS = [10, 60]
TARGET = 1.05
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
        if b.get("error_occurred"):
            runs.setdefault(b["run_name"].replace("/real_time", ""), []).append(None)
            continue
        runs.setdefault(b["run_name"].replace("/real_time", ""), []).append(b)
    return runs


def median_of(runs, name, key="real_time"):
    values = [r[key] for r in runs.get(name, []) if r is not None]
    return statistics.median(values) if values else float("nan")


def spread_of(runs, name):
    """Relative spread of the repetitions: (max - min) / median."""
    values = [r["real_time"] for r in runs.get(name, []) if r is not None]
    if len(values) < 2:
        return float("nan")
    return (max(values) - min(values)) / statistics.median(values)


def machine(results_dir, context):
    model = context.get("cpu_model", "unknown")
    with open(os.path.join(results_dir, "lscpu.txt")) as f:
        lscpu = dict(line.split(":", 1) for line in f if ":" in line)
    cpus = lscpu.get("CPU(s)", "?").strip()
    model = lscpu.get("Model name", model).strip()
    return model, cpus


def fmt(value, digits=2):
    return "n/a" if value != value else f"{value:.{digits}f}"


def build_tables(tess, frames, results_dir):
    t_runs = runs_by_name(tess)
    f_runs = runs_by_name(frames)
    context = frames["context"]
    model, cpus = machine(results_dir, context)
    rows = []
    for shape in SHAPES:
        for n in COUNTS:
            suffix = f"{shape}/{n}"
            draw_us = median_of(t_runs, f"tessellation/{shape}/draw/{n}")
            normal_us = median_of(t_runs, f"tessellation/{shape}/drawNormal/{n}")
            draw_v = median_of(t_runs, f"tessellation/{shape}/draw/{n}", "vertices")
            normal_v = median_of(t_runs, f"tessellation/{shape}/drawNormal/{n}", "vertices")
            allocs_project = max(
                median_of(t_runs, f"tessellation/{shape}/draw/{n}", "allocs"),
                median_of(t_runs, f"tessellation/{shape}/drawNormal/{n}", "allocs"),
            )
            frame = median_of(f_runs, f"frame/canvas/{suffix}")
            limit = median_of(f_runs, f"frame/replay/{suffix}")
            rows.append(
                {
                    "shape": shape,
                    "n": n,
                    "draw_ns_per_vertex": draw_us * 1000.0 / draw_v,
                    "normal_ns_per_vertex": normal_us * 1000.0 / normal_v,
                    "frame_ms": frame,
                    "limit_ms": limit,
                    "ratio": frame / limit,
                    "frame_spread": spread_of(f_runs, f"frame/canvas/{suffix}"),
                    "limit_spread": spread_of(f_runs, f"frame/replay/{suffix}"),
                    "no_normals_ms": median_of(f_runs, f"frame/canvas_no_normals/{suffix}"),
                    "vertices": median_of(f_runs, f"frame/canvas/{suffix}", "vertices"),
                    "allocs_project": allocs_project,
                    "allocs_process": median_of(f_runs, f"frame/canvas/{suffix}", "allocs"),
                    "allocs_replay": median_of(f_runs, f"frame/replay/{suffix}", "allocs"),
                    "peers": {p: median_of(f_runs, f"frame/peer/{p}/{n}") for p in PEERS[shape]},
                }
            )
    return rows, context, model, cpus


def markdown(rows, context, model, cpus, repetitions):
    out = []
    out.append(f"Machine: {model}, {cpus} CPUs (lscpu). Renderer: {context.get('renderer', 'unknown')}, "
               "offscreen through OSMesa, 640 × 580.")
    out.append(f"Every figure is the median of {repetitions} repetitions, run interleaved in random order; "
               f"GLIBC_TUNABLES={context.get('glibc_tunables', '')}. Run on {context.get('date', '?')[:10]}.")
    out.append("")
    out.append("Tessellation against the discarding sink, and the frame (all three passes + glFinish) against "
               "the replay limit:")
    out.append("")
    out.append("| Primitive | Counts | draw ns/vertex | drawNormal ns/vertex | vertices/frame | frame ms | "
               "limit ms | frame / limit | spread frame, limit | 1.05 met |")
    out.append("|---|---|---|---|---|---|---|---|---|---|")
    for r in rows:
        met = "yes" if r["ratio"] <= TARGET else "no"
        out.append(
            f"| {r['shape']} | {r['n']} × {r['n']} | {fmt(r['draw_ns_per_vertex'])} | "
            f"{fmt(r['normal_ns_per_vertex'])} | {int(r['vertices'])} | {fmt(r['frame_ms'], 3)} | "
            f"{fmt(r['limit_ms'], 3)} | {fmt(r['ratio'], 3)} | {fmt(100 * r['frame_spread'], 0)} %, "
            f"{fmt(100 * r['limit_spread'], 0)} % | {met if r['n'] == 60 else '(' + met + ')'} |"
        )
    out.append("")
    out.append("Heap allocations per frame: the project's code (primitives against the sink) and the whole "
               "process with Mesa (canvas frame, replayed frame):")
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


def plot(rows, context, model, path):
    fig, axes = plt.subplots(1, 3, figsize=(16, 5))
    width = 0.38
    for ax, n in zip(axes[:2], COUNTS):
        sel = [r for r in rows if r["n"] == n]
        xs = range(len(sel))
        ax.bar([x - width / 2 for x in xs], [r["frame_ms"] for r in sel], width, label="canvas frame")
        ax.bar([x + width / 2 for x in xs], [r["limit_ms"] for r in sel], width, label="replay limit")
        for x, r in zip(xs, sel):
            ax.annotate(f"×{r['ratio']:.3f}", (x, max(r["frame_ms"], r["limit_ms"])), ha="center",
                        va="bottom", fontsize=9)
        ax.set_xticks(list(xs))
        ax.set_xticklabels([r["shape"] for r in sel])
        ax.set_ylabel("ms per frame (median)")
        ax.set_title(f"Frame, all passes, {n} × {n}")
        ax.legend(loc="upper left")
    ax = axes[2]
    xs = range(len(SHAPES))
    for i, (n, key, label) in enumerate([(10, "draw_ns_per_vertex", "draw 10"), (60, "draw_ns_per_vertex", "draw 60"),
                                         (10, "normal_ns_per_vertex", "drawNormal 10"),
                                         (60, "normal_ns_per_vertex", "drawNormal 60")]):
        vals = [next(r[key] for r in rows if r["shape"] == s and r["n"] == n) for s in SHAPES]
        ax.bar([x + (i - 1.5) * 0.2 for x in xs], vals, 0.2, label=label)
    ax.set_xticks(list(xs))
    ax.set_xticklabels(SHAPES)
    ax.set_ylabel("ns per emitted vertex (median)")
    ax.set_title("Tessellation against the discarding sink")
    ax.legend(loc="upper left")
    fig.suptitle(f"Gaveron on {model}; {context.get('renderer', '')}", fontsize=10)
    fig.tight_layout()
    fig.savefig(path, dpi=90)


def main():
    results_dir, bench_dir = sys.argv[1], sys.argv[2]
    tess = load(os.path.join(results_dir, "tessellation.json"))
    frames = load(os.path.join(results_dir, "frames.json"))
    rows, context, model, cpus = build_tables(tess, frames, results_dir)
    repetitions = max(b.get("repetitions", 1) for b in frames["benchmarks"])
    table = markdown(rows, context, model, cpus, repetitions)
    with open(os.path.join(bench_dir, "results.md"), "w") as f:
        f.write(table)
    plot(rows, context, model, os.path.join(bench_dir, "results.png"))
    readme = os.path.join(bench_dir, "README.md")
    if os.path.exists(readme):
        with open(readme) as f:
            text = f.read()
        begin, end = "<!-- results:begin -->", "<!-- results:end -->"
        if begin in text and end in text:
            text = re.sub(re.escape(begin) + ".*?" + re.escape(end), lambda _: begin + "\n" + table + end, text,
                          flags=re.S)
            with open(readme, "w") as f:
                f.write(text)
    print(table)
    missed = [r for r in rows if r["n"] == 60 and not r["ratio"] <= TARGET]
    print("1.05 target at 60 × 60:", "met by every primitive" if not missed else
          "missed by " + ", ".join(f"{r['shape']} ({r['ratio']:.3f})" for r in missed))


if __name__ == "__main__":
    main()
