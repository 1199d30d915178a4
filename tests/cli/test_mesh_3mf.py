"""gaveron-mesh's 3MF packages read back by a reader of our own (Python's zipfile and its XML
parser), against the OBJ of the same shape, and by a slicer: PrusaSlicer (`prusa-slicer --info`,
Debian's prusa-slicer) finds every solid the README calls closed manifold.

A 3MF is always indexed: its vertices are the distinct positions sent (as `obj --indexed` writes
them, by their bits), or with --weld the points (as `obj --weld` writes them), and its triangles
the OBJ's faces, without those with two corners at one place, which a 3MF triangle cannot hold."""

import re
import struct
import subprocess
import zipfile
import xml.etree.ElementTree as ElementTree

import pytest

CORE = "{http://schemas.microsoft.com/3dmanufacturing/core/2015/02}"
MODEL_TYPE = "application/vnd.ms-package.3dmanufacturing-3dmodel+xml"
MODEL_RELATIONSHIP = "http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel"

# Shapes and counts: the sliders' smallest, unequal counts (the cube's T-junctions), the cone at
# 4 and 8 rows, whose tip rim has no radius (apex triangles with two corners at one place), the
# viewer's largest, and counts that draw nothing.
PLAIN = [("cube", 3, 3), ("cube", 7, 3), ("cylinder", 10, 10), ("cone", 5, 4), ("cone", 10, 8), ("sphere", 60, 60),
         ("torus", 24, 12), ("cube", 0, 5)]
WELDED = [("cube", 10, 10, "1e-5"), ("sphere", 7, 5, "1e-5"), ("cone", 10, 8, "1e-5"), ("cylinder", 60, 60, "1e-4"),
          ("torus", 3, 3, "0.01")]

# Every solid the README calls closed once welded: the cube at equal counts, the sphere, the cone
# and the torus at 1e-5 for the viewer's counts (its ends, unequal ones, the cone's zero-area apex
# at 8 rows), at 5e-5 above them, and the cylinder at the smallest TOL its table gives.
CLOSED = [("cube", 3, 3, "1e-5"), ("cube", 60, 60, "1e-5"), ("sphere", 3, 3, "1e-5"), ("sphere", 60, 60, "1e-5"),
          ("sphere", 7, 5, "1e-5"), ("cone", 3, 3, "1e-5"), ("cone", 10, 8, "1e-5"), ("cone", 60, 60, "1e-5"),
          ("torus", 3, 3, "1e-5"), ("torus", 24, 12, "1e-5"), ("torus", 60, 60, "1e-5"),
          ("cube", 100, 100, "5e-5"), ("sphere", 300, 300, "5e-5"), ("cone", 300, 300, "5e-5"),
          ("torus", 300, 300, "5e-5"), ("cylinder", 10, 10, "9.5e-8"), ("cylinder", 30, 30, "1.3e-5"),
          ("cylinder", 60, 60, "1.7e-5"), ("cylinder", 100, 100, "1.9e-6"), ("cylinder", 300, 300, "0.0013")]


def case_id(case):
    return "-".join(str(word) for word in case)


def mesh_tool(gaveron_mesh, *words):
    done = subprocess.run([gaveron_mesh, *words], capture_output=True, timeout=300)
    assert done.returncode == 0, "gaveron-mesh %s: status %d: %s" % (" ".join(words), done.returncode, done.stderr)
    return done


def bits(point):
    return struct.pack("<3d", *point)


def read_3mf(path):
    """The package's parts checked as a reader finds its model (the content type of .model, the
    relationship to it), then the model's unit, its vertices as numbers and its triangles as three
    vertex numbers; no object when nothing is drawn."""
    with zipfile.ZipFile(path) as package:
        assert package.testzip() is None
        names = package.namelist()
        types = ElementTree.fromstring(package.read("[Content_Types].xml"))
        defaults = {d.get("Extension"): d.get("ContentType") for d in types if d.tag.endswith("Default")}
        assert defaults.get("model") == MODEL_TYPE, defaults
        relationships = ElementTree.fromstring(package.read("_rels/.rels"))
        targets = [r.get("Target") for r in relationships if r.get("Type") == MODEL_RELATIONSHIP]
        assert targets == ["/3D/3dmodel.model"], targets
        assert "3D/3dmodel.model" in names, names
        model = ElementTree.fromstring(package.read("3D/3dmodel.model"))
    assert model.tag == CORE + "model"
    objects = model.findall(CORE + "resources/" + CORE + "object")
    items = model.findall(CORE + "build/" + CORE + "item")
    if not objects:
        assert items == []
        return model.get("unit"), [], []
    assert len(objects) == 1 and [item.get("objectid") for item in items] == [objects[0].get("id")]
    mesh = objects[0].find(CORE + "mesh")
    vertices = [tuple(float(v.get(axis)) for axis in "xyz") for v in mesh.find(CORE + "vertices")]
    triangles = [tuple(int(t.get(corner)) for corner in ("v1", "v2", "v3")) for t in mesh.find(CORE + "triangles")]
    return model.get("unit"), vertices, triangles


def read_obj(path):
    """An OBJ's v lines and its faces' position numbers, counted from 0."""
    positions, faces = [], []
    with open(path) as f:
        for line in f:
            word, _, rest = line.partition(" ")
            if word == "v":
                positions.append(tuple(float(v) for v in rest.split()))
            elif word == "f":
                faces.append(tuple(int(corner.split("//")[0]) - 1 for corner in rest.split()))
    return positions, faces


def corners(vertices, triangles):
    """Each triangle as its corners' exact bits, in order."""
    return [tuple(bits(vertices[v]) for v in triangle) for triangle in triangles]


@pytest.mark.parametrize("shape, x, y", PLAIN, ids=map(case_id, PLAIN))
def test_a_3mf_holds_the_indexed_objs_triangles_that_have_three_corners(gaveron_mesh, tmp_path, shape, x, y):
    counts = (shape, str(x), str(y))
    done = mesh_tool(gaveron_mesh, "3mf", *counts, "-o", str(tmp_path / "mesh.3mf"))
    mesh_tool(gaveron_mesh, "obj", *counts, "--indexed", "-o", str(tmp_path / "mesh.obj"))
    unit, vertices, triangles = read_3mf(tmp_path / "mesh.3mf")
    positions, faces = read_obj(tmp_path / "mesh.obj")
    assert unit == "millimeter"
    whole = [face for face in faces if len(set(face)) == 3]
    assert corners(vertices, triangles) == corners(positions, whole)
    # each distinct position once: no two vertices with the same bits, and each used
    assert len({bits(v) for v in vertices}) == len(vertices)
    assert {v for triangle in triangles for v in triangle} == set(range(len(vertices)))
    left_out = len(faces) - len(whole)
    said = "gaveron-mesh: 3mf left out %d triangles with two corners at one place, which it cannot hold\n" % left_out
    assert done.stderr.decode() == (said if left_out else "")
    if shape == "cone" and y in (4, 8):
        assert left_out == x, "each sector's apex triangle, its tip rim having no radius"


@pytest.mark.parametrize("shape, x, y, tolerance", WELDED, ids=map(case_id, WELDED))
def test_a_welded_3mf_holds_the_welded_objs_points_and_triangles(gaveron_mesh, tmp_path, shape, x, y, tolerance):
    counts = (shape, str(x), str(y), "--weld", tolerance)
    done = mesh_tool(gaveron_mesh, "3mf", *counts, "-o", str(tmp_path / "mesh.3mf"))
    obj = mesh_tool(gaveron_mesh, "obj", *counts, "-o", str(tmp_path / "mesh.obj"))
    unit, vertices, triangles = read_3mf(tmp_path / "mesh.3mf")
    positions, faces = read_obj(tmp_path / "mesh.obj")
    assert unit == "millimeter"
    assert [bits(v) for v in vertices] == [bits(p) for p in positions]
    assert triangles == faces
    assert done.stderr == obj.stderr and done.stderr.startswith(b"gaveron-mesh: welded ")


def test_the_same_command_writes_the_same_bytes(gaveron_mesh, tmp_path):
    """The archive's entries carry a fixed time: two runs give one file."""
    for name in ("a.3mf", "b.3mf"):
        mesh_tool(gaveron_mesh, "3mf", "torus", "12", "9", "-o", str(tmp_path / name))
    assert (tmp_path / "a.3mf").read_bytes() == (tmp_path / "b.3mf").read_bytes()


def prusa_info(path):
    """What `prusa-slicer --info` says of a file, as name = value."""
    done = subprocess.run(["prusa-slicer", "--info", str(path)], capture_output=True, text=True, timeout=300)
    assert done.returncode == 0, done.stdout + done.stderr
    return dict(re.findall(r"^(\w+) = +(.*)$", done.stdout, re.M))


@pytest.mark.parametrize("shape, x, y, tolerance", CLOSED, ids=map(case_id, CLOSED))
def test_prusa_slicer_finds_each_closed_solid_manifold(gaveron_mesh, tmp_path, shape, x, y, tolerance):
    path = tmp_path / ("%s.3mf" % case_id((shape, x, y)))
    mesh_tool(gaveron_mesh, "3mf", shape, str(x), str(y), "--weld", tolerance, "-o", str(path))
    _, vertices, triangles = read_3mf(path)
    info = prusa_info(path)
    assert info.get("manifold") == "yes", info
    assert int(info["number_of_facets"]) == len(triangles)
    assert info["number_of_parts"].strip() == "1"
    # a unit a millimetre: the slicer's size is the vertices' extent, printed to six decimals
    for axis, name in enumerate("xyz"):
        extent = max(v[axis] for v in vertices) - min(v[axis] for v in vertices)
        assert abs(float(info["size_" + name]) - extent) < 2e-6, (name, info)
