#!/usr/bin/env python3
"""Turns bench/mesh_commands.py's JSON into bench/mesh-results.md (the table), bench/mesh-results.png
(the plot) and the gaveron-mesh section of bench/README.md, and the indexed and welded exports
beside the plain ones into bench/solid-results.md and its section of bench/README.md. A run of
BENCH_MESH_SET=solids writes only the latter, leaving the whole table of the last full run alone;
BENCH_MESH_SET=linear writes bench/linear-results.md and its section alone.

Usage: python3 bench/mesh_plot.py RESULTS_JSON BENCH_DIR"""
import json
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from readme_section import replace_section  # noqa: E402

# The run's commands in order and its binary formats, as gaveron_mesh_limits --formats listed the
# export library's table for it (main reads them from the results).
COMMANDS = []
BINARY = set()
LIMIT_TARGET = 1.5   # command time against generation + formatting
WRITE_TARGET = 3.0   # binary formats against writing the same bytes
MEMORY_TARGET_MIB = 64
STATS_BYTES_PER_TRIANGLE = 100  # stats, and the indexed and welded exports: each keeps a table of positions
VARIANTS = ["", "indexed", "weld"]  # "" the plain export
SPEED_GOAL = ("obj", "indexed", "sphere", 1000)  # takes less time than the plain OBJ ...
SIZE_GOAL = 0.25  # ... in at most a quarter of its bytes
MIB = 1024 * 1024


def fmt(value, digits=2):
    return "n/a" if value is None else f"{value:.{digits}f}"


def derive(row):
    row.setdefault("variant", "")  # a run from before the variants
    row.setdefault("options", "")
    limit = None
    if row["formatting_s"] is not None:
        limit = row["generation_s"] + row["formatting_s"]
    row["limit_s"] = limit
    row["limit_ratio"] = row["null_seconds"] / limit if limit else None
    row["write_ratio"] = row["seconds"] / row["write_s"] \
        if row["command"] in BINARY and row["write_s"] and row["seconds"] else None
    row["mb_per_s"] = row["bytes"] / 1e6 / row["seconds"] if row["bytes"] and row["seconds"] else None
    row["peak_mib"] = row["peak_kib"] / 1024.0
    row["bytes_per_triangle"] = row["peak_kib"] * 1024.0 / row["triangles"] if row["triangles"] else None
    return row


def command_words(row):
    return f"{row['command']} {row['options']}".strip()


def keeps_positions(row):
    """stats and the indexed and welded exports hold a table of positions; the plain exports write as
    the primitive draws."""
    return row["command"] == "stats" or row["variant"] != ""


def memory_missed(row):
    """The memory target: flat for the exports that write as the primitive draws, a bound a triangle at
    the largest count for the commands that keep positions (at small counts the program's own few MiB
    are most of it)."""
    if keeps_positions(row):
        return row["bytes_per_triangle"] is not None and row["n"] == 1000 and \
            row["bytes_per_triangle"] > STATS_BYTES_PER_TRIANGLE
    return row["peak_mib"] > MEMORY_TARGET_MIB


def solid_goals_missed(row):
    """The goals of the indexed and welded exports this row misses: memory, and for the speed goal's
    case its time and bytes against the plain export of the same run."""
    missed = ["memory"] if memory_missed(row) else []
    if (row["command"], row["variant"], row["shape"], row["n"]) == SPEED_GOAL:
        if row["plain"] is None or row["seconds"] >= row["plain"]["seconds"]:
            missed.append("speed")
        if row["plain"] is None or row["bytes"] > SIZE_GOAL * row["plain"]["bytes"]:
            missed.append("size")
    return missed


def verdict(missed):
    return "yes" if not missed else "no: " + ", ".join(missed)


def targets_missed(row):
    """The targets this row misses: for an indexed or welded export its own goals; for the others
    memory, time against the limits and, for the binary formats, writing."""
    if row["variant"]:
        return solid_goals_missed(row)
    missed = ["memory"] if memory_missed(row) else []
    if row["limit_ratio"] is not None and row["limit_ratio"] > LIMIT_TARGET:
        missed.append("time")
    if row["write_ratio"] is not None and row["write_ratio"] > WRITE_TARGET:
        missed.append("write")
    return missed


def pair_with_plain(rows):
    """Gives each indexed or welded row the plain export of the same command, shape and counts."""
    plain = {(r["command"], r["shape"], r["n"]): r for r in rows if not r["variant"]}
    for r in rows:
        r["plain"] = plain.get((r["command"], r["shape"], r["n"])) if r["variant"] else None


def load_line(context):
    after = context.get("load_avg_after")
    return f"load average at the start {', '.join(f'{x:.1f}' for x in context['load_avg'])}" + \
        (f", at the end {', '.join(f'{x:.1f}' for x in after)}" if after else "")


def markdown(rows, context):
    out = [f"Run on {context['date']}, {context['repetitions']} repetitions (medians; peak memory the largest), "
           f"{load_line(context)}; files written to `{context['output_dir']}`.", ""]
    out.append("*file s*: the command writing a file (`-o FILE`; trace to standard output redirected into one); "
               "*null s*: the same writing to /dev/null, the command's own work. *a*: draw() against an observer "
               "that drops every call; *b*: the same command's formatting of the same numbers held in memory, into "
               "memory; *c*: writing as many bytes from memory to a new file in the same directory, with fsync. "
               "Targets: null s ≤ 1.5 (*a* + *b*); for STL, glTF and PLY also file s ≤ 3 *c*; peak memory ≤ 64 MiB "
               "(stats, `--indexed` and `--weld`: ≤ 100 bytes a triangle at 1000 × 1000). MB/s is for the file. "
               "`--indexed` and `--weld` have no *b* (their index spans the whole mesh), and file s ≤ 3 *c* is the "
               "plain exports' target only.")
    out.append("")
    out.append("| Command | Shape | Counts | Triangles | MB | file s | MB/s | Peak MiB | null s | a s | b s | "
               "null / (a + b) | c s | file / c | Bytes/triangle | Met |")
    out.append("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    for r in rows:
        per_triangle = fmt(r["bytes_per_triangle"], 0) if keeps_positions(r) else ""
        out.append(f"| {command_words(r)} | {r['shape']} | {r['n']} × {r['n']} | {r['triangles']} | "
                   f"{r['bytes'] / 1e6:.1f} | {fmt(r['seconds'], 3)} | {fmt(r['mb_per_s'], 0)} | "
                   f"{fmt(r['peak_mib'], 1)} | {fmt(r['null_seconds'], 3)} | {fmt(r['generation_s'], 3)} | "
                   f"{fmt(r['formatting_s'], 3)} | "
                   f"{fmt(r['limit_ratio'])} | {fmt(r['write_s'], 3)} | {fmt(r['write_ratio'])} | {per_triangle} | "
                   f"{verdict(targets_missed(r))} |")
    return "\n".join(out) + "\n"


def solids_markdown(rows, context):
    """The indexed and welded exports beside the plain ones of the same shapes and counts."""
    shown = {(r["shape"], r["n"]) for r in rows if r["variant"]}
    commands = {r["command"] for r in rows if r["variant"]}
    picked = [r for r in rows if (r["shape"], r["n"]) in shown and r["command"] in commands]
    picked.sort(key=lambda r: (r["shape"] != "sphere", r["shape"], r["n"], COMMANDS.index(r["command"]),
                               VARIANTS.index(r["variant"])))
    out = [f"Run on {context['date']}, {context['repetitions']} repetitions (medians; peak memory the largest), "
           f"{load_line(context)}; files written to `{context['output_dir']}`.", ""]
    out.append("*file s*: the command writing a file with `-o FILE`; *null s*: the same writing to /dev/null. "
               "*× plain*: against the plain export of the same format, shape and counts in the same run. "
               "*Bytes/triangle*: peak resident memory over the triangles the shape sends. *Welded*: the weld's "
               "line on standard error, positions into points, triangles dropped. Goals: at 1000 × 1000 every "
               "indexed and welded export in at most 100 bytes a triangle (as stats); the plain exports flat, "
               "at most 64 MiB; the indexed OBJ of the sphere at 1000 × 1000 in less time than the plain OBJ "
               "and at most a quarter of its bytes.")
    out.append("")
    out.append("| Command | Shape | Counts | Triangles | MB | × plain | file s | × plain | null s | × plain | "
               "Peak MiB | Bytes/triangle | Welded | Met |")
    out.append("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|")

    def against(r, key, digits):
        return fmt(r[key] / r["plain"][key], digits) if r["plain"] and r["plain"][key] else ""

    for r in picked:
        weld = r.get("welded")
        weld_text = f"{weld['positions']} into {weld['points']}, {weld['dropped']} dropped" if weld else ""
        out.append(f"| {command_words(r)} | {r['shape']} | {r['n']} × {r['n']} | {r['triangles']} | "
                   f"{r['bytes'] / 1e6:.1f} | {against(r, 'bytes', 3)} | {fmt(r['seconds'], 3)} | "
                   f"{against(r, 'seconds', 2)} | {fmt(r['null_seconds'], 3)} | {against(r, 'null_seconds', 2)} | "
                   f"{fmt(r['peak_mib'], 1)} | {fmt(r['bytes_per_triangle'], 0)} | {weld_text} | "
                   f"{verdict(solid_goals_missed(r))} |")
    return "\n".join(out) + "\n"


LINEAR_LIMIT_GOAL = 1.3   # a plain export at 1000 x 1000 against generation + formatting (1.5 at the least)
LINEAR_GROWTH_GOAL = 1.3  # the cost a triangle at the largest count against the smaller
STATS_AGAINST_PLY_GOAL = 3.0
PLAIN_FLAT_MIB = 6.0


def linear_markdown(rows, context):
    """The "linear" set: every plain export of the sphere and the cube against its limits, and the cost
    a triangle of what numbers each distinct value, count against count; beside each figure the same
    command of the build before (BENCH_MESH_BEFORE), run in the same repetitions."""
    small, large = min(context["counts"]), max(context["counts"])
    before = context.get("before")
    out = [f"Run on {context['date']}, {context['repetitions']} repetitions (medians; peak memory the largest), "
           f"{load_line(context)}" + (f"; *before*: `{before}`, run beside in the same repetitions" if before else "")
           + ". Every time is the command writing to /dev/null: its wall time, and its processor time (user and "
           "system, from the kernel's accounting), which the machine's load moves less.", ""]
    out.append(f"Plain exports at {large} × {large}: *a* generation, *b* formatting (`gaveron_mesh_limits`); goal "
               f"null s ≤ {LINEAR_LIMIT_GOAL} (*a* + *b*), 1.5 at the least; peak memory flat, under "
               f"{PLAIN_FLAT_MIB:g} MiB at every count.")
    out.append("")
    out.append("| Command | Shape | a s | b s | null s | null / (a + b) | before s | before / (a + b) | "
               "processor s | / (a + b) | before | / (a + b) | Peak MiB, every count | before | Met |")
    out.append("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    plain = [r for r in rows if not r["variant"] and r["command"] != "stats"]
    for r in plain:
        if r["n"] != large:
            continue
        peaks = [q["peak_mib"] for q in plain if (q["command"], q["shape"]) == (r["command"], r["shape"])]
        before_peaks = [q["before_peak_kib"] / 1024 for q in plain
                        if (q["command"], q["shape"]) == (r["command"], r["shape"]) and q.get("before_peak_kib")]
        before_ratio = r["before_null_seconds"] / r["limit_s"] if r.get("before_null_seconds") and r["limit_s"] else None
        missed = []
        if r["limit_ratio"] is None or r["limit_ratio"] > LINEAR_LIMIT_GOAL:
            missed.append("time")
        if max(peaks) >= PLAIN_FLAT_MIB:
            missed.append("memory")
        out.append(f"| {r['command']} | {r['shape']} | {fmt(r['generation_s'], 3)} | {fmt(r['formatting_s'], 3)} | "
                   f"{fmt(r['null_seconds'], 3)} | {fmt(r['limit_ratio'])} | {fmt(r.get('before_null_seconds'), 3)} | "
                   f"{fmt(before_ratio)} | {fmt(r.get('null_cpu_seconds'), 3)} | "
                   f"{fmt(r['null_cpu_seconds'] / r['limit_s'] if r.get('null_cpu_seconds') and r['limit_s'] else None)} | "
                   f"{fmt(r.get('before_null_cpu_seconds'), 3)} | "
                   f"{fmt(r['before_null_cpu_seconds'] / r['limit_s'] if r.get('before_null_cpu_seconds') and r['limit_s'] else None)} | "
                   f"{fmt(min(peaks), 1)}–{fmt(max(peaks), 1)} | "
                   f"{(fmt(min(before_peaks), 1) + '–' + fmt(max(before_peaks), 1)) if before_peaks else ''} | "
                   f"{verdict(missed)} |")
    out.append("")
    out.append(f"What numbers each distinct value: nanoseconds a triangle at {small} × {small} and {large} × {large}; "
               f"goal {large} within {LINEAR_GROWTH_GOAL} × {small}, stats at most {STATS_AGAINST_PLY_GOAL:g} × the "
               f"plain PLY of the same shape and counts, at most {STATS_BYTES_PER_TRIANGLE} bytes a triangle of peak "
               f"memory at {large} × {large}. *ns/position*: processor time over the distinct positions among the "
               f"corners (stats' figure), what an index numbers and a weld files.")
    out.append("")
    out.append(f"| Command | Shape | ns/triangle {small} | ns/triangle {large} | {large} / {small} | before {small} | "
               f"before {large} | before {large} / {small} | processor {large} / {small} | before | × plain PLY | "
               f"before × plain PLY | processor × plain PLY | before | processor ns/position {small} | {large} | "
               f"{large} / {small} | Bytes/triangle | before | Met |")
    out.append("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    by_key = {(r["command"], r["variant"], r["shape"], r["n"]): r for r in rows}
    for r in rows:
        if r["n"] != large or not keeps_positions(r):
            continue
        low = by_key.get((r["command"], r["variant"], r["shape"], small))
        ply = by_key.get(("ply", "", r["shape"], large))

        def per_triangle(row, key):
            return row[key] / row["triangles"] * 1e9 if row and row.get(key) and row["triangles"] else None

        now = (per_triangle(low, "null_seconds"), per_triangle(r, "null_seconds"))
        was = (per_triangle(low, "before_null_seconds"), per_triangle(r, "before_null_seconds"))
        growth = now[1] / now[0] if now[0] and now[1] else None

        def ratio(a, b):
            return a / b if a and b else None

        cpu_growth = ratio(per_triangle(r, "null_cpu_seconds"), per_triangle(low, "null_cpu_seconds"))
        cpu_growth_before = ratio(per_triangle(r, "before_null_cpu_seconds"),
                                  per_triangle(low, "before_null_cpu_seconds"))
        growth_before = was[1] / was[0] if was[0] and was[1] else None
        is_stats = r["command"] == "stats"
        against = r["null_seconds"] / ply["null_seconds"] if is_stats and ply else None
        against_before = r["before_null_seconds"] / ply["before_null_seconds"] \
            if is_stats and ply and r.get("before_null_seconds") and ply.get("before_null_seconds") else None
        cpu_against = ratio(r.get("null_cpu_seconds"), ply.get("null_cpu_seconds")) if is_stats and ply else None
        cpu_against_before = ratio(r.get("before_null_cpu_seconds"), ply.get("before_null_cpu_seconds")) \
            if is_stats and ply else None
        def per_position(row):
            return row["null_cpu_seconds"] / row["distinct_positions"] * 1e9 \
                if row and row.get("null_cpu_seconds") and row.get("distinct_positions") else None

        positions = (per_position(low), per_position(r))
        before_bytes = r["before_peak_kib"] * 1024.0 / r["triangles"] if r.get("before_peak_kib") else None
        missed = []
        if growth is None or growth > LINEAR_GROWTH_GOAL:
            missed.append("growth")
        if is_stats and (against is None or against > STATS_AGAINST_PLY_GOAL):
            missed.append("× PLY")
        if r["bytes_per_triangle"] > STATS_BYTES_PER_TRIANGLE:
            missed.append("memory")
        out.append(f"| {command_words(r)} | {r['shape']} | {fmt(now[0], 0)} | {fmt(now[1], 0)} | {fmt(growth)} | "
                   f"{fmt(was[0], 0)} | {fmt(was[1], 0)} | {fmt(growth_before)} | {fmt(cpu_growth)} | "
                   f"{fmt(cpu_growth_before)} | "
                   f"{fmt(against) if is_stats else ''} | {fmt(against_before) if is_stats else ''} | "
                   f"{fmt(cpu_against) if is_stats else ''} | {fmt(cpu_against_before) if is_stats else ''} | "
                   f"{fmt(positions[0], 0)} | {fmt(positions[1], 0)} | {fmt(ratio(positions[1], positions[0]))} | "
                   f"{fmt(r['bytes_per_triangle'], 0)} | {fmt(before_bytes, 0)} | {verdict(missed)} |")
    return "\n".join(out) + "\n"


def plot(rows, shapes, counts, path):
    largest = max(counts)
    fig, axes = plt.subplots(1, 3, figsize=(18, 5))
    xs = range(len(shapes))
    width = 0.8 / len(COMMANDS)

    def pick(command, n, key):
        return [next((r[key] for r in rows if r["command"] == command and not r["variant"] and r["shape"] == s
                      and r["n"] == n), None) for s in shapes]

    ax = axes[0]
    for i, command in enumerate(c for c in COMMANDS if c != "stats"):
        values = [v or 0 for v in pick(command, largest, "limit_ratio")]
        ax.bar([x + (i - (len(COMMANDS) - 2) / 2) * width for x in xs], values, width, label=command)
    ax.axhline(LIMIT_TARGET, color="red", linestyle="--", linewidth=1, label="target 1.5")
    ax.set_xticks(list(xs))
    ax.set_xticklabels(shapes)
    ax.set_ylabel("command time to /dev/null / (generation + formatting)")
    ax.set_title(f"Time against the two limits, {largest} × {largest}")
    ax.legend(fontsize=8)

    ax = axes[1]
    binary_width = 0.8 / len(BINARY)
    for i, command in enumerate(sorted(BINARY)):
        values = [v or 0 for v in pick(command, largest, "write_ratio")]
        ax.bar([x + (i - (len(BINARY) - 1) / 2) * binary_width for x in xs], values, binary_width, label=command)
    ax.axhline(WRITE_TARGET, color="red", linestyle="--", linewidth=1, label="target 3")
    ax.set_xticks(list(xs))
    ax.set_xticklabels(shapes)
    ax.set_ylabel("command time / writing the same bytes")
    ax.set_title(f"Binary formats against the write limit, {largest} × {largest}")
    ax.legend(fontsize=8)

    ax = axes[2]
    for command, variant in [(c, v) for c in COMMANDS for v in VARIANTS]:
        peaks = [max((r["peak_mib"] for r in rows if r["command"] == command and r["variant"] == variant
                      and r["n"] == n), default=None) for n in counts]
        if None not in peaks:
            ax.plot(counts, peaks, marker="o", linestyle="-" if not variant else "--",
                    label=f"{command} {variant}".strip())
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
    COMMANDS[:] = data["context"]["commands"]
    BINARY.update(data["context"]["binary"])
    order = {c: i for i, c in enumerate(COMMANDS)}
    shapes = data["context"]["shapes"]
    rows = sorted((derive(r) for r in data["rows"]),
                  key=lambda r: (order[r["command"]], VARIANTS.index(r["variant"]), shapes.index(r["shape"]), r["n"]))
    pair_with_plain(rows)
    if data["context"].get("set") == "linear":
        linear = linear_markdown(rows, data["context"])
        with open(os.path.join(bench_dir, "linear-results.md"), "w") as f:
            f.write(linear)
        replace_section(os.path.join(bench_dir, "README.md"), "linear-results", linear)
        print(linear)
        return
    if any(r["variant"] for r in rows):
        solids = solids_markdown(rows, data["context"])
        with open(os.path.join(bench_dir, "solid-results.md"), "w") as f:
            f.write(solids)
        replace_section(os.path.join(bench_dir, "README.md"), "solid-results", solids)
        print(solids)
    if data["context"].get("set", "all") == "all":
        table = markdown(rows, data["context"])
        with open(os.path.join(bench_dir, "mesh-results.md"), "w") as f:
            f.write(table)
        plot(rows, shapes, data["context"]["counts"], os.path.join(bench_dir, "mesh-results.png"))
        replace_section(os.path.join(bench_dir, "README.md"), "mesh-results", table)
        print(table)


if __name__ == "__main__":
    main()
