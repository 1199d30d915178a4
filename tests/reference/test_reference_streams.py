"""gaveron-mesh's call streams against the independent Python derivation, line for line.

Every primitive gaveron-mesh lists, both passes, over a table of segment counts: the ones the
controls offer at their ends and start, unequal pairs, counts where the cone's top radius lands
on exactly zero, tiny and empty counts the controls never give. A case that differs names the
first differing line with its number and both lines.
"""
import concurrent.futures
import os
import subprocess

import pytest
import reference_streams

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


def figure_holds(compute, expected):
    got = compute()
    return (expected(got) if callable(expected) else got == expected), got


@pytest.mark.parametrize("name, compute, expected", FIGURES, ids=[figure[0] for figure in FIGURES])
def test_the_reference_reproduces_the_rounding_figure(name, compute, expected):
    holds, got = figure_holds(compute, expected)
    assert holds, "%s: %s" % (name, reference_streams.fmt(got) if isinstance(got, float) else got)


@pytest.fixture(scope="module")
def reference(primitives):
    """{(shape, pass, x, y): future of the reference's lines} for every case, worked out side by side.

    The reference may judge only once it reproduces every figure it depends on.
    """
    wrong = [name for name, compute, expected in FIGURES if not figure_holds(compute, expected)[0]]
    assert not wrong, "the reference gets its own figures wrong: %s" % ", ".join(wrong)
    known = [primitive.name for primitive in primitives if primitive.name in reference_streams.SHAPES]
    with concurrent.futures.ProcessPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        yield {(shape, pass_name, nx, ny): pool.submit(reference_lines, shape, pass_name, nx, ny)
               for shape in known for pass_name in reference_streams.PASSES for nx, ny in COUNTS}


@pytest.mark.parametrize("pass_name", reference_streams.PASSES)
@pytest.mark.parametrize("nx, ny", COUNTS, ids=["%dx%d" % counts for counts in COUNTS])
def test_gaveron_mesh_trace_equals_the_reference(gaveron_mesh, reference, primitive, pass_name, nx, ny):
    assert primitive.name in reference_streams.SHAPES, "the reference has no derivation of %s" % primitive.name
    run = subprocess.run([gaveron_mesh, "trace", primitive.name, pass_name, str(nx), str(ny)],
                         capture_output=True, text=True, timeout=120)
    assert (run.returncode, run.stderr) == (0, "")
    product = run.stdout.splitlines()
    expected = reference[primitive.name, pass_name, nx, ny].result()
    difference = first_difference(product, expected)
    assert difference is None, (
        "first difference at line %d of %d (reference %d)\n  gaveron-mesh: %s\n  reference:    %s"
        % (difference[0], len(product), len(expected), difference[1], difference[2]))
