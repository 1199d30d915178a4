"""gaveron-mesh's binary glTF and PLY files as other programs read them: Khronos' glTF-Validator
finds no error and no warning in the GLB, and Assimp (`assimp info`) counts in both what
`gaveron-mesh stats` counts.

The validator is the npm package gltf-validator, run with node; its folder comes from the
environment (GLTF_VALIDATOR, set by CTest). Without it, or without node, the test fails.

    GLTF_VALIDATOR=.cache/npm/node_modules/gltf-validator pytest-3 tests/cli/test_mesh_gltf_ply.py \\
        --gaveron-mesh build/gaveron-mesh/gaveron-mesh
"""
import json
import os
import re
import shutil
import struct
import subprocess
import tempfile

from gltf_validator import validate

# the cone's apex sends zero normals (at 8 rows also zero-area triangles); 3 and 60 are the
# sliders' ends; a count of 0 draws nothing, and the cone at 3 x 0 only its base
CASES = [("cube", 4, 4), ("cube", 1, 1), ("cylinder", 60, 3), ("cone", 5, 8), ("cone", 10, 10), ("cone", 3, 0),
         ("sphere", 60, 60), ("sphere", 3, 3), ("torus", 3, 3), ("torus", 24, 12), ("sphere", 0, 0), ("cube", 0, 5)]


def run(*words):
    return subprocess.run(list(words), check=True, capture_output=True, text=True).stdout


def stats_of(mesh, shape, x, y):
    return json.loads(run(mesh, "stats", shape, str(x), str(y), "--json"))


def assimp_meshes(path):
    """(vertices, faces, primitive type) of every mesh `assimp info -r` lists: with -r nothing is
    merged, dropped or converted, so the counts are those of the file."""
    assert shutil.which("assimp"), "assimp not found: install assimp-utils (scripts/setup/packages-test.txt)"
    info = run("assimp", "info", path, "-r")
    return [(int(v), int(f), kind) for v, f, kind in
            re.findall(r"^\s+\d+ \(.*\): \[(\d+) / \d+ / (\d+) \| (\w+)\]$", info, re.M)]


def test_gltf_files_pass_the_validator_and_count_as_stats(gaveron_mesh):
    notes = []
    with tempfile.TemporaryDirectory() as scratch:
        for shape, x, y in CASES:
            stats = stats_of(gaveron_mesh, shape, x, y)
            for normals in ([], ["--normals"]):
                case = " ".join([shape, str(x), str(y)] + normals)
                path = os.path.join(scratch, "mesh.glb")
                run(gaveron_mesh, "gltf", shape, str(x), str(y), *normals, "-o", path, "--force")
                report = validate(path)
                issues = report["issues"]
                found = [(m["code"], m["message"]) for m in issues["messages"]]
                assert issues["numErrors"] == 0 and issues["numWarnings"] == 0, (case, found)
                notes += ["%s: %s" % (case, message) for message in found]
                # the validator's own count of what would be drawn
                assert report["info"].get("totalTriangleCount", 0) == stats["triangles"], case
                lines = stats["normal_lines"] if normals else 0
                expected = [(3 * stats["triangles"], stats["triangles"], "triangle")] if stats["triangles"] else []
                expected += [(2 * lines, lines, "line")] if lines else []
                if expected:  # a scene of nothing has no mesh for Assimp to list
                    assert assimp_meshes(path) == expected, case
    # what the validator says beyond errors and warnings (infos and hints), for the record
    print("\n".join(notes) if notes else "no infos or hints")


def test_ply_files_count_as_stats(gaveron_mesh):
    with tempfile.TemporaryDirectory() as scratch:
        for shape, x, y in CASES:
            case = "%s %d %d" % (shape, x, y)
            stats = stats_of(gaveron_mesh, shape, x, y)
            path = os.path.join(scratch, "mesh.ply")
            run(gaveron_mesh, "ply", shape, str(x), str(y), "-o", path, "--force")
            with open(path, "rb") as f:
                data = f.read()
            header_end = data.index(b"end_header\n") + len(b"end_header\n")
            header = data[:header_end].decode("ascii")
            assert "element vertex %d\n" % stats["vertices_sent"] in header, case
            assert "element face %d\n" % stats["triangles"] in header, case
            # six floats a vertex, then a count byte and three 32-bit indices a face
            assert len(data) - header_end == 24 * stats["vertices_sent"] + 13 * stats["triangles"], case
            if stats["triangles"]:  # Assimp refuses a PLY without vertices
                assert assimp_meshes(path) == [(stats["vertices_sent"], stats["triangles"], "triangle")], case
                first_face = struct.unpack_from("<B3I", data, header_end + 24 * stats["vertices_sent"])
                assert first_face == (3, 0, 1, 2), case

