#!/usr/bin/env python3
"""Times every gaveron-mesh command on every shape at a few counts, side by side with its limits
(gaveron_mesh_limits: the calls alone, the formatting alone, the same bytes written from
memory), and writes the figures as JSON.

The indexed and welded exports (--indexed, --weld 1e-5) of the sphere and the cube run in the
same repetitions, beside their plain forms; for them the formatting limit is left out, since their
index spans the whole mesh and cannot be formatted a chunk at a time.

Usage: python3 bench/mesh_commands.py BUILD_DIR RESULTS_JSON
Environment: BENCH_MESH_COUNTS (default "60 300 1000", each used for both counts),
BENCH_MESH_REPETITIONS (default 3), BENCH_MESH_OUTPUT_DIR (where the files are written; default
BUILD_DIR/bench/output, on the build's file system), BENCH_MESH_SET ("all", the default: every
command on every shape and the indexed and welded exports; "solids": only the indexed and welded
exports and the plain exports of the same shapes and counts; "linear": every plain export of the
sphere and the cube, to /dev/null, against generation and formatting, and the indexed and welded
PLY and stats of every shape),
BENCH_MESH_BEFORE (another build directory: its gaveron-mesh runs every case too, to /dev/null,
in the same repetitions and shuffled among the rest, so that a change is measured against what
it changed in one run; its figures are the rows' before_null_seconds).

Each repetition runs every case once, in a shuffled order: the command writing a file, the
command writing to /dev/null (its own work, without what the kernel does with the bytes), then
its limits, so that all see the same load; the tables take medians. The command's time is the
wall time of the process from fork to exit, its memory the peak resident set the kernel reports
for it (ru_maxrss, the "Maximum resident set size" of /usr/bin/time -v)."""
import json
import os
import platform
import random
import re
import statistics
import subprocess
import sys
import tempfile
import time

GNU_TIME = "/usr/bin/time"  # Debian's time
STANDARD_OUTPUT = {"trace", "stats"}  # the commands without -o
# The exports for printing and modelling, each an option and its words; measured on the shape that
# the speed goal names (sphere) and on the one with the most triangles (cube).
WELD_TOLERANCE = "1e-5"
VARIANTS = {"indexed": ["--indexed"], "weld": ["--weld", WELD_TOLERANCE]}
VARIANT_SHAPES = ["sphere", "cube"]
# The "linear" set: whether the cost per triangle holds from count to count, on every shape, for
# what numbers each distinct value (the indexed and welded PLY, the indexed OBJ with its two
# tables, stats), beside every plain export of the sphere and the cube.
LINEAR_VARIANTS = [("ply", "indexed"), ("ply", "weld")]
ALWAYS_INDEXED = {"3mf"}  # no plain form
WELD_REPORT = re.compile(r"welded (\d+) positions into (\d+) points within [^;]+; dropped (\d+) triangles")


def formats(limits):
    """The export library's formats as gaveron_mesh_limits lists them: {command: (extension, "text" or "binary")}."""
    listed = subprocess.run([limits, "--formats"], check=True, capture_output=True, text=True).stdout
    return {name: (extension, data) for name, extension, data in (line.split() for line in listed.splitlines())}


def shapes(mesh):
    listed = subprocess.run([mesh, "list"], check=True, capture_output=True, text=True).stdout
    return [line.split()[0] for line in listed.splitlines() if line.strip()]


def commands_taking(mesh, commands, option):
    """The exporting commands whose --help lists the option."""
    def lists(command):
        text = subprocess.run([mesh, command, "--help"], check=True, capture_output=True, text=True).stdout
        return any(line.split()[:1] == [option] for line in text.splitlines())
    return [c for c in commands if c not in STANDARD_OUTPUT and lists(c)]


def measured_cases(mesh, commands, counts, chosen):
    """(command, variant, shape, n): every command on every shape, the variant "" the plain form, then
    each variant on its shapes; with chosen "solids" only the variants and the plain exports beside them."""
    variants = [(c, v) for v, words in VARIANTS.items() for c in commands_taking(mesh, commands, words[0])]
    if chosen == "solids":
        plain = sorted({c for c, _ in variants}, key=commands.index)
        return [(c, "", s, n) for c in plain for s in VARIANT_SHAPES for n in counts] + \
            [(c, v, s, n) for c, v in variants for s in VARIANT_SHAPES for n in counts]
    if chosen == "linear":
        plain = [c for c in commands if c not in STANDARD_OUTPUT and c not in ALWAYS_INDEXED]
        every = shapes(mesh)
        return [(c, "", s, n) for c in plain for s in VARIANT_SHAPES for n in counts] + \
            [(c, v, s, n) for c, v in LINEAR_VARIANTS for s in every for n in counts] + \
            [("stats", "", s, n) for s in every for n in counts]
    if chosen != "all":
        sys.exit(f"BENCH_MESH_SET: {chosen}: not all, solids or linear")
    return [(c, "", s, n) for c in commands for s in shapes(mesh) for n in counts] + \
        [(c, v, s, n) for c, v in variants for s in VARIANT_SHAPES for n in counts]


def case_key(command, variant, shape, n):
    return f"{command}/{variant}/{shape}/{n}"


def command_line(mesh, command, variant, shape, n, path):
    """The words, and the file standard output goes to (None: nowhere)."""
    if command == "trace":
        return [mesh, "trace", shape, "draw", str(n), str(n)], path
    words = [mesh, command, shape, str(n), str(n)] + VARIANTS.get(variant, [])
    if command in STANDARD_OUTPUT or path == os.devnull:
        return words, path
    return words + ["-o", path, "--force"], None


def output_path(directory, extensions, command, variant, shape, n):
    return os.path.join(directory, f"{command}-{variant or 'plain'}-{shape}-{n}.{extensions[command]}")


def run_command(mesh, command, variant, shape, n, path):
    """Runs the command once, writing path; returns seconds, bytes written, what it said on
    standard error and the processor seconds it took (user and system), which a loaded machine
    moves less than the wall time."""
    words, stdout_path = command_line(mesh, command, variant, shape, n, path)
    out = open(stdout_path, "wb") if stdout_path else subprocess.DEVNULL
    start = time.perf_counter()
    process = subprocess.Popen(words, stdout=out, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.perf_counter() - start
    cpu_seconds = usage.ru_utime + usage.ru_stime
    process.returncode = os.waitstatus_to_exitcode(status)
    if stdout_path:
        out.close()
    error = process.stderr.read().decode()
    process.stderr.close()
    if process.returncode != 0:
        sys.exit(f"{' '.join(words)}: status {process.returncode}: {error}")
    size = os.path.getsize(path) if path != os.devnull else None
    return seconds, size, error, cpu_seconds


def welded(error):
    """The weld's report on standard error: positions, the points they became, triangles dropped."""
    found = WELD_REPORT.search(error)
    return {"positions": int(found[1]), "points": int(found[2]), "dropped": int(found[3])} if found else None


def peak_resident_kib(mesh, command, variant, shape, n, path):
    """The command's peak resident set, writing path, as GNU time reports it.

    The timed runs cannot tell it: a child's peak counts what it held before its exec, and forked
    from Python that is Python's own 12 MiB or so. GNU time is small and starts the command
    itself. It costs a process start, so these runs are not timed.
    """
    words, stdout_path = command_line(mesh, command, variant, shape, n, path)
    with tempfile.NamedTemporaryFile(mode="r") as report:
        with open(stdout_path or os.devnull, "wb") as out:
            subprocess.run([GNU_TIME, "-f", "%M", "-o", report.name] + words, stdout=out, check=True)
        return int(report.read().split()[-1])


def run_limits(limits, command, variant, shape, n, size, directory):
    words = [limits, command, shape, str(n), str(n)]
    if command != "stats" and size is not None:
        words += ["--write", str(size), directory]
    if variant:
        words.append("--no-formatting")
    return json.loads(subprocess.run(words, check=True, capture_output=True, text=True).stdout)


def shape_counts(mesh, shape, n):
    """The triangles the shape sends and the distinct positions among their corners, as stats gives them:
    what an index numbers grows with the latter (the cube's shared points, sent by running sums, are
    1.38 positions a triangle at 1000 x 1000 and 0.71 at 300 x 300)."""
    stats = json.loads(subprocess.run([mesh, "stats", shape, str(n), str(n), "--json"], check=True,
                                      capture_output=True, text=True).stdout)
    return stats["triangles"], stats["distinct_positions"]


def main():
    build, results = sys.argv[1], sys.argv[2]
    mesh = os.path.join(build, "gaveron-mesh", "gaveron-mesh")
    limits = os.path.join(build, "bench", "gaveron_mesh_limits")
    counts = [int(c) for c in os.environ.get("BENCH_MESH_COUNTS", "60 300 1000").split()]
    repetitions = int(os.environ.get("BENCH_MESH_REPETITIONS", "3"))
    directory = os.environ.get("BENCH_MESH_OUTPUT_DIR", os.path.join(build, "bench", "output"))
    chosen = os.environ.get("BENCH_MESH_SET", "all")
    before = os.environ.get("BENCH_MESH_BEFORE")
    before_mesh = os.path.join(before, "gaveron-mesh", "gaveron-mesh") if before else None
    os.makedirs(directory, exist_ok=True)

    exports = formats(limits)
    commands = ["trace"] + list(exports) + ["stats"]
    extensions = dict({"trace": "trace", "stats": "txt"}, **{c: e for c, (e, _) in exports.items()})
    cases = measured_cases(mesh, commands, counts, chosen)
    runs = {case_key(*case): [] for case in cases}
    reports = {}
    triangles = {}
    distinct = {}
    for s in sorted({s for _, _, s, _ in cases}):
        for n in counts:
            triangles[f"{s}/{n}"], distinct[f"{s}/{n}"] = shape_counts(mesh, s, n)
    order = random.Random(1)
    load_before = os.getloadavg()
    for repetition in range(repetitions):
        order.shuffle(cases)
        for done, (command, variant, shape, n) in enumerate(cases):
            print(f"repetition {repetition + 1}/{repetitions}, case {done + 1}/{len(cases)}: "
                  f"{command} {' '.join(VARIANTS.get(variant, []))} {shape} {n}", flush=True)
            path = output_path(directory, extensions, command, variant, shape, n)
            if chosen == "linear":
                # to /dev/null only, the limits without writing and only where they are the goal's
                seconds, size, error = None, None, None
                null_seconds, _, error, null_cpu = run_command(mesh, command, variant, shape, n, os.devnull)
                figures = run_limits(limits, command, variant, shape, n, None, None) \
                    if not variant and command not in STANDARD_OUTPUT else {}
            else:
                seconds, size, error, _ = run_command(mesh, command, variant, shape, n, path)
                os.remove(path)
                null_seconds, _, _, null_cpu = run_command(mesh, command, variant, shape, n, os.devnull)
                figures = run_limits(limits, command, variant, shape, n, size, directory)
            figures.update({"seconds": seconds, "null_seconds": null_seconds, "bytes": size,
                            "null_cpu_seconds": null_cpu})
            if before_mesh:
                figures["before_null_seconds"], _, _, figures["before_null_cpu_seconds"] = \
                    run_command(before_mesh, command, variant, shape, n, os.devnull)
            runs[case_key(command, variant, shape, n)].append(figures)
            reports[case_key(command, variant, shape, n)] = welded(error)
    load_after = os.getloadavg()
    peaks = {}
    before_peaks = {}
    for done, case in enumerate(cases):
        print(f"peak memory, case {done + 1}/{len(cases)}: {' '.join(str(part) for part in case)}", flush=True)
        path = os.devnull if chosen == "linear" else output_path(directory, extensions, *case)
        peaks[case_key(*case)] = peak_resident_kib(mesh, *case, path)
        if path != os.devnull and os.path.exists(path):
            os.remove(path)
        if before_mesh:
            before_peaks[case_key(*case)] = peak_resident_kib(before_mesh, *case, path)
            if path != os.devnull and os.path.exists(path):
                os.remove(path)

    rows = []
    for key, figures in runs.items():
        command, variant, shape, n = key.split("/")

        def median(name):
            values = [f[name] for f in figures if f.get(name) is not None]
            return statistics.median(values) if values else None

        rows.append({"command": command, "variant": variant, "options": " ".join(VARIANTS.get(variant, [])),
                     "shape": shape, "n": int(n), "triangles": triangles[f"{shape}/{n}"],
                     "distinct_positions": distinct[f"{shape}/{n}"],
                     "seconds": median("seconds"), "seconds_all": [f["seconds"] for f in figures],
                     "null_cpu_seconds": median("null_cpu_seconds"),
                     "before_null_cpu_seconds": median("before_null_cpu_seconds"),
                     "null_seconds": median("null_seconds"), "null_seconds_all": [f["null_seconds"] for f in figures],
                     "peak_kib": peaks[key], "bytes": figures[0]["bytes"],
                     "before_null_seconds_all": [f.get("before_null_seconds") for f in figures], "welded": reports[key],
                     "generation_s": median("generation_s"), "formatting_s": median("formatting_s"),
                     "write_s": median("write_s"), "before_null_seconds": median("before_null_seconds"),
                     "before_peak_kib": before_peaks.get(key)})
    context = {"date": time.strftime("%Y-%m-%d %H:%M"), "shapes": shapes(mesh), "load_avg": load_before,
               "load_avg_after": load_after, "machine": platform.machine(), "repetitions": repetitions,
               "counts": counts, "output_dir": directory, "set": chosen, "weld_tolerance": WELD_TOLERANCE, "before": before,
               "commands": commands, "binary": [c for c, (_, data) in exports.items() if data == "binary"]}
    with open(results, "w") as f:
        json.dump({"context": context, "rows": rows}, f, indent=1)


if __name__ == "__main__":
    main()
