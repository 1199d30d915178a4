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
    (33, 11),    # cylinder body top exactly 0.5
    (1000, 2),   # the largest count gaveron-mesh takes
    (0, 0),      # empty loops, blocks still opened and closed
    (0, 5),
    (5, 0),
    (-1, -1),
)


def last_cylinder_top(rows):
    tops = [top for _, _, _, top in reference_streams.cylinder_body_cells(1, rows)]
    return tops[-1]


def running_turn(steps):
    step = reference_streams.rim_step_angle(steps)
    angle = 0.0
    for _ in range(steps):
        angle = reference_streams.f32(angle + step)
    return angle


def normal_sent(x, y, z):
    out = reference_streams.Stream()
    out.normalize_normal(x, y, z)
    return out.lines[0]


# Figures the reference must reproduce before it may judge anything: each follows from the
# geometry and the rounding alone, and each is one the product's streams depend on. An
# expected value is either the exact result or a predicate the result must satisfy.
FIGURES = (
    # note: the cosine of the 3-sector step lands one ulp beyond -0.5
    ("cos of the 3-sector step", lambda: reference_streams.cosf(reference_streams.rim_step_angle(3)),
     float.fromhex("-0x1.000002p-1")),
    # note: a quarter turn's cosine is a tiny negative, not zero
    ("cos of the 4-sector step", lambda: reference_streams.cosf(reference_streams.rim_step_angle(4)),
     lambda c: -5e-8 < c < -4e-8),
    ("cube far edge, 3 cells", lambda: list(reference_streams.cube_cells(3, 1))[-1][1], 0.5),
    ("cube far edge, 8 cells", lambda: list(reference_streams.cube_cells(8, 1))[-1][1], 0.5),
    ("cube far edge, 6 cells: one ulp above", lambda: list(reference_streams.cube_cells(6, 1))[-1][1],
     float.fromhex("0x1.000002p-1")),
    ("cube far edge, 25 cells: one ulp below", lambda: list(reference_streams.cube_cells(25, 1))[-1][1],
     float.fromhex("0x1.fffffep-2")),
    ("cylinder top edge, 10 rows: one ulp below", lambda: last_cylinder_top(10), float.fromhex("0x1.fffffep-2")),
    ("cylinder top edge, 60 rows: six ulps above", lambda: last_cylinder_top(60), float.fromhex("0x1.00000cp-1")),
    ("cylinder top edge, 33 rows", lambda: last_cylinder_top(33), 0.5),
    ("cone top radius, 16 rows", lambda: list(reference_streams.cone_rows(1, 16))[-1][3], 0.0),
    ("cone top radius, 10 rows: off zero by a hair", lambda: list(reference_streams.cone_rows(1, 10))[-1][3],
     lambda r: r != 0.0 and abs(r) < 3e-7),
    # note: single-precision 2 pi is 0x1.921fb6p+2
    ("ten steps of a tenth turn: one ulp above 2 pi", lambda: running_turn(10), float.fromhex("0x1.921fb8p+2")),
    ("sixty steps of a sixtieth turn: ten ulps below", lambda: running_turn(60), float.fromhex("0x1.921fa2p+2")),
    ("unit normal of (3, 0, 4)", lambda: normal_sent(3.0, 0.0, 4.0),
     "glNormal3f 0x1.333334p-1 0x0p+0 0x1.99999ap-1"),
    ("unit normal of (0.5, 0, 0)", lambda: normal_sent(0.5, 0.0, 0.0), "glNormal3f 0x1p+0 0x0p+0 0x0p+0"),
)


def check_figures():
    """Names every figure the reference gets wrong; an empty list when all hold."""
    wrong = []
    for name, compute, expected in FIGURES:
        got = compute()
        if not (expected(got) if callable(expected) else got == expected):
            shown = reference_streams.fmt(got) if isinstance(got, float) else got
            wrong.append("%s: %s" % (name, shown))
    return wrong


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
    wrong = check_figures()
    for line in wrong:
        print("FAIL reference figure %s" % line)
    if wrong:
        return 1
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
