#!/usr/bin/env python3
"""Prints the README's table of the cylinder's rim gap: for each count N, the smallest weld tolerance
that leaves `cylinder N N` no open edge, as `gaveron-mesh stats cylinder N N --weld TOL` finds it
(a weld that leaves no triangle closes nothing), and whether the solid it closes is sound (V - E + F = 2, no edge of three faces or more); the
triangles the weld collapses beside it.

Usage: python3 scripts/readme/cylinder_rim_table.py [GAVERON_MESH]
(default build/gaveron-mesh/gaveron-mesh of the repository)

The tolerances tried are the decimal ones of two significant digits, 1e-09 to 0.01 (the largest the
tool takes): a ladder of 1, 2 and 5 a decade finds the first that closes, then the two-digit steps
between it and the one below it are halved. The body's rows are 1/N apart, so a tolerance at or
above that joins neighbouring rows: the table gives the spacing beside the tolerance, and the largest
distance of a vertex off the exact surface (stats' "vertex off surface"), the top row's, which is the
rim gap where a weld can measure it and stands for it where none can."""
import json
import os
import subprocess
import sys

COUNTS = [10, 30, 60, 100, 300, 1000]
DECADES = range(-9, -2)
LADDER = [float(f"{m}e{e}") for e in DECADES for m in (1, 2, 5)] + [0.01]
TWO_DIGITS = [float(f"{m / 10}e{e}") for e in DECADES for m in range(10, 100)] + [0.01]


def stats(mesh, n, tolerance):
    """stats' figures at the tolerance; None where the weld leaves no triangle (stats refuses it)."""
    words = [mesh, "stats", "cylinder", str(n), str(n), "--weld", f"{tolerance:.2g}", "--json"]
    done = subprocess.run(words, capture_output=True, text=True)
    if done.returncode == 1 and "leaves no triangle" in done.stderr:
        return None
    done.check_returncode()
    return json.loads(done.stdout)


def closes(mesh, n, tolerance):
    figures = stats(mesh, n, tolerance)
    return figures is not None and figures["open_edges"] == 0


def smallest_closing(mesh, n):
    """The smallest two-digit tolerance that closes the cylinder; None if none up to 0.01 does.
    Between the ladder's last tolerance that leaves it open and its first that closes it, the halving
    takes it that joining more points does not open it again."""
    first = next((i for i, t in enumerate(LADDER) if closes(mesh, n, t)), None)
    if first is None or first == 0:
        return None if first is None else LADDER[0]
    steps = [t for t in TWO_DIGITS if LADDER[first - 1] <= t <= LADDER[first]]
    low, high = 0, len(steps) - 1  # steps[low] leaves it open, steps[high] closes it
    while high - low > 1:
        middle = (low + high) // 2
        if closes(mesh, n, steps[middle]):
            high = middle
        else:
            low = middle
    return steps[high]


def main():
    top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    mesh = sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, "build", "gaveron-mesh", "gaveron-mesh")
    print("| Counts | Row spacing | Vertex off surface | Smallest TOL that closes it | Largest move at that TOL | "
          "V − E + F | Overused edges | Collapsed triangles | Sound |")
    print("|---|---|---|---|---|---|---|---|---|")
    for n in COUNTS:
        tolerance = smallest_closing(mesh, n)
        if tolerance is None:
            off = stats(mesh, n, LADDER[0])["largest_vertex_distance"]
            print(f"| {n} × {n} | {1 / n:.2g} | {off:.3g} | none up to 0.01 | | | | | no |")
            continue
        f = stats(mesh, n, tolerance)
        sound = f["euler_characteristic"] == 2 and f["overused_edges"] == 0
        print(f"| {n} × {n} | {1 / n:.2g} | {f['largest_vertex_distance']:.3g} | {tolerance:.2g} | "
              f"{f['largest_move']:.3g} | "
              f"{f['euler_characteristic']} | {f['overused_edges']} | {f['collapsed_triangles']} | "
              f"{'yes' if sound else 'no'} |")


if __name__ == "__main__":
    main()
