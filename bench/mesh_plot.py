#!/usr/bin/env python3
"""Turns bench/mesh_commands.py's JSON into bench/mesh-results.md (the table), bench/mesh-results.png
(the plot) and the gaveron-mesh section of bench/README.md.

Usage: python3 bench/mesh_plot.py RESULTS_JSON BENCH_DIR"""
import json
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from readme_section import replace_section  # noqa: E402

COMMANDS = ["trace", "obj", "stl", "gltf", "ply", "stats"]
BINARY = {"stl", "gltf", "ply"}
LIMIT_TARGET = 1.5   # command time against generation + formatting
WRITE_TARGET = 3.0   # binary formats against writing the same bytes
MEMORY_TARGET_MIB = 64
STATS_BYTES_PER_TRIANGLE = 100
MIB = 1024 * 1024


def fmt(value, digits=2):
    return "n/a" if value is None else f"{value:.{digits}f}"


def derive(row):
    limit = None
    if row["formatting_s"] is not None:
        limit = row["generation_s"] + row["formatting_s"]
    row["limit_s"] = limit
    row["limit_ratio"] = row["null_seconds"] / limit if limit else None
    row["write_ratio"] = row["seconds"] / row["write_s"] if row["command"] in BINARY and row["write_s"] else None
    row["mb_per_s"] = row["bytes"] / 1e6 / row["seconds"]
    row["peak_mib"] = row["peak_kib"] / 1024.0
    row["bytes_per_triangle"] = row["peak_kib"] * 1024.0 / row["triangles"] if row["triangles"] else None
    return row


def verdict(row):
    """The targets this row misses, or "yes"."""
    missed = []
    if row["command"] == "stats":
        if row["bytes_per_triangle"] is not None and row["n"] == 1000 and \
                row["bytes_per_triangle"] > STATS_BYTES_PER_TRIANGLE:
            missed.append("memory")
    elif row["peak_mib"] > MEMORY_TARGET_MIB:
        missed.append("memory")
    if row["limit_ratio"] is not None and row["limit_ratio"] > LIMIT_TARGET:
        missed.append("time")
    if row["write_ratio"] is not None and row["write_ratio"] > WRITE_TARGET:
        missed.append("write")
    return "yes" if not missed else "no: " + ", ".join(missed)


def markdown(rows, context):
    out = [f"Run on {context['date']}, {context['repetitions']} repetitions (medians; peak memory the largest), "
           f"load average at the start {', '.join(f'{x:.1f}' for x in context['load_avg'])}; files written to "
           f"`{context['output_dir']}`.", ""]
    out.append("*file s*: the command writing a file (`-o FILE`; trace to standard output redirected into one); "
               "*null s*: the same writing to /dev/null, the command's own work. *a*: draw() against an observer "
               "that drops every call; *b*: the same command's formatting of the same numbers held in memory, into "
               "memory; *c*: writing as many bytes from memory to a new file in the same directory, with fsync. "
               "Targets: null s ≤ 1.5 (*a* + *b*); for STL, glTF and PLY also file s ≤ 3 *c*; peak memory ≤ 64 MiB "
               "(stats: ≤ 100 bytes a triangle). MB/s is for the file.")
    out.append("")
    out.append("| Command | Shape | Counts | Triangles | MB | file s | MB/s | Peak MiB | null s | a s | b s | "
               "null / (a + b) | c s | file / c | Bytes/triangle | Met |")
    out.append("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    for r in rows:
        per_triangle = fmt(r["bytes_per_triangle"], 0) if r["command"] == "stats" else ""
        out.append(f"| {r['command']} | {r['shape']} | {r['n']} × {r['n']} | {r['triangles']} | "
                   f"{r['bytes'] / 1e6:.1f} | {fmt(r['seconds'], 3)} | {fmt(r['mb_per_s'], 0)} | "
                   f"{fmt(r['peak_mib'], 1)} | {fmt(r['null_seconds'], 3)} | {fmt(r['generation_s'], 3)} | "
                   f"{fmt(r['formatting_s'], 3)} | "
                   f"{fmt(r['limit_ratio'])} | {fmt(r['write_s'], 3)} | {fmt(r['write_ratio'])} | {per_triangle} | "
                   f"{verdict(r)} |")
    return "\n".join(out) + "\n"


def plot(rows, shapes, counts, path):
    largest = max(counts)
    fig, axes = plt.subplots(1, 3, figsize=(18, 5))
    xs = range(len(shapes))
    width = 0.8 / len(COMMANDS)

    def pick(command, n, key):
        return [next((r[key] for r in rows if r["command"] == command and r["shape"] == s and r["n"] == n), None)
                for s in shapes]

    ax = axes[0]
    for i, command in enumerate(c for c in COMMANDS if c != "stats"):
        values = [v or 0 for v in pick(command, largest, "limit_ratio")]
        ax.bar([x + (i - 2) * width for x in xs], values, width, label=command)
    ax.axhline(LIMIT_TARGET, color="red", linestyle="--", linewidth=1, label="target 1.5")
    ax.set_xticks(list(xs))
    ax.set_xticklabels(shapes)
    ax.set_ylabel("command time to /dev/null / (generation + formatting)")
    ax.set_title(f"Time against the two limits, {largest} × {largest}")
    ax.legend(fontsize=8)

    ax = axes[1]
    for i, command in enumerate(sorted(BINARY)):
        values = [v or 0 for v in pick(command, largest, "write_ratio")]
        ax.bar([x + (i - 1) * 0.27 for x in xs], values, 0.27, label=command)
    ax.axhline(WRITE_TARGET, color="red", linestyle="--", linewidth=1, label="target 3")
    ax.set_xticks(list(xs))
    ax.set_xticklabels(shapes)
    ax.set_ylabel("command time / writing the same bytes")
    ax.set_title(f"Binary formats against the write limit, {largest} × {largest}")
    ax.legend(fontsize=8)

    ax = axes[2]
    for command in COMMANDS:
        peaks = [max(r["peak_mib"] for r in rows if r["command"] == command and r["n"] == n) for n in counts]
        ax.plot(counts, peaks, marker="o", label=command)
    ax.axhline(MEMORY_TARGET_MIB, color="red", linestyle="--", linewidth=1, label="64 MiB")
    ax.set_xscale("log")
    ax.set_yscale("log")
    ax.set_xticks(counts)
    ax.set_xticklabels([f"{n} × {n}" for n in counts])
    ax.set_ylabel("peak resident MiB, largest over the shapes")
    ax.set_title("Peak memory by count")
    ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(path, dpi=90)


def main():
    results, bench_dir = sys.argv[1], sys.argv[2]
    with open(results) as f:
        data = json.load(f)
    order = {c: i for i, c in enumerate(COMMANDS)}
    shapes = data["context"]["shapes"]
    rows = sorted((derive(r) for r in data["rows"]),
                  key=lambda r: (order[r["command"]], shapes.index(r["shape"]), r["n"]))
    table = markdown(rows, data["context"])
    with open(os.path.join(bench_dir, "mesh-results.md"), "w") as f:
        f.write(table)
    plot(rows, shapes, data["context"]["counts"], os.path.join(bench_dir, "mesh-results.png"))
    replace_section(os.path.join(bench_dir, "README.md"), "mesh-results", table)
    print(table)


if __name__ == "__main__":
    main()
