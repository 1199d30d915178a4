"""Khronos' glTF-Validator over one glTF or GLB file, for the tests of gaveron-mesh's GLB files.

The validator is the npm package gltf-validator, run with node through validate_gltf.js; its
folder comes from the environment (GLTF_VALIDATOR, set by CTest). Without it, or without node,
the test fails.
"""
import json
import os
import shutil
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))


def validator():
    """The validator's folder and node, or a failure naming what is missing."""
    folder = os.environ.get("GLTF_VALIDATOR", "")
    node = shutil.which("node")
    assert node, "node not found: install Debian's nodejs (scripts/setup/packages-test.txt)"
    assert folder and os.path.isfile(os.path.join(folder, "package.json")), (
        "glTF-Validator not found at '%s' (GLTF_VALIDATOR): scripts/setup/bootstrap.sh test installs the npm "
        "package gltf-validator into .cache/npm" % folder)
    return node, folder


def validate(path):
    """The validator's report on the file at path, as JSON."""
    node, folder = validator()
    done = subprocess.run([node, os.path.join(HERE, "validate_gltf.js"), folder, path], check=True,
                          capture_output=True, text=True)
    return json.loads(done.stdout)
