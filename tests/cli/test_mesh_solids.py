"""gaveron-mesh's indexed (--indexed) and welded (--weld TOL) exports as other programs read them:
meshio (its OBJ, PLY and STL readers) and trimesh's rule find the closed solids the weld
makes, admesh checks the welded STL, Assimp counts the indexed and welded files, Khronos'
glTF-Validator passes the indexed, welded and empty GLBs. What they must find comes from how each
primitive is tessellated (closed_counts) and from `gaveron-mesh stats --json`, never from reading
the files here: what the files hold bit for bit (the weld by its definition, the indexed files
expanding to the unindexed ones, the empty files) is checked in the unit tests
(tests/unit/SharedExportTest.cpp), by the readers of tests/unit/support/MeshFileReaders.h.

    GLTF_VALIDATOR=.cache/npm/node_modules/gltf-validator pytest-3 -c tests/pytest.ini \\
        tests/cli/test_mesh_solids.py --gaveron-mesh build/gaveron-mesh/gaveron-mesh
"""
import collections
import json
import math
import os
import re
import shutil
import struct
import subprocess

import pytest
from gltf_validator import validate

# Shapes that the weld makes closed, with a tolerance that closes them. The cylinder's top row
# drifts from its cap's rim by accumulated rounding (by more than 1e-5 at 60 x 60), so it takes
# a tolerance above that gap and still under its rows' spacing (1/300 at 300 rows). 3 is the
# sliders' smallest count; the cone at 8 rows has zero-area apex triangles and zero normals;
# sphere 7 5 has unequal counts, and its tolerance is written without an exponent.
CLOSED = [("cube", 10, 10, "1e-5"), ("cube", 1, 1, "1e-5"), ("cube", 3, 3, "1e-5"), ("sphere", 60, 60, "1e-5"),
          ("sphere", 3, 3, "1e-5"), ("sphere", 7, 5, "0.00001"), ("cone", 60, 60, "1e-5"), ("cone", 10, 8, "1e-5"),
          ("cone", 3, 3, "1e-5"), ("torus", 60, 60, "1e-5"), ("torus", 3, 3, "1e-5"), ("torus", 24, 12, "1e-5"),
          ("cylinder", 60, 60, "1e-4"), ("cylinder", 300, 300, "2e-3")]

# Welds above the spacing of the rings next to a pole or an apex (at 40 x 40 the sphere's first
# ring's points lie 6.2e-3 apart, the cone's top five rings' 2e-3 to 9.8e-3): each ring joins in
# arcs, none moving farther than TOL, and the solid stays closed, coarser there than its
# tessellation. Joining every two points within TOL instead carried those rings whole onto one of
# their points, up to 0.078 off.
CHAINED = [("sphere", 40, 40, "0.01"), ("cone", 40, 40, "0.01")]

# Welds that leave cracks: a tolerance of 0 joins only equal positions, and the cube's faces
# place their shared borders a unit in the last place apart; the cylinder under its rim gap;
# the cube at unequal counts, whose faces meet in T-junctions that no weld closes.
CRACKED = [("cube", 10, 10, "0"), ("cylinder", 60, 60, "1e-5"), ("cylinder", 300, 300, "1e-3"),
           ("cube", 7, 3, "1e-5"), ("cube", 3, 7, "0.01")]

# Shapes and counts for the indexed exports; the cone's apex sends zero normals.
INDEXED = [("cube", 10, 10), ("cube", 7, 3), ("cylinder", 60, 60), ("cone", 10, 8), ("sphere", 60, 60),
           ("torus", 24, 12), ("sphere", 3, 3)]

WELD_LINE = re.compile(r"gaveron-mesh: welded (\d+) positions into (\d+) points within (\S+), the farthest moved "
                       r"by (\S+); dropped (\d+) triangles? whose corners the weld joined\n")


def case_id(case):
    return "-".join(str(word) for word in case)


def single(value):
    """value rounded to the nearest single-precision float."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


# ---- gaveron-mesh, and the files it writes

class Exports:
    """gaveron-mesh's files for the tests of this module, each made once: (path, stderr) by its
    words."""

    def __init__(self, program, folder):
        self.program = program
        self.folder = folder
        self.made = {}

    def run(self, *words):
        done = subprocess.run([self.program, *words], capture_output=True, text=True, timeout=300)
        assert done.returncode == 0, "gaveron-mesh %s: status %d: %s" % (" ".join(words), done.returncode,
                                                                        done.stderr)
        return done

    def file(self, kind, shape, x, y, *options):
        words = (kind, shape, str(x), str(y)) + options
        if words not in self.made:
            suffix = {"gltf": "glb"}.get(kind, kind)
            # numbered, since the words alone may read alike (-3 and 3 once the dashes go)
            name = "%d_%s.%s" % (len(self.made), "_".join(words).replace("-", ""), suffix)
            path = os.path.join(self.folder, name)
            done = self.run(*words, "-o", path)
            self.made[words] = (path, done.stderr)
        return self.made[words]

    def stats(self, shape, x, y, *options):
        return json.loads(self.run("stats", shape, str(x), str(y), "--json", *options).stdout)


@pytest.fixture(scope="module")
def exports(gaveron_mesh, tmp_path_factory):
    return Exports(gaveron_mesh, str(tmp_path_factory.mktemp("exports")))


def read_by_meshio(path):
    """Debian's meshio (python3-meshio) reading a file: the mesh, its points and its triangles.
    It refuses an OBJ whose vn lines are not one a v line; of an STL it makes one point of each
    set of equal corners, as admesh -e does."""
    try:
        import meshio
    except ImportError:
        pytest.fail("meshio not found: install python3-meshio (scripts/setup/packages-test.txt)")
    mesh = meshio.read(path)
    if not mesh.cells:
        return mesh, [], []
    assert [block.type for block in mesh.cells] == ["triangle"], mesh.cells
    return mesh, [tuple(p) for p in mesh.points.tolist()], [tuple(t) for t in mesh.cells[0].data.tolist()]


# ---- what a closed solid's figures are, from its tessellation

def closed_counts(shape, x, y):
    """(points, triangles, V - E + F) of a shape once its seams are welded, from how it is
    tessellated at counts x and y."""
    if shape == "cube":  # six x-by-x grids sharing their borders; a convex solid: V - E + F = 2
        return 6 * x * x + 2, 12 * x * x, 2
    if shape == "sphere":  # x longitudes, y - 1 rings between the poles; the pole cells lose a sliver each
        return x * (y - 1) + 2, 2 * x * (y - 1), 2
    if shape == "cone":  # y rims of x points and the apex, the base centre; the top row loses a sliver a sector
        return x * y + 2, 2 * x * y, 2
    if shape == "cylinder":  # y + 1 rims of x points and the caps' centres; two fans and y rows of quads
        return x * (y + 1) + 2, 2 * x + 2 * x * y, 2
    if shape == "torus":  # an x-by-y grid closed both ways: a torus, V - E + F = 0
        return x * y, 2 * x * y, 0
    raise AssertionError("no welded counts for %s" % shape)


def dropped_by_weld(shape, x, y):
    """The triangles the weld drops: the slivers where rims shrink to a point."""
    return {"sphere": 2 * x, "cone": x}.get(shape, 0)


# ---- the manifold check of our own

def topology(points, triangles):
    """What a modelling program's manifold check counts over indexed triangles."""
    uses = collections.Counter()
    for a, b, c in triangles:
        for edge in ((a, b), (b, c), (c, a)):
            uses[edge] += 1
    edges = collections.Counter()
    for (a, b), n in uses.items():
        edges[min(a, b), max(a, b)] += n
    # an edge of two faces meets each direction once when both faces wind the same way round
    misoriented = sum(1 for (a, b), n in edges.items() if n == 2 and uses[a, b] != 1)
    referenced = {i for triangle in triangles for i in triangle}
    # a vertex is a manifold one when the edges opposite it in its triangles make one loop
    links = collections.defaultdict(dict)
    for a, b, c in triangles:
        links[a][b] = c
        links[b][c] = a
        links[c][a] = b
    pinched = 0
    for nexts in links.values():
        start = next(iter(nexts))
        here, steps = nexts[start], 1
        while here != start and here in nexts and steps <= len(nexts):
            here, steps = nexts[here], steps + 1
        pinched += here != start or steps != len(nexts)
    # the parts, faces joined through shared edges
    part = list(range(len(triangles)))

    def root(i):
        while part[i] != i:
            part[i] = part[part[i]]
            i = part[i]
        return i

    first_face = {}
    for f, (a, b, c) in enumerate(triangles):
        for edge in ((a, b), (b, c), (c, a)):
            key = (min(edge), max(edge))
            if key in first_face:
                part[root(f)] = root(first_face[key])
            else:
                first_face[key] = f
    open_edges_of_face = [sum(edges[min(e), max(e)] == 1 for e in ((a, b), (b, c), (c, a))) for a, b, c in triangles]
    return {
        "vertices": len(points),
        "edges": len(edges),
        "faces": len(triangles),
        "euler": len(points) - len(edges) + len(triangles),
        "open_edges": sum(1 for n in edges.values() if n == 1),
        "overused_edges": sum(1 for n in edges.values() if n > 2),
        "misoriented_edges": misoriented,
        "degenerate": sum(1 for t in triangles if len(set(t)) < 3),
        "unreferenced": len(points) - len(referenced),
        "duplicate_points": len(points) - len(set(points)),
        "pinched_vertices": pinched,
        "parts": len({root(f) for f in range(len(triangles))}),
        "faces_by_open_edges": [open_edges_of_face.count(k) for k in (1, 2, 3)],
    }


def closed_figures(shape, x, y):
    """The figures `topology` finds in a shape welded closed."""
    vertices, faces, euler = closed_counts(shape, x, y)
    return {"vertices": vertices, "edges": vertices + faces - euler, "faces": faces, "euler": euler, "open_edges": 0,
            "overused_edges": 0, "misoriented_edges": 0, "degenerate": 0, "unreferenced": 0, "duplicate_points": 0,
            "pinched_vertices": 0, "parts": 1, "faces_by_open_edges": [0, 0, 0]}


def signed_volume(points, triangles):
    """The volume a closed surface encloses, positive when its triangles wind outward."""
    total = 0.0
    for a, b, c in triangles:
        (ax, ay, az), (bx, by, bz), (cx, cy, cz) = points[a], points[b], points[c]
        total += ax * (by * cz - bz * cy) - ay * (bx * cz - bz * cx) + az * (bx * cy - by * cx)
    return total / 6.0


def weld_report(stderr):
    """(positions, points, tolerance, largest move, dropped) from the weld's one stderr line; the
    move as it is shown, to three significant digits."""
    found = WELD_LINE.fullmatch(stderr)
    assert found, "not the weld's one line: %r" % stderr
    return (int(found.group(1)), int(found.group(2)), float(found.group(3)), float(found.group(4)),
            int(found.group(5)))


def shown(value):
    """A number as the weld's line shows it (C's %.3g), read back."""
    return float("%.3g" % value)


@pytest.mark.parametrize("shape, x, y, tolerance", CLOSED + CHAINED + CRACKED, ids=map(case_id, CLOSED + CHAINED + CRACKED))
def test_welded_files_are_the_closed_solid_to_meshio_and_to_trimesh(exports, shape, x, y, tolerance):
    """meshio reads the welded OBJ (it refused the vn lines, fewer than the v lines), PLY and
    STL as one solid, the same in each: the closed shapes closed 2-manifolds of one part with
    the counts of their tessellation (where no ring joins in arcs), wound outward; the cracked
    ones with open edges. trimesh's rule (a vertex a position and normal, which kept the cube's,
    the cone's and the cylinder's corners apart where their normals differed) finds the same,
    as the welded OBJ names no normal. stats at the same tolerance counts what meshio finds, and
    each export's line on stderr says what stats says."""
    stats = exports.stats(shape, x, y, "--weld", tolerance)
    reported = (stats["distinct_positions"], stats["welded_vertices"], float(tolerance), shown(stats["largest_move"]),
                stats["collapsed_triangles"])
    assert stats["weld_tolerance"] == float(tolerance)
    assert stats["largest_move"] <= float(tolerance)
    assert weld_report(exports.file("gltf", shape, x, y, "--weld", tolerance)[1]) == reported, "gltf"
    read = {}
    for kind in ("obj", "ply", "stl"):
        path, stderr = exports.file(kind, shape, x, y, "--weld", tolerance)
        assert weld_report(stderr) == reported, kind
        read[kind] = read_by_meshio(path)
    obj_path = exports.file("obj", shape, x, y, "--weld", tolerance)[0]
    with open(obj_path, "rb") as f:
        obj_text = f.read()
    # trimesh's rule: with no normal named, each v line is one vertex, as meshio has it
    assert "obj:vn" not in read["obj"][0].point_data and b"//" not in obj_text, "a welded OBJ names no normals"
    _, obj_points, obj_triangles = read["obj"]
    figures = topology(obj_points, obj_triangles)
    for kind in ("ply", "stl"):
        assert topology(*read[kind][1:]) == figures, kind
    assert (stats["welded_vertices"], stats["welded_edges"], stats["welded_faces"], stats["euler_characteristic"],
            stats["open_edges"], stats["overused_edges"]) == (
        figures["vertices"], figures["edges"], figures["faces"], figures["euler"], figures["open_edges"],
        figures["overused_edges"]), "stats --weld %s" % tolerance
    box = stats["welded_bounding_box"]
    assert [box["min"], box["max"]] == [[min(p[k] for p in obj_points) for k in range(3)],
                                        [max(p[k] for p in obj_points) for k in range(3)]]
    print("%s %d %d --weld %s: %d positions into %d points, %d dropped, largest move %.3g, %d open edges" %
          (shape, x, y, tolerance, *reported[:2], reported[4], stats["largest_move"], figures["open_edges"]))

    if (shape, x, y, tolerance) in CHAINED:
        coarser = dict(closed_figures(shape, x, y), vertices=figures["vertices"], edges=figures["edges"],
                       faces=figures["faces"])
        assert figures == coarser and figures["faces"] < closed_counts(shape, x, y)[1]
    elif (shape, x, y, tolerance) in CLOSED:
        assert figures == closed_figures(shape, x, y)
        assert stats["collapsed_triangles"] == dropped_by_weld(shape, x, y)
    else:
        assert figures["open_edges"] > 0, "a crack the weld cannot close"
        return
    # outward winding encloses a positive volume, under the unit cube's
    volume = signed_volume(obj_points, obj_triangles)
    assert 0 < volume <= 1.0 + 1e-6, volume


# The counts and tolerances that carried points far off when every two points within TOL were
# joined, rings next to the cone's apex and the sphere's poles having neighbours closer than TOL:
# the cone's apex came down to y = 0.485, 0.015 off, and the sphere's first ring collapsed onto
# one of its points.
HIGH_COUNTS = [("cone", 1000, 1000, "5e-5"), ("sphere", 1000, 1000, "1e-5")]


@pytest.mark.parametrize("shape, x, y, tolerance", HIGH_COUNTS, ids=map(case_id, HIGH_COUNTS))
def test_a_weld_at_high_counts_moves_no_point_farther_than_its_tolerance(exports, shape, x, y, tolerance):
    """stats and the weld's line give the largest move, at most TOL; the bounds after the weld
    (stats', and the welded PLY's points as meshio reads them) lie within TOL of the bounds sent, the apex in its place;
    the first ring above the sphere's bottom pole (radius 0.5 sin(pi / 1000)) keeps its round: its
    points join in arcs within TOL of their point, each at most 2 TOL of the ring, so at least
    2 pi r / (2 TOL) points of it stay."""
    limit = float(tolerance)
    stats = exports.stats(shape, x, y, "--weld", tolerance)
    assert 0 < stats["largest_move"] <= limit
    sent, welded = stats["bounding_box"], stats["welded_bounding_box"]
    for k in range(3):
        assert sent["min"][k] <= welded["min"][k] <= sent["min"][k] + limit, ("min", k)
        assert sent["max"][k] - limit <= welded["max"][k] <= sent["max"][k], ("max", k)
    path, stderr = exports.file("ply", shape, x, y, "--weld", tolerance)
    assert weld_report(stderr) == (stats["distinct_positions"], stats["welded_vertices"], limit,
                                   shown(stats["largest_move"]), stats["collapsed_triangles"])
    _, points, _ = read_by_meshio(path)
    assert len(points) == stats["welded_vertices"]
    assert [[min(p[k] for p in points) for k in range(3)], [max(p[k] for p in points) for k in range(3)]] == [
        [single(v) for v in welded["min"]], [single(v) for v in welded["max"]]]
    if shape == "sphere":
        radius = 0.5 * math.sin(math.pi / y)
        ring = [p for p in points if abs(math.hypot(p[0], p[2]) - radius) < 1e-6 and p[1] < 0]
        assert len(ring) >= 2 * math.pi * radius / (2 * limit), len(ring)
    else:
        assert stats["open_edges"] == 0 and stats["euler_characteristic"] == 2


def admesh_report(path):
    """admesh's checks that only look: exact edge matching (-e) and the facets' directions (-d),
    which counts the parts. admesh writes nothing unless told to."""
    assert shutil.which("admesh"), "admesh not found: install admesh (scripts/setup/packages-test.txt)"
    done = subprocess.run(["admesh", "--exact", "--normal-directions", path], capture_output=True, text=True,
                          timeout=300)
    assert done.returncode == 0, done.stdout + done.stderr
    report = {}
    for name, values in re.findall(r"^([A-Z][A-Za-z0-9 ]+?)\s+:\s+(-?[\d.]+(?:\s+-?[\d.]+)?)", done.stdout, re.M):
        report[name] = [float(v) for v in values.split()]
    volume = re.search(r"Volume\s+:\s+(-?[\d.]+)", done.stdout)
    report["Volume"] = float(volume.group(1))
    return report


# the STL files admesh checks: welded into one closed part, or left with cracks it reports
ADMESH_CLOSED = [("cube", 10, 10, "1e-5"), ("sphere", 60, 60, "1e-5"), ("sphere", 7, 5, "1e-5"),
                 ("cone", 60, 60, "1e-5"), ("cone", 10, 8, "1e-5"), ("torus", 60, 60, "1e-5"),
                 ("torus", 3, 3, "1e-5"), ("cylinder", 60, 60, "1e-4"), ("cylinder", 300, 300, "2e-3")]
ADMESH_CRACKED = [("cube", 10, 10, None), ("cylinder", 300, 300, None), ("cylinder", 60, 60, "1e-5"),
                  ("cube", 7, 3, "1e-5")]


@pytest.mark.parametrize("shape, x, y, tolerance", ADMESH_CLOSED + ADMESH_CRACKED,
                         ids=map(case_id, ADMESH_CLOSED + ADMESH_CRACKED))
def test_admesh_checks_the_welded_stl(exports, shape, x, y, tolerance):
    """admesh finds a welded closed shape to be one part, every edge matched, nothing to fix;
    where the export leaves cracks (no weld, a tolerance under the cylinder's gap, the unequal
    cube's T-junctions) it counts the facets with unmatched edges that our check counts over the
    STL as meshio reads it (merging equal corners only, as admesh -e does), and its volume is the
    one those triangles enclose."""
    options = ("--weld", tolerance) if tolerance else ()
    path, _ = exports.file("stl", shape, x, y, *options)
    _, points, triangles = read_by_meshio(path)
    figures = topology(points, triangles)
    report = admesh_report(path)
    unmatched = [report["Facets with %s" % k] for k in ("1 disconnected edge", "2 disconnected edges",
                                                        "3 disconnected edges")]
    assert report["Number of facets"] == [len(triangles)] * 2
    if (shape, x, y, tolerance) in ADMESH_CLOSED:
        assert len(triangles) == closed_counts(shape, x, y)[1]
        assert unmatched == [[0, 0]] * 3 and report["Total disconnected facets"] == [0, 0]
        assert report["Number of parts"] == [1]
        for fixed in ("Degenerate facets", "Edges fixed", "Facets removed", "Facets added", "Facets reversed",
                      "Backwards edges", "Normals fixed"):
            assert report[fixed] == [0], fixed
        # admesh sums the volume in single precision: some 1e-4 of it off at 180,000 facets
        assert report["Volume"] == pytest.approx(signed_volume(points, triangles), rel=5e-4)
    else:
        assert figures["overused_edges"] == 0  # else admesh pairs edges its own way
        assert [count for count, _ in unmatched] == figures["faces_by_open_edges"]
        assert report["Total disconnected facets"][0] == sum(figures["faces_by_open_edges"]) > 0


MESH_LINE = re.compile(r"^ +\d+ \([^)]*\): \[(\d+) / \d+ / (\d+) \| (\w+)\]$", re.M)


def assimp_info(path):
    """Assimp's meshes (vertices, faces, primitive type) and bounds; -r: no post-processing
    merges, drops or converts anything, so the counts are those of the file."""
    assert shutil.which("assimp"), "assimp not found: install assimp-utils (scripts/setup/packages-test.txt)"
    done = subprocess.run(["assimp", "info", path, "-r"], capture_output=True, text=True, timeout=300)
    assert done.returncode == 0, "assimp cannot read %s: %s" % (path, done.stdout + done.stderr)
    meshes = [(int(v), int(f), kind) for v, f, kind in MESH_LINE.findall(done.stdout)]
    bounds = [[float(v) for v in re.search(which + r" point\s+\(([^)]*)\)", done.stdout).group(1).split()]
              for which in ("Minimum", "Maximum")]
    return meshes, bounds


@pytest.mark.parametrize("shape, x, y", INDEXED, ids=map(case_id, INDEXED))
def test_assimp_reads_the_indexed_and_welded_files(exports, shape, x, y):
    """Assimp loads the indexed OBJ, PLY and GLB with the unindexed file's triangles and bounds,
    and the welded ones with the triangles kept; from PLY and GLB it takes the vertices the file
    indexes (as many as meshio finds in the PLY and glTF-Validator in the GLB), from OBJ one
    vertex a corner (OBJ indexes positions and normals apart, so Assimp gives each corner its
    own)."""
    triangles = exports.stats(shape, x, y)["triangles"]
    plain_meshes, plain_bounds = assimp_info(exports.file("gltf", shape, x, y)[0])
    assert plain_meshes == [(3 * triangles, triangles, "triangle")]
    for options in (("--indexed",), ("--weld", "1e-5")):
        _, ply_points, ply_triangles = read_by_meshio(exports.file("ply", shape, x, y, *options)[0])
        glb_vertices = validate(exports.file("gltf", shape, x, y, *options)[0])["info"]["totalVertexCount"]
        kept = len(ply_triangles)
        assert len(ply_points) < 3 * kept and glb_vertices < 3 * kept, "the files share vertices"
        if "--weld" in options:  # PLY and GLB write the welded points alike
            assert len(ply_points) == glb_vertices == exports.stats(shape, x, y, *options)["welded_vertices"]
        for kind, vertices in (("obj", 3 * kept), ("ply", len(ply_points)), ("gltf", glb_vertices)):
            meshes, bounds = assimp_info(exports.file(kind, shape, x, y, *options)[0])
            assert meshes == [(vertices, kept, "triangle")], (kind, options)
            if "--indexed" in options:
                assert bounds == plain_bounds, kind
            else:  # the weld keeps points the stream sent, within the tolerance of the extremes
                assert all(abs(a - b) <= 1e-5 + 1e-6 for a, b in zip(bounds[0] + bounds[1], plain_bounds[0] +
                                                                      plain_bounds[1])), (kind, bounds, plain_bounds)
        assert kept == (triangles if "--indexed" in options else triangles - dropped_by_weld(shape, x, y)), options


VALIDATED = [("cube", 10, 10, ("--indexed",)), ("cube", 10, 10, ("--weld", "1e-5")), ("cone", 10, 8, ("--indexed",)),
             ("cone", 10, 8, ("--weld", "1e-5")), ("sphere", 60, 60, ("--weld", "1e-5")),
             ("torus", 24, 12, ("--indexed",)), ("cylinder", 300, 300, ("--weld", "2e-3")),
             ("cube", 0, 5, ()), ("cube", 0, 5, ("--indexed",)), ("cube", 0, 5, ("--weld", "1e-5")),
             ("sphere", 0, 0, ("--weld", "0"))]


@pytest.mark.parametrize("shape, x, y, options", VALIDATED,
                         ids=["%s-%d-%d%s" % (s, x, y, "".join(o)) for s, x, y, o in VALIDATED])
def test_glb_files_pass_the_validator(exports, shape, x, y, options):
    """Khronos' glTF-Validator finds no error and no warning in the indexed, welded and empty
    GLBs, with and without the normal lines; it counts the triangles stats counts (those the
    weld keeps, with a weld)."""
    stats = exports.stats(shape, x, y, *options[options.index("--weld"):] if "--weld" in options else ())
    triangles = stats["welded_faces"] if "--weld" in options else stats["triangles"]
    for normals in ((), ("--normals",)):
        path, _ = exports.file("gltf", shape, x, y, *options, *normals)
        report = validate(path)
        issues = report["issues"]
        found = [(m["code"], m["message"]) for m in issues["messages"]]
        assert issues["numErrors"] == 0 and issues["numWarnings"] == 0, found
        print("%s: %s" % (os.path.basename(path), found or "no infos or hints"))
        assert report["info"].get("totalTriangleCount", 0) == triangles


