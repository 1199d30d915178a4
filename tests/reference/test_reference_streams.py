#!/usr/bin/env python3
"""gaveron-mesh's call streams against the independent Python derivation, line for line.

    test_reference_streams.py GAVERON_MESH

Every primitive, both passes, over a table of segment counts: the ones the controls offer at
their ends and start, unequal pairs, counts where the cone's top radius lands on exactly zero,
tiny and empty counts the controls never give. For each case that differs the first differing
line is reported with its number and both lines. Exit status 0 when every case matches.
"""
import concurrent.futures
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reference_streams  # noqa: E402

COUNTS = (
    (3, 3),      # the controls' lower end
    (10, 10),    # start-up
    (60, 60),    # the controls' upper end
    (59, 61),    # one past the upper end in Y, odd counts
    (4, 8),      # cosine of a quarter turn is a tiny negative; cone top radius exactly zero
    (8, 4),
    (7, 3),      # unequal: columns and rows swapped on the faces
    (3, 7),
    (16, 32),    # cone apex at exactly zero radius again
    (25, 6),     # cube far edge one ulp below / above 0.5
    (6, 25),
    (1, 1),      # a single cell: rims turn a whole circle in one step
    (2, 2),
    (1, 5),
    (100, 3),
    (0, 0),      # empty loops, blocks still opened and closed
    (0, 5),
    (5, 0),
    (-1, -1),
)


def reference_lines(shape, pass_name, nx, ny):
    return reference_streams.trace(shape, pass_name, nx, ny)


def first_difference(product, reference):
    """None when equal, else (line number from 1, product line, reference line)."""
    for number, (got, want) in enumerate(zip(product, reference), start=1):
        if got != want:
            return number, got, want
    if len(product) != len(reference):
        number = min(len(product), len(reference)) + 1
        got = product[number - 1] if len(product) >= number else "<end of stream>"
        want = reference[number - 1] if len(reference) >= number else "<end of stream>"
        return number, got, want
    return None


def main(argv):
    if len(argv) != 1:
        print("usage: test_reference_streams.py GAVERON_MESH", file=sys.stderr)
        return 2
    mesh = argv[0]
    cases = [(shape, pass_name, nx, ny) for shape in reference_streams.SHAPES
             for pass_name in reference_streams.PASSES for nx, ny in COUNTS]
    started = time.monotonic()
    failures = 0
    workers = os.cpu_count() or 2
    with concurrent.futures.ProcessPoolExecutor(max_workers=workers) as pool:
        expected = {case: pool.submit(reference_lines, *case) for case in cases}
        for case in cases:
            shape, pass_name, nx, ny = case
            label = "%s %s %d %d" % case
            run = subprocess.run([mesh, "trace", shape, pass_name, str(nx), str(ny)],
                                 capture_output=True, text=True)
            if run.returncode != 0 or run.stderr:
                print("FAIL %s: gaveron-mesh exited %d, stderr %r" % (label, run.returncode, run.stderr))
                failures += 1
                continue
            product = run.stdout.splitlines()
            reference = expected[case].result()
            difference = first_difference(product, reference)
            if difference is None:
                print("ok   %s: %d lines" % (label, len(product)))
                continue
            failures += 1
            number, got, want = difference
            print("FAIL %s: first difference at line %d of %d (reference %d)"
                  % (label, number, len(product), len(reference)))
            print("       gaveron-mesh: %s" % got)
            print("       reference:    %s" % want)
    print("%d of %d cases match, %.1f s" % (len(cases) - failures, len(cases), time.monotonic() - started))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
