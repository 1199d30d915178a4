"""gaveron-mesh's files as Blender reads them: each file named after -- is imported into an
empty scene by Blender's own importer for its kind (OBJ, PLY, STL, GLB), and one line gives what
Blender's mesh checks count in it: vertices, edges, faces, V - E + F, boundary edges (of one
face), non-manifold edges, wire edges, edges that are not contiguous (manifold, with both faces
wound the same way round) and the signed volume. A closed, outward-wound solid has no boundary,
non-manifold, wire or non-contiguous edge and a positive volume.

A manual check, not part of the tests (Blender is too large for the test machines' packages):

    gaveron-mesh stl cube 10 10 --weld 1e-5 -o cube.stl
    blender -b --factory-startup --python scripts/blender/blender_manifold_check.py -- cube.stl

Written for Debian 12's Blender 3.4.
"""
import sys

import bmesh
import bpy
import numpy

# Blender 3.4's glTF importer still uses numpy.bool, which numpy 1.24 (Debian 12's) no longer has
if "bool" not in numpy.__dict__:
    numpy.bool = bool

IMPORTERS = {
    "obj": lambda path: bpy.ops.wm.obj_import(filepath=path),
    "ply": lambda path: bpy.ops.import_mesh.ply(filepath=path),
    "stl": lambda path: bpy.ops.import_mesh.stl(filepath=path),
    "glb": lambda path: bpy.ops.import_scene.gltf(filepath=path),
}


def figures(path):
    """The line of figures for one file, imported into a new empty scene."""
    bpy.ops.wm.read_factory_settings(use_empty=True)
    IMPORTERS[path.rsplit(".", 1)[1].lower()](path)
    meshes = [o for o in bpy.context.scene.objects if o.type == "MESH"]
    mesh = bmesh.new()
    for o in meshes:
        mesh.from_mesh(o.data)
    count = lambda test: sum(1 for e in mesh.edges if test(e))
    v, e, f = len(mesh.verts), len(mesh.edges), len(mesh.faces)
    line = ("%s: %d objects, V %d E %d F %d, V - E + F %d, boundary edges %d, non-manifold edges %d, wire edges %d, "
            "edges not contiguous %d, signed volume %.6f" %
            (path, len(meshes), v, e, f, v - e + f, count(lambda e: e.is_boundary),
             count(lambda e: not e.is_manifold), count(lambda e: e.is_wire), count(lambda e: not e.is_contiguous),
             mesh.calc_volume(signed=True)))
    mesh.free()
    return line


for path in sys.argv[sys.argv.index("--") + 1:]:
    print("blender-manifold-check " + figures(path), flush=True)
