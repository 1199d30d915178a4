"""gaveron-mesh's OBJ and STL files read by an independent reader, Assimp's command-line tool
(assimp-utils), and what it finds compared with gaveron-mesh stats."""

import json
import re
import subprocess

import pytest

# The cone at 8 rows has zero-area apex triangles and zero normals; counts of 3 and 60 are the
# sliders' ends.
CASES = [("cube", 4, 4), ("cube", 3, 7), ("cylinder", 60, 3), ("cone", 5, 8), ("cone", 10, 10), ("sphere", 60, 60),
         ("torus", 3, 3), ("torus", 24, 12)]

# a line of assimp's table of meshes: "    0 (name): [vertices / bones / faces | primitive]"
MESH_LINE = re.compile(r"^ +\d+ \([^)]*\): \[(\d+) / \d+ / (\d+) \| (\w+)\]$", re.M)


def mesh_tool(gaveron_mesh, *args):
    done = subprocess.run([gaveron_mesh, *args], capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, "gaveron-mesh %s: status %d: %s" % (" ".join(args), done.returncode, done.stderr)
    return done.stdout


def assimp_info(path):
    """assimp info of a file with -r: no post-processing merges, drops or converts anything, so
    the counts are those of the file."""
    done = subprocess.run(["assimp", "info", str(path), "-r"], capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, "assimp cannot read %s: %s" % (path, done.stdout + done.stderr)
    return done.stdout


def totals(info, primitive):
    """(vertices, faces) summed over the meshes of one primitive type in assimp's table."""
    meshes = [(int(v), int(f)) for v, f, kind in MESH_LINE.findall(info) if kind == primitive]
    return sum(v for v, _ in meshes), sum(f for _, f in meshes)


def point(info, which):
    return [float(v) for v in re.search(which + r" point\s+\(([^)]*)\)", info).group(1).split()]


@pytest.mark.parametrize("shape, x, y", CASES, ids=["%s-%d-%d" % case for case in CASES])
def test_assimp_finds_what_stats_counts(gaveron_mesh, tmp_path, shape, x, y):
    counts = (shape, str(x), str(y))
    stats = json.loads(mesh_tool(gaveron_mesh, "stats", *counts, "--json"))

    mesh_tool(gaveron_mesh, "obj", *counts, "--normals", "-o", str(tmp_path / "mesh.obj"))
    obj = assimp_info(tmp_path / "mesh.obj")
    assert totals(obj, "triangle") == (stats["vertices_sent"], stats["triangles"]), "OBJ triangles"
    assert totals(obj, "line")[1] == stats["normal_lines"], "OBJ normal lines"

    mesh_tool(gaveron_mesh, "stl", *counts, "-o", str(tmp_path / "mesh.stl"))
    stl = assimp_info(tmp_path / "mesh.stl")
    assert totals(stl, "triangle")[1] == stats["triangles"], "STL triangles"
    # the STL holds the triangles only, so its bounds (printed to six decimals) are stats' bounds
    box = stats["bounding_box"]
    found = point(stl, "Minimum") + point(stl, "Maximum")
    assert all(abs(a - b) <= 1e-6 for a, b in zip(found, box["min"] + box["max"])), (found, box)
