#!/usr/bin/env python3
"""Times every gaveron-mesh command on every shape at a few counts, side by side with its limits
(gaveron_mesh_limits: the calls alone, the formatting alone, the same bytes written from
memory), and writes the figures as JSON.

Usage: python3 bench/mesh_commands.py BUILD_DIR RESULTS_JSON
Environment: BENCH_MESH_COUNTS (default "60 300 1000", each used for both counts),
BENCH_MESH_REPETITIONS (default 3), BENCH_MESH_OUTPUT_DIR (where the files are written; default
BUILD_DIR/bench/output, on the build's file system).

Each repetition runs every case once, in a shuffled order: the command writing a file, the
command writing to /dev/null (its own work, without what the kernel does with the bytes), then
its limits, so that all see the same load; the tables take medians. The command's time is the
wall time of the process from fork to exit, its memory the peak resident set the kernel reports
for it (ru_maxrss, the "Maximum resident set size" of /usr/bin/time -v)."""
import json
import os
import platform
import random
import statistics
import subprocess
import sys
import tempfile
import time

GNU_TIME = "/usr/bin/time"  # Debian's time
COMMANDS = ["trace", "obj", "stl", "gltf", "ply", "stats"]
STANDARD_OUTPUT = {"trace", "stats"}  # the commands without -o
EXTENSIONS = {"trace": "trace", "obj": "obj", "stl": "stl", "gltf": "glb", "ply": "ply", "stats": "txt"}


def shapes(mesh):
    listed = subprocess.run([mesh, "list"], check=True, capture_output=True, text=True).stdout
    return [line.split()[0] for line in listed.splitlines() if line.strip()]


def command_line(mesh, command, shape, n, path):
    """The words, and the file standard output goes to (None: nowhere)."""
    if command == "trace":
        return [mesh, "trace", shape, "draw", str(n), str(n)], path
    if command in STANDARD_OUTPUT or path == os.devnull:
        return [mesh, command, shape, str(n), str(n)], path
    return [mesh, command, shape, str(n), str(n), "-o", path, "--force"], None


def output_path(directory, command, shape, n):
    return os.path.join(directory, f"{command}-{shape}-{n}.{EXTENSIONS[command]}")


def run_command(mesh, command, shape, n, path):
    """Runs the command once, writing path; returns seconds and bytes written."""
    words, stdout_path = command_line(mesh, command, shape, n, path)
    out = open(stdout_path, "wb") if stdout_path else subprocess.DEVNULL
    start = time.perf_counter()
    process = subprocess.Popen(words, stdout=out, stderr=subprocess.PIPE)
    _, status = os.waitpid(process.pid, 0)
    seconds = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if stdout_path:
        out.close()
    error = process.stderr.read().decode()
    process.stderr.close()
    if process.returncode != 0:
        sys.exit(f"{' '.join(words)}: status {process.returncode}: {error}")
    size = os.path.getsize(path) if path != os.devnull else None
    return seconds, size


def peak_resident_kib(mesh, command, shape, n, path):
    """The command's peak resident set, writing path, as GNU time reports it.

    The timed runs cannot tell it: a child's peak counts what it held before its exec, and forked
    from Python that is Python's own 12 MiB or so. GNU time is small and starts the command
    itself. It costs a process start, so these runs are not timed.
    """
    words, stdout_path = command_line(mesh, command, shape, n, path)
    with tempfile.NamedTemporaryFile(mode="r") as report:
        with open(stdout_path or os.devnull, "wb") as out:
            subprocess.run([GNU_TIME, "-f", "%M", "-o", report.name] + words, stdout=out, check=True)
        return int(report.read().split()[-1])


def run_limits(limits, command, shape, n, size, directory):
    words = [limits, command, shape, str(n), str(n)]
    if command != "stats":
        words += ["--write", str(size), directory]
    return json.loads(subprocess.run(words, check=True, capture_output=True, text=True).stdout)


def triangle_count(mesh, shape, n):
    stats = subprocess.run([mesh, "stats", shape, str(n), str(n), "--json"], check=True, capture_output=True,
                           text=True).stdout
    return json.loads(stats)["triangles"]


def main():
    build, results = sys.argv[1], sys.argv[2]
    mesh = os.path.join(build, "gaveron-mesh", "gaveron-mesh")
    limits = os.path.join(build, "bench", "gaveron_mesh_limits")
    counts = [int(c) for c in os.environ.get("BENCH_MESH_COUNTS", "60 300 1000").split()]
    repetitions = int(os.environ.get("BENCH_MESH_REPETITIONS", "3"))
    directory = os.environ.get("BENCH_MESH_OUTPUT_DIR", os.path.join(build, "bench", "output"))
    os.makedirs(directory, exist_ok=True)

    cases = [(c, s, n) for c in COMMANDS for s in shapes(mesh) for n in counts]
    runs = {f"{c}/{s}/{n}": [] for c, s, n in cases}
    triangles = {}
    for s in shapes(mesh):
        for n in counts:
            triangles[f"{s}/{n}"] = triangle_count(mesh, s, n)
    order = random.Random(1)
    for repetition in range(repetitions):
        order.shuffle(cases)
        for done, (command, shape, n) in enumerate(cases):
            print(f"repetition {repetition + 1}/{repetitions}, case {done + 1}/{len(cases)}: {command} {shape} {n}",
                  flush=True)
            path = output_path(directory, command, shape, n)
            seconds, size = run_command(mesh, command, shape, n, path)
            os.remove(path)
            null_seconds, _ = run_command(mesh, command, shape, n, os.devnull)
            figures = run_limits(limits, command, shape, n, size, directory)
            figures.update({"seconds": seconds, "null_seconds": null_seconds, "bytes": size})
            runs[f"{command}/{shape}/{n}"].append(figures)
    peaks = {}
    for done, (command, shape, n) in enumerate(cases):
        print(f"peak memory, case {done + 1}/{len(cases)}: {command} {shape} {n}", flush=True)
        path = output_path(directory, command, shape, n)
        peaks[f"{command}/{shape}/{n}"] = peak_resident_kib(mesh, command, shape, n, path)
        if os.path.exists(path):
            os.remove(path)

    rows = []
    for key, figures in runs.items():
        command, shape, n = key.split("/")

        def median(name):
            values = [f[name] for f in figures if f[name] is not None]
            return statistics.median(values) if values else None

        rows.append({"command": command, "shape": shape, "n": int(n), "triangles": triangles[f"{shape}/{n}"],
                     "seconds": median("seconds"), "seconds_all": [f["seconds"] for f in figures],
                     "null_seconds": median("null_seconds"),
                     "peak_kib": peaks[key], "bytes": figures[0]["bytes"],
                     "generation_s": median("generation_s"), "formatting_s": median("formatting_s"),
                     "write_s": median("write_s")})
    context = {"date": time.strftime("%Y-%m-%d %H:%M"), "shapes": shapes(mesh), "load_avg": os.getloadavg(), "machine": platform.machine(),
               "repetitions": repetitions, "counts": counts, "output_dir": directory}
    with open(results, "w") as f:
        json.dump({"context": context, "rows": rows}, f, indent=1)


if __name__ == "__main__":
    main()
