"""gaveron-mesh's indexed (--indexed) and welded (--weld TOL) exports as other programs see them:
admesh's check of the welded STL, a manifold check of our own over every welded format, Assimp's
counts of the indexed files, Khronos' glTF-Validator over the indexed, welded and empty GLBs.

What a welded file must hold is worked out here from its definition, from the unindexed export
of the same shape: the positions sent are taken in the order first sent, each one not joined yet
is a point and joins every position not joined yet within TOL of it (so none moves farther than
TOL, and no chain of near neighbours is joined), and a triangle that gets two corners of one
point is dropped. The closed shapes' vertex and face counts come from how each
primitive is tessellated (closed_counts).

    GLTF_VALIDATOR=.cache/npm/node_modules/gltf-validator pytest-3 -c tests/pytest.ini \\
        tests/cli/test_mesh_solids.py --gaveron-mesh build/gaveron-mesh/gaveron-mesh
"""
import collections
import itertools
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

# Shapes and counts for the indexed exports; the cone's apex sends zero normals, and a count of
# 0 draws nothing.
INDEXED = [("cube", 10, 10), ("cube", 7, 3), ("cylinder", 60, 60), ("cone", 10, 8), ("sphere", 60, 60),
           ("torus", 24, 12), ("sphere", 3, 3), ("cube", 0, 5)]

WELD_LINE = re.compile(r"gaveron-mesh: welded (\d+) positions into (\d+) points within (\S+), the farthest moved "
                       r"by (\S+); dropped (\d+) triangles? whose corners the weld joined\n")


def case_id(case):
    return "-".join(str(word) for word in case)


def bits(values):
    """The exact bits of a tuple of numbers, so that -0.0 and 0.0 differ."""
    return struct.pack("<%dd" % len(values), *values)


def single(value):
    """value rounded to the nearest single-precision float."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


def single3(point):
    return tuple(single(v) for v in point)


# ---- gaveron-mesh, and the files it writes, read by our own small readers

class Exports:
    """gaveron-mesh's files for the tests of this module, each made once: (path, stderr) by its
    words; and what is read from them, by memo."""

    def __init__(self, program, folder):
        self.program = program
        self.folder = folder
        self.made = {}
        self.read = {}

    def memo(self, key, make):
        """What make() returns, made once for key."""
        if key not in self.read:
            self.read[key] = make()
        return self.read[key]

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


Obj = collections.namedtuple("Obj", "positions normals faces lines")


def read_obj(path):
    """An OBJ's v and vn lines (as numbers), its faces as three (position, normal) index pairs
    (the normal None where a face names positions only) and its l elements as two position
    indices, all counted from 0."""
    positions, normals, faces, lines = [], [], [], []
    with open(path) as f:
        for line in f:
            word, _, rest = line.partition(" ")
            if word == "v":
                positions.append(tuple(float(v) for v in rest.split()))
            elif word == "vn":
                normals.append(tuple(float(v) for v in rest.split()))
            elif word == "f":
                corners = [corner.split("//") for corner in rest.split()]
                assert len({len(corner) for corner in corners}) == 1 and len(corners) == 3, line
                faces.append(tuple((int(c[0]) - 1, int(c[1]) - 1 if len(c) == 2 else None) for c in corners))
            elif word == "l":
                lines.append(tuple(int(p) - 1 for p in rest.split()))
    return Obj(positions, normals, faces, lines)


Ply = collections.namedtuple("Ply", "header properties vertices records faces")


def read_ply(path):
    """A binary little-endian PLY of float vertex properties and triangle faces: the names of
    the properties, each vertex's numbers and its raw bytes, and each face's three indices."""
    with open(path, "rb") as f:
        data = f.read()
    end = data.index(b"end_header\n") + len(b"end_header\n")
    header = data[:end].decode("ascii")
    assert header.startswith("ply\nformat binary_little_endian 1.0\n"), header
    vertex_count = int(re.search(r"^element vertex (\d+)$", header, re.M).group(1))
    face_count = int(re.search(r"^element face (\d+)$", header, re.M).group(1))
    properties = re.findall(r"^property float (\w+)$", header, re.M)
    assert "property list uchar uint vertex_indices\n" in header, header
    size = 4 * len(properties)
    records = [data[end + i * size:end + (i + 1) * size] for i in range(vertex_count)]
    vertices = list(struct.iter_unpack("<%df" % len(properties), data[end:end + size * vertex_count]))
    face_data = data[end + size * vertex_count:]
    assert len(face_data) == 13 * face_count, "%s: %d bytes after the vertices" % (path, len(face_data))
    faces = []
    for count, a, b, c in struct.iter_unpack("<B3I", face_data):
        assert count == 3, path
        faces.append((a, b, c))
    return Ply(header, properties, vertices, records, faces)


def read_glb(path):
    """A GLB's JSON and its BIN chunk (None without one), after checking the container."""
    with open(path, "rb") as f:
        data = f.read()
    magic, version, length = struct.unpack_from("<4sII", data)
    assert (magic, version, length) == (b"glTF", 2, len(data)), path
    json_length, json_type = struct.unpack_from("<I4s", data, 12)
    assert json_type == b"JSON" and json_length % 4 == 0, path
    gltf = json.loads(data[20:20 + json_length])
    rest = data[20 + json_length:]
    if not rest:
        return gltf, None
    bin_length, bin_type = struct.unpack_from("<I4s", rest)
    assert bin_type == b"BIN\0" and len(rest) == 8 + bin_length, path
    return gltf, rest[8:]


def accessor(gltf, blob, number):
    """The elements of accessor `number`: tuples of floats for VEC3, integers for SCALAR."""
    acc = gltf["accessors"][number]
    view = gltf["bufferViews"][acc["bufferView"]]
    code, size = {5126: ("f", 4), 5125: ("I", 4)}[acc["componentType"]]
    width = {"VEC3": 3, "SCALAR": 1}[acc["type"]]
    stride = view.get("byteStride", size * width)
    start = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
    element = "<%d%s" % (width, code)
    values = [struct.unpack_from(element, blob, start + i * stride) for i in range(acc["count"])]
    return values if width > 1 else [v[0] for v in values]


def read_stl(path):
    """A binary STL's facets: (normal, (a, b, c)), each a tuple of floats."""
    with open(path, "rb") as f:
        data = f.read()
    (count,) = struct.unpack_from("<I", data, 80)
    assert len(data) == 84 + 50 * count, path
    facets = []
    for values in struct.iter_unpack("<12fH", data[84:]):
        facets.append((values[0:3], (values[3:6], values[6:9], values[9:12])))
    return facets


def indexed_by_value(corners):
    """Points and index triangles from triangles given by their corners' coordinates: equal
    coordinates become one point, as a reader that merges only exact matches (admesh -e) does."""
    number = {}
    triangles = [tuple(number.setdefault(corner, len(number)) for corner in triangle) for triangle in corners]
    return list(number), triangles


# ---- what the exports must hold, worked out from the unindexed stream

class Stream:
    """The triangles as the unindexed OBJ writes them: each corner's exact position and normal."""

    def __init__(self, obj):
        assert all(p == n for face in obj.faces for p, n in face), "the unindexed OBJ gives each corner its own v, vn"
        self.corners = [tuple((obj.positions[p], obj.normals[n]) for p, n in face) for face in obj.faces]
        self.sent = [position for face in self.corners for position, _ in face]


def stream_of(exports, shape, x, y):
    return exports.memo(("stream", shape, x, y), lambda: Stream(read_obj(exports.file("obj", shape, x, y)[0])))


def distance(p, q):
    """As the program measures it: the square root of the squares summed in order."""
    dx, dy, dz = p[0] - q[0], p[1] - q[1], p[2] - q[2]
    return math.sqrt(dx * dx + dy * dy + dz * dz)


class Weld:
    """The sent positions welded at a tolerance, by its definition: in the order first sent, each
    position not joined yet is a point and joins every position not joined yet within `tolerance`
    of it. Also the largest distance from a position to its point (the largest move)."""

    def __init__(self, sent, tolerance):
        order = {}
        for position in sent:
            order.setdefault(position, len(order))
        self.positions = list(order)  # distinct by value, in the order first sent
        self.point_of = {}
        self.largest_move = 0.0
        # cubes of the tolerance's size: a position within it of another lies in the same cube or
        # one of the 26 around it
        size = tolerance if tolerance > 0 else 1.0
        cubes = collections.defaultdict(list)
        for p in self.positions:
            cubes[tuple(math.floor(v / size) for v in p)].append(p)
        around = list(itertools.product((-1, 0, 1), repeat=3))
        for p in self.positions:
            if p in self.point_of:
                continue
            self.point_of[p] = p
            cube = tuple(math.floor(v / size) for v in p)
            for d in around if tolerance > 0 else ():
                for q in cubes.get((cube[0] + d[0], cube[1] + d[1], cube[2] + d[2]), ()):
                    if q not in self.point_of and distance(p, q) <= tolerance:
                        self.point_of[q] = p
                        self.largest_move = max(self.largest_move, distance(p, q))
        self.points = sorted(set(self.point_of.values()), key=order.get)


def welded_triangles(stream, weld):
    """The triangles a weld keeps, in the order sent: each corner's welded point and normal."""
    kept = []
    for triangle in stream.corners:
        corners = tuple((weld.point_of[p], n) for p, n in triangle)
        if len({point for point, _ in corners}) == 3:
            kept.append(corners)
    return kept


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


# ---- each welded format read back as points and triangles

def welded_obj(path):
    """A welded OBJ: its v lines and faces over them, which name no normal (and no vn line is
    there), and each face's corners' points."""
    obj = read_obj(path)
    assert obj.normals == [] and all(n is None for face in obj.faces for _, n in face), "a welded OBJ has no normals"
    triangles = [tuple(p for p, _ in face) for face in obj.faces]
    corners = [tuple(obj.positions[p] for p in face) for face in triangles]
    return obj, triangles, corners


def welded_ply(path):
    ply = read_ply(path)
    assert ply.properties == ["x", "y", "z"], "a welded PLY holds positions only: %s" % ply.properties
    return ply.vertices, ply.faces


def welded_glb(path):
    gltf, blob = read_glb(path)
    (primitive,) = [p for p in gltf["meshes"][0]["primitives"] if p.get("mode", 4) == 4]
    assert set(primitive["attributes"]) == {"POSITION"}, "a welded GLB holds no normals: %s" % primitive
    assert gltf["accessors"][primitive["indices"]]["componentType"] == 5125, "UNSIGNED_INT indices"
    points = accessor(gltf, blob, primitive["attributes"]["POSITION"])
    indices = accessor(gltf, blob, primitive["indices"])
    assert len(indices) % 3 == 0
    return points, [tuple(indices[i:i + 3]) for i in range(0, len(indices), 3)]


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
def test_welded_files_hold_the_stream_welded(exports, shape, x, y, tolerance):
    """Every welded format holds exactly the weld of the sent positions (each point the first sent
    of those joined to it, none farther than TOL from where it was sent, triangles that collapse
    dropped, the rest in the order sent); the closed shapes are closed 2-manifolds, with the
    counts of their tessellation where no ring joins in arcs, and stats at the same tolerance
    counts what our check counts, its largest move and the bounds after the weld included."""
    stream = stream_of(exports, shape, x, y)
    weld = exports.memo(("weld", shape, x, y, tolerance), lambda: Weld(stream.sent, float(tolerance)))
    kept = welded_triangles(stream, weld)
    dropped = len(stream.corners) - len(kept)
    sent = set(stream.sent)
    reported = (len(weld.positions), len(weld.points), float(tolerance), shown(weld.largest_move), dropped)

    obj_path, obj_stderr = exports.file("obj", shape, x, y, "--weld", tolerance)
    obj, triangles, corners = welded_obj(obj_path)
    assert weld_report(obj_stderr) == reported, "obj"
    assert corners == [tuple(point for point, _ in triangle) for triangle in kept], "OBJ: the welded triangles"
    assert set(obj.positions) <= sent, "a point the stream did not send"
    moved = [distance(p, point) for triangle, welded in zip((t for t in stream.corners if len(
        {weld.point_of[p] for p, _ in t}) == 3), corners) for (p, _), point in zip(triangle, welded)]
    assert max(moved, default=0.0) <= float(tolerance), "a corner moved farther than TOL"
    figures = topology(obj.positions, triangles)

    expected = [tuple(single3(point) for point, _ in triangle) for triangle in kept]
    singles = {single3(p) for p in stream.sent}
    ply_path, ply_stderr = exports.file("ply", shape, x, y, "--weld", tolerance)
    glb_path, glb_stderr = exports.file("gltf", shape, x, y, "--weld", tolerance)
    stl_path, stl_stderr = exports.file("stl", shape, x, y, "--weld", tolerance)
    for kind, (points, faces), stderr in (("ply", welded_ply(ply_path), ply_stderr),
                                          ("glb", welded_glb(glb_path), glb_stderr)):
        assert weld_report(stderr) == reported, kind
        assert [tuple(points[i] for i in face) for face in faces] == expected, kind
        assert set(points) <= singles, "%s: a point the stream did not send" % kind
        assert topology(points, faces) == figures, kind

    assert weld_report(stl_stderr) == reported, "stl"
    facets = read_stl(stl_path)
    assert [triangle for _, triangle in facets] == expected, "STL: the welded corners, in single precision"
    for normal, (a, b, c) in facets:  # the facet normal an STL reader trusts: unit, and along the winding
        cross = [(b[1] - a[1]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[1] - a[1]),
                 (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]),
                 (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])]
        assert abs(math.hypot(*normal) - 1) < 1e-6 and sum(n * m for n, m in zip(normal, cross)) > 0, (normal, a, b, c)
    # the STL is read as admesh -e reads it, merging equal corners only
    stl_points, stl_triangles = indexed_by_value([triangle for _, triangle in facets])
    assert topology(stl_points, stl_triangles) == figures, "stl"

    stats = exports.stats(shape, x, y, "--weld", tolerance)
    assert stats["weld_tolerance"] == float(tolerance)
    assert (stats["welded_vertices"], stats["welded_edges"], stats["welded_faces"], stats["euler_characteristic"],
            stats["collapsed_triangles"], stats["open_edges"], stats["overused_edges"]) == (
        figures["vertices"], figures["edges"], figures["faces"], figures["euler"], dropped, figures["open_edges"],
        figures["overused_edges"]), "stats --weld %s" % tolerance
    assert stats["largest_move"] == weld.largest_move <= float(tolerance)
    box = stats["welded_bounding_box"]
    assert [box["min"], box["max"]] == [[min(p[k] for p in obj.positions) for k in range(3)],
                                        [max(p[k] for p in obj.positions) for k in range(3)]]
    print("%s %d %d --weld %s: %d positions into %d points, %d dropped, largest move %.3g, %d open edges" %
          (shape, x, y, tolerance, len(weld.positions), len(weld.points), dropped, weld.largest_move,
           figures["open_edges"]))

    if (shape, x, y, tolerance) in CHAINED:
        coarser = dict(closed_figures(shape, x, y), vertices=figures["vertices"], edges=figures["edges"],
                       faces=figures["faces"])
        assert figures == coarser and figures["faces"] < closed_counts(shape, x, y)[1]
    elif (shape, x, y, tolerance) in CLOSED:
        assert figures == closed_figures(shape, x, y)
        assert dropped == dropped_by_weld(shape, x, y)
    else:
        assert figures["open_edges"] > 0, "a crack the weld cannot close"
        return
    # outward winding encloses a positive volume, under the unit cube's
    volume = signed_volume(obj.positions, triangles)
    assert 0 < volume <= 1.0 + 1e-6, volume


def read_as_trimesh(path):
    """An OBJ read by trimesh's rule: each corner a vertex of its position and, where the face
    names one, its normal; corners that agree on both are one vertex, and corners at one position
    whose normals differ stay apart. Points (a vertex's position) and triangles over them."""
    obj = read_obj(path)
    number = {}
    points = []
    triangles = []
    for face in obj.faces:
        corners = []
        for p, n in face:
            key = (bits(obj.positions[p]), None if n is None else bits(obj.normals[n]))
            if key not in number:
                number[key] = len(points)
                points.append(obj.positions[p])
            corners.append(number[key])
        triangles.append(tuple(corners))
    return points, triangles


def read_by_meshio(path):
    """Debian's meshio (python3-meshio) reading a file: its points and triangles. It refuses an
    OBJ whose vn lines are not one a v line."""
    try:
        import meshio
    except ImportError:
        pytest.fail("meshio not found: install python3-meshio (scripts/setup/packages-test.txt)")
    mesh = meshio.read(path)
    assert [block.type for block in mesh.cells] == ["triangle"], mesh.cells
    return [tuple(p) for p in mesh.points.tolist()], [tuple(t) for t in mesh.cells[0].data.tolist()]


@pytest.mark.parametrize("shape, x, y, tolerance", CLOSED + CHAINED, ids=map(case_id, CLOSED + CHAINED))
def test_the_welded_obj_is_the_closed_solid_to_meshio_and_to_trimesh(exports, shape, x, y, tolerance):
    """meshio loads the welded OBJ (it refused the vn lines, fewer than the v lines), and both it
    and trimesh's rule (which kept the cube's, the cone's and the cylinder's corners apart where
    their normals differed) find the closed solid the file indexes: the same points and faces,
    every edge between two faces."""
    path, _ = exports.file("obj", shape, x, y, "--weld", tolerance)
    obj = read_obj(path)
    figures = topology(obj.positions, [tuple(p for p, _ in face) for face in obj.faces])
    assert (figures["open_edges"], figures["overused_edges"], figures["parts"]) == (0, 0, 1)
    for reader in (read_by_meshio, read_as_trimesh):
        points, triangles = reader(path)
        assert topology(points, triangles) == figures, reader.__name__


# the cylinder's counts with a tolerance under its rim gap and one above it; the gap grows with
# the steps the rim takes (some 1.6e-5 at 60 x 60), so at 3 sectors stats' own 1e-5 closes it
RIM_GAPS = [(60, 60, "1e-5", "1e-4"), (300, 300, "1e-3", "2e-3"), (3, 60, "1e-6", "1e-5")]


@pytest.mark.parametrize("x, y, under, above", RIM_GAPS, ids=["%d-%d" % case[:2] for case in RIM_GAPS])
def test_cylinder_closes_once_the_tolerance_passes_its_rim_gap(exports, x, y, under, above):
    """The cylinder's rim gap, measured here as the farthest a point of the cap's rim lies from
    the top row's points it should meet: at a tolerance above it the weld closes the cylinder,
    and stats' largest move is at least as wide (each cap rim point, sent first, takes in the top
    row's point across the gap; the rims' last steps, which land off their first points, may move
    farther); a tolerance under it leaves the top rim open."""
    stream = stream_of(exports, "cylinder", x, y)
    # the top cap is sent first, its rim at exactly y = 0.5; the body's top row lands a few ulps off
    cap_rim = {p for triangle in stream.corners[:x] for p, _ in triangle if p[1] == 0.5 and (p[0], p[2]) != (0, 0)}
    body = [p for triangle in stream.corners[x:x + 2 * x * y] for p, _ in triangle]
    top = max(p[1] for p in body)
    top_row = {p for p in body if p[1] == top}
    # a rim's last step may land off its first point by rounding
    assert x <= len(cap_rim) <= x + 1 and x <= len(top_row) <= x + 1
    gap = max(min(math.dist(rim, p) for p in top_row) for rim in cap_rim)
    assert float(under) < gap < float(above)

    closed = exports.stats("cylinder", x, y, "--weld", above)
    print("cylinder %d %d: rim gap %.4g, stats' largest move at %s: %.4g" % (x, y, gap, above,
                                                                          closed["largest_move"]))
    assert gap <= closed["largest_move"] <= float(above)
    assert (closed["open_edges"], closed["welded_vertices"]) == (0, closed_counts("cylinder", x, y)[0])
    cracked = exports.stats("cylinder", x, y, "--weld", under)
    assert cracked["open_edges"] > 0


# The counts and tolerances that carried points far off when every two points within TOL were
# joined, rings next to the cone's apex and the sphere's poles having neighbours closer than TOL:
# the cone's apex came down to y = 0.485, 0.015 off, and the sphere's first ring collapsed onto
# one of its points.
HIGH_COUNTS = [("cone", 1000, 1000, "5e-5"), ("sphere", 1000, 1000, "1e-5")]


@pytest.mark.parametrize("shape, x, y, tolerance", HIGH_COUNTS, ids=map(case_id, HIGH_COUNTS))
def test_a_weld_at_high_counts_moves_no_point_farther_than_its_tolerance(exports, shape, x, y, tolerance):
    """stats and the weld's line give the largest move, at most TOL; the bounds after the weld
    (stats', and the welded PLY's points) lie within TOL of the bounds sent, the apex in its place;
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
    points = read_ply(path).vertices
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
    cube's T-junctions) it counts the facets with unmatched edges that our check counts."""
    options = ("--weld", tolerance) if tolerance else ()
    path, _ = exports.file("stl", shape, x, y, *options)
    facets = [triangle for _, triangle in read_stl(path)]
    points, triangles = indexed_by_value(facets)
    figures = topology(points, triangles)
    report = admesh_report(path)
    unmatched = [report["Facets with %s" % k] for k in ("1 disconnected edge", "2 disconnected edges",
                                                        "3 disconnected edges")]
    assert report["Number of facets"] == [len(facets)] * 2
    if (shape, x, y, tolerance) in ADMESH_CLOSED:
        assert len(facets) == closed_counts(shape, x, y)[1]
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


def obj_line_ends(obj):
    """The ends of an OBJ's normal lines (its l elements), as bits."""
    return [bits(obj.positions[i]) for line in obj.lines for i in line]


def glb_line_ends(gltf, blob):
    """The ends of a GLB's normal lines (its primitives of mode LINES, unindexed), as bits."""
    lines = [p for p in gltf["meshes"][0]["primitives"] if p.get("mode", 4) == 1]
    assert all("indices" not in p for p in lines), "the normal lines are not indexed"
    return [bits(end) for p in lines for end in accessor(gltf, blob, p["attributes"]["POSITION"])]


@pytest.mark.parametrize("shape, x, y", INDEXED, ids=map(case_id, INDEXED))
def test_indexed_files_expand_to_the_unindexed_ones(exports, shape, x, y):
    """--indexed writes each distinct position and normal (OBJ), or each distinct pair of them
    (PLY, GLB), once, and a reader that expands the indices gets exactly the unindexed file's
    triangles, bit for bit; the normal lines (--normals) are as in the unindexed file."""
    plain = read_obj(exports.file("obj", shape, x, y, "--normals")[0])
    indexed = read_obj(exports.file("obj", shape, x, y, "--indexed", "--normals")[0])
    first = lambda obj: len(obj.positions) - 2 * len(obj.lines)  # the normal lines' ends come last
    plain_count, indexed_count = first(plain), first(indexed)
    expand = lambda obj: [bits(obj.positions[p] + obj.normals[n]) for face in obj.faces for p, n in face]
    assert expand(indexed) == expand(plain), "OBJ corners"
    for values, sent in ((indexed.positions[:indexed_count], plain.positions[:plain_count]),
                         (indexed.normals, plain.normals)):
        assert sorted(map(bits, values)) == sorted(set(map(bits, sent))), "OBJ: each distinct one once"
    assert obj_line_ends(indexed) == obj_line_ends(plain), "OBJ normal lines"
    assert all(i >= indexed_count for line in indexed.lines for i in line)

    plain_ply = read_ply(exports.file("ply", shape, x, y)[0])
    indexed_ply = read_ply(exports.file("ply", shape, x, y, "--indexed")[0])
    assert indexed_ply.properties == plain_ply.properties == ["x", "y", "z", "nx", "ny", "nz"]
    assert [indexed_ply.records[i] for face in indexed_ply.faces for i in face] == plain_ply.records, "PLY"
    assert sorted(indexed_ply.records) == sorted(set(plain_ply.records)), "PLY: each distinct vertex once"

    for normals in ((), ("--normals",)):
        gltf, blob = read_glb(exports.file("gltf", shape, x, y, *normals)[0])
        indexed_gltf, indexed_blob = read_glb(exports.file("gltf", shape, x, y, "--indexed", *normals)[0])
        if blob is None:  # nothing drawn
            assert indexed_blob is None and "meshes" not in indexed_gltf
            continue
        plain_parts = gltf["meshes"][0]["primitives"]
        indexed_parts = indexed_gltf["meshes"][0]["primitives"]
        assert [p.get("mode", 4) for p in indexed_parts] == [p.get("mode", 4) for p in plain_parts]
        surface = indexed_parts[0]
        assert set(surface["attributes"]) == {"POSITION", "NORMAL"}
        assert indexed_gltf["accessors"][surface["indices"]]["componentType"] == 5125, "UNSIGNED_INT indices"
        vertices = list(zip(*(accessor(indexed_gltf, indexed_blob, surface["attributes"][a])
                              for a in ("POSITION", "NORMAL"))))
        sent = list(zip(*(accessor(gltf, blob, plain_parts[0]["attributes"][a]) for a in ("POSITION", "NORMAL"))))
        expanded = [vertices[i] for i in accessor(indexed_gltf, indexed_blob, surface["indices"])]
        as_bits = lambda vertex: bits(vertex[0] + vertex[1])
        assert list(map(as_bits, expanded)) == list(map(as_bits, sent)), "GLB corners"
        assert sorted(map(as_bits, vertices)) == sorted(set(map(as_bits, sent))), "GLB: each distinct vertex once"
        assert glb_line_ends(indexed_gltf, indexed_blob) == glb_line_ends(gltf, blob), "GLB normal lines"


WELDED_WITH_LINES = [("cone", 10, 8, "1e-5"), ("cylinder", 60, 60, "1e-4"), ("cube", 7, 3, "1e-5")]


@pytest.mark.parametrize("shape, x, y, tolerance", WELDED_WITH_LINES, ids=map(case_id, WELDED_WITH_LINES))
def test_welded_files_add_the_normal_lines_as_sent(exports, shape, x, y, tolerance):
    """--normals with --weld (OBJ, GLB): the welded surface as without it, then the normal
    lines as the unindexed file has them, not welded."""
    weld = ("--weld", tolerance)
    plain = read_obj(exports.file("obj", shape, x, y, "--normals")[0])
    alone = read_obj(exports.file("obj", shape, x, y, *weld)[0])
    both = read_obj(exports.file("obj", shape, x, y, *weld, "--normals")[0])
    surface = len(alone.positions)
    assert [bits(p) for p in both.positions[:surface]] == [bits(p) for p in alone.positions]
    assert (both.normals, both.faces) == (alone.normals, alone.faces)
    assert obj_line_ends(both) == obj_line_ends(plain) and len(both.positions) == surface + 2 * len(both.lines)
    assert all(i >= surface for line in both.lines for i in line)

    gltf, blob = read_glb(exports.file("gltf", shape, x, y, *weld, "--normals")[0])
    alone_gltf, alone_blob = read_glb(exports.file("gltf", shape, x, y, *weld)[0])
    surface_of = lambda gltf, blob: [accessor(gltf, blob, p["indices"]) + accessor(gltf, blob, p["attributes"][
        "POSITION"]) for p in gltf["meshes"][0]["primitives"] if p.get("mode", 4) == 4]
    assert surface_of(gltf, blob) == surface_of(alone_gltf, alone_blob)
    assert glb_line_ends(gltf, blob) == glb_line_ends(*read_glb(exports.file("gltf", shape, x, y, "--normals")[0]))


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


@pytest.mark.parametrize("shape, x, y", INDEXED[:-1], ids=map(case_id, INDEXED[:-1]))
def test_assimp_reads_the_indexed_and_welded_files(exports, shape, x, y):
    """Assimp loads the indexed OBJ, PLY and GLB with the unindexed file's triangles and bounds,
    and the welded ones with the triangles kept; from PLY and GLB it takes the vertices the file
    indexes, from OBJ one vertex a corner (OBJ indexes positions and normals apart, so Assimp
    gives each corner its own)."""
    triangles = exports.stats(shape, x, y)["triangles"]
    plain_meshes, plain_bounds = assimp_info(exports.file("gltf", shape, x, y)[0])
    assert plain_meshes == [(3 * triangles, triangles, "triangle")]
    for options in (("--indexed",), ("--weld", "1e-5")):
        ply = read_ply(exports.file("ply", shape, x, y, *options)[0])
        gltf, _ = read_glb(exports.file("gltf", shape, x, y, *options)[0])
        glb_vertices = gltf["accessors"][gltf["meshes"][0]["primitives"][0]["attributes"]["POSITION"]]["count"]
        kept = len(ply.faces)
        assert len(ply.records) < 3 * kept and glb_vertices < 3 * kept, "the files share vertices"
        for kind, vertices in (("obj", 3 * kept), ("ply", len(ply.records)), ("gltf", glb_vertices)):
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
    GLBs, with and without the normal lines; it counts the triangles written."""
    for normals in ((), ("--normals",)):
        path, _ = exports.file("gltf", shape, x, y, *options, *normals)
        report = validate(path)
        issues = report["issues"]
        found = [(m["code"], m["message"]) for m in issues["messages"]]
        assert issues["numErrors"] == 0 and issues["numWarnings"] == 0, found
        print("%s: %s" % (os.path.basename(path), found or "no infos or hints"))
        gltf, blob = read_glb(path)
        triangles = sum(len(accessor(gltf, blob, p["indices"])) // 3 for p in gltf.get("meshes", [{}])[0].get(
            "primitives", []) if p.get("mode", 4) == 4)
        assert report["info"].get("totalTriangleCount", 0) == triangles


EMPTY = [("cube", 0, 5, ()), ("cube", 0, 5, ("--indexed",)), ("cube", 0, 5, ("--weld", "1e-5")),
         ("torus", -3, 7, ("--weld", "0.01")), ("sphere", 0, 0, ("--indexed", "--normals"))]


@pytest.mark.parametrize("shape, x, y, options", EMPTY, ids=["%s-%d-%d%s" % (s, x, y, "".join(o)) for s, x, y, o in EMPTY])
def test_empty_exports_hold_nothing_and_stay_valid(exports, shape, x, y, options):
    """With nothing drawn every format is a valid file of nothing: a GLB of one empty scene and
    no buffer or BIN chunk, an STL of no facets, a PLY of no elements, an OBJ of no v or f;
    the weld reports that it joined nothing."""
    kinds = [kind for kind in ("obj", "ply", "gltf", "stl") if kind != "stl" or "--indexed" not in options]
    for kind in kinds:
        kind_options = options if kind in ("obj", "gltf") else tuple(o for o in options if o != "--normals")
        path, stderr = exports.file(kind, shape, x, y, *kind_options)
        if "--weld" in options:
            assert weld_report(stderr) == (0, 0, float(options[1]), 0.0, 0), kind
        else:
            assert stderr == "", kind
        with open(path, "rb") as f:
            data = f.read()
        if kind == "gltf":
            gltf, blob = read_glb(path)
            assert blob is None, "no BIN chunk"
            assert gltf["asset"]["version"] == "2.0"
            assert gltf["scene"] == 0 and gltf["scenes"] == [{}]
            for absent in ("buffers", "bufferViews", "accessors", "meshes", "nodes"):
                assert absent not in gltf, absent
            # the JSON chunk is padded to four bytes with spaces
            json_length = struct.unpack_from("<I", data, 12)[0]
            assert data[20:20 + json_length].decode("ascii").rstrip(" ").endswith("}")
        elif kind == "stl":
            assert len(data) == 84 and struct.unpack_from("<I", data, 80) == (0,)
        elif kind == "ply":
            ply = read_ply(path)
            assert "element vertex 0\n" in ply.header and "element face 0\n" in ply.header and not ply.faces
        else:
            obj = read_obj(path)
            assert obj == Obj([], [], [], []), "an empty OBJ"
