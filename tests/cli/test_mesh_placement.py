"""The printing options of the mesh exports, `--up y|z` and `--unit-mm MM`, as a user meets them:
each coordinate written is the one written without them, turned so that +Y goes to +Z ((x, y, z)
as (x, -z, y), exactly) and multiplied by the unit in the format's own unit (millimetres; glTF's
metre), the product rounded once to a double and, where the format holds floats, to a float. A
weld joins the model's positions, in its own units, before they are placed. glTF takes no --up:
it stands Y-up by definition. Without the options, and with the ones that move nothing, a file is
byte for byte what it was."""

import json
import struct
import subprocess

import pytest

from test_mesh_3mf import read_3mf

# the command's words for each placement, and the placement: (turned, scale in millimetres)
PLACEMENTS = [(("--up", "z"), (True, None)), (("--unit-mm", "60"), (False, 60.0)),
              (("--up", "z", "--unit-mm", "0.5"), (True, 0.5)), (("--unit-mm", "25.4", "--up", "z"), (True, 25.4))]
SHARINGS = [(), ("--weld", "1e-5")]
COMMANDS = ["obj", "stl", "ply", "gltf", "3mf"]


def mesh_tool(gaveron_mesh, *words):
    done = subprocess.run([gaveron_mesh, *words], capture_output=True, timeout=120)
    assert done.returncode == 0, "gaveron-mesh %s: %s" % (" ".join(words), done.stderr)
    return done


def single(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def placed(point, turned, scale):
    x, y, z = point
    if turned:
        x, y, z = x, -z, y
    return (x, y, z) if scale is None else (x * scale, y * scale, z * scale)


def obj_positions(path):
    """The v lines of an OBJ's first object, in order, as the doubles they read back to."""
    with open(path) as f:
        lines = f.read().split("\no ")[1].splitlines()
    return [tuple(float(v) for v in line.split()[1:]) for line in lines if line.startswith("v ")]


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def stl_corners(path):
    data = read_bytes(path)
    return [values[3 + 3 * k:6 + 3 * k] for values in struct.iter_unpack("<12fH", data[84:]) for k in range(3)]


def ply_positions(path):
    data = read_bytes(path)
    header, _, body = data.partition(b"end_header\n")
    count = int(header.split(b"element vertex ")[1].split()[0])
    width = header.count(b"property float ")
    return [values[:3] for values in struct.iter_unpack("<%df" % width, body[:4 * width * count])]


def glb_positions(path):
    data = read_bytes(path)
    (length,) = struct.unpack_from("<I", data, 12)
    gltf = json.loads(data[20:20 + length])
    blob = data[20 + length + 8:]
    accessor = gltf["accessors"][gltf["meshes"][0]["primitives"][0]["attributes"]["POSITION"]]
    view = gltf["bufferViews"][accessor["bufferView"]]
    stride = view.get("byteStride", 12)
    return [struct.unpack_from("<3f", blob, view.get("byteOffset", 0) + i * stride) for i in range(accessor["count"])]


def positions_of(command, path):
    """The positions a file holds, in its order: vertices, or for STL each facet's corners."""
    if command == "3mf":
        return read_3mf(path)[1]
    return {"obj": obj_positions, "stl": stl_corners, "ply": ply_positions, "gltf": glb_positions}[command](path)


def expected_positions(gaveron_mesh, tmp_path, command, counts, sharing, turned, scale):
    """What the placed file must hold, from the doubles of the unplaced OBJ (or 3MF) of the same
    triangles and sharing, in the format's order."""
    scale = None if scale is None else scale / 1000.0 if command == "gltf" else scale
    if command == "3mf":
        mesh_tool(gaveron_mesh, "3mf", *counts, *sharing, "-o", str(tmp_path / "plain.3mf"))
        return [placed(p, turned, scale) for p in read_3mf(tmp_path / "plain.3mf")[1]]
    mesh_tool(gaveron_mesh, "obj", *counts, *sharing, "-o", str(tmp_path / "plain.obj"))
    doubles = obj_positions(tmp_path / "plain.obj")
    if command == "stl":
        with open(tmp_path / "plain.obj") as f:
            faces = [[int(c.split("//")[0]) - 1 for c in line.split()[1:]] for line in f if line.startswith("f ")]
        doubles = [doubles[v] for face in faces for v in face]
    moved = [placed(p, turned, scale) for p in doubles]
    return moved if command == "obj" else [tuple(single(v) for v in p) for p in moved]


@pytest.mark.parametrize("command", COMMANDS)
@pytest.mark.parametrize("sharing", SHARINGS, ids=lambda s: " ".join(s) or "plain")
@pytest.mark.parametrize("words, placement", PLACEMENTS, ids=[" ".join(w) for w, _ in PLACEMENTS])
def test_every_coordinate_is_the_one_sent_turned_and_scaled(gaveron_mesh, tmp_path, command, sharing, words, placement):
    turned, scale = placement
    if command == "gltf" and turned:
        pytest.skip("glTF takes no --up")
    counts = ("cone", "12", "5")
    done = mesh_tool(gaveron_mesh, command, *counts, *sharing, *words, "-o", str(tmp_path / "placed"))
    got = positions_of(command, tmp_path / "placed")
    want = expected_positions(gaveron_mesh, tmp_path, command, counts, sharing, turned, scale)
    assert [struct.pack("<3d", *p) for p in got] == [struct.pack("<3d", *p) for p in want]
    # a weld joins in the model's units: the same line as without the options
    unplaced = mesh_tool(gaveron_mesh, command, *counts, *sharing, "-o", str(tmp_path / "unplaced"))
    assert done.stderr == unplaced.stderr


@pytest.mark.parametrize("command, words", [
    ("obj", ("--up", "y")), ("stl", ("--unit-mm", "1")), ("ply", ("--up", "y", "--unit-mm", "1.0")),
    ("3mf", ("--unit-mm", "1")), ("gltf", ("--unit-mm", "1000")),
])
def test_options_that_move_nothing_leave_the_bytes_alone(gaveron_mesh, tmp_path, command, words):
    for options in ((), words):
        mesh_tool(gaveron_mesh, command, "torus", "9", "7", *options, "-o", str(tmp_path / ("%d" % len(options))))
    assert (tmp_path / "0").read_bytes() == (tmp_path / ("%d" % len(words))).read_bytes()


def test_the_slicer_stands_the_cone_on_its_base_sixty_millimetres_across(gaveron_mesh, tmp_path):
    """PrusaSlicer lays the Z-up cone on its base (its apex at the top of the Z extent) and measures
    it in millimetres."""
    path = tmp_path / "cone.3mf"
    mesh_tool(gaveron_mesh, "3mf", "cone", "60", "60", "--weld", "1e-5", "--up", "z", "--unit-mm", "60",
              "-o", str(path))
    info = subprocess.run(["prusa-slicer", "--info", str(path)], capture_output=True, text=True, timeout=120).stdout
    sizes = {axis: float(info.split("size_%s = " % axis)[1].split()[0]) for axis in "xyz"}
    assert abs(sizes["x"] - 60) < 1e-3 and abs(sizes["y"] - 60) < 1e-3 and abs(sizes["z"] - 60) < 1e-3, info
    assert "manifold = yes" in info
    _, vertices, _ = read_3mf(path)
    top = max(vertices, key=lambda v: v[2])
    assert abs(top[0]) < 1e-3 and abs(top[1]) < 1e-3, "the apex on the axis (to rounding), at the top: %s" % (top,)


@pytest.mark.parametrize("words, said", [
    (("gltf", "cube", "--up", "z"), "unknown option '--up' for gltf"),
    (("obj", "cube", "--up", "x"), "bad up axis 'x' (expected y or z)"),
    (("obj", "cube", "--up", "Z"), "bad up axis 'Z' (expected y or z)"),
    (("stl", "cube", "--unit-mm", "0"), "bad unit '0' (expected millimetres from 0.001 to 10000)"),
    (("stl", "cube", "--unit-mm", "10000.5"), "bad unit '10000.5' (expected millimetres from 0.001 to 10000)"),
    (("ply", "cube", "--unit-mm", "1e1"), "bad unit '1e1' (expected millimetres from 0.001 to 10000)"),
    (("3mf", "cube", "--unit-mm", "060"), "bad unit '060' (expected millimetres from 0.001 to 10000, written "
                                          "without leading zeros)"),
    (("stats", "cube", "--unit-mm", "60"), "unknown option '--unit-mm' for stats"),
])
def test_bad_placements_are_refused_with_status_2(gaveron_mesh, words, said):
    done = subprocess.run([gaveron_mesh, *words], capture_output=True, text=True, timeout=60)
    assert done.returncode == 2 and done.stdout == ""
    assert done.stderr.splitlines()[0] == "gaveron-mesh: " + said
