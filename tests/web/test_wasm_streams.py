"""The page's stream is the desktop's, bit for bit: every primitive, both passes, every pair of
segment counts of the panel, digested in wasm under node and natively from one source; and, at
every angle the primitives evaluate, the page's cosf and sinf give glibc's floats."""

import functools
import os
import subprocess

import pytest

# emscripten 3.1.6's loader reads the .wasm with node's fetch when node has one, which takes no
# file path: node must leave it out
NODE_OPTIONS = ["--no-experimental-fetch"]


@functools.lru_cache(maxsize=None)
def _native_lines(program):
    return subprocess.run([program], stdout=subprocess.PIPE, text=True, check=True).stdout.splitlines()


def _run_both(native, node, script):
    """Both programs' output, run side by side; either failing fails the test."""
    environment = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    wasm = subprocess.Popen([node] + NODE_OPTIONS + [script], stdout=subprocess.PIPE, env=environment, text=True)
    here = _native_lines(native)
    there, _ = wasm.communicate()
    assert wasm.returncode == 0, "%s ended with status %d" % (script, wasm.returncode)
    return here, there.splitlines()


def _first_difference(native, wasm):
    for index, (a, b) in enumerate(zip(native, wasm)):
        if a != b:
            return "line %d differs:\n  native: %s\n  wasm:   %s" % (index + 1, a, b)
    return None


def test_every_stream_of_the_panel_is_the_desktops(native_digests, node, web_build, primitives):
    native, wasm = _run_both(native_digests, node, os.path.join(web_build, "node", "web_stream_digests.js"))
    # every primitive the catalog lists, two passes, counts 3 to 60 each
    assert len(native) == len(primitives.names) * 2 * 58 * 58
    assert len(wasm) == len(native)
    difference = _first_difference(native, wasm)
    assert difference is None, difference
    texts = [line for line in native if not line.endswith(" -")]
    print("%d streams equal, %d calls; %d of them also as text" %
          (len(native), sum(int(line.split()[5]) for line in native), len(texts)))


def test_page_trigonometry_gives_glibcs_floats(native_angles, node, web_build):
    native, wasm = _run_both(native_angles, node, os.path.join(web_build, "node", "web_angle_results.js"))
    assert len(native) == len(wasm) and native
    double_differences = {"cos": 0, "sin": 0}
    for here, there in zip(native, wasm):
        angle, *fields = here.split()
        other = there.split()
        assert other[0] == angle
        # cosf, sinf, then cos and sin rounded to float: equal at every angle
        assert other[1:5] == fields[0:4], "at angle bits %s:\n  native %s\n  wasm   %s" % (angle, here, there)
        for name, column in (("cos", 5), ("sin", 6)):
            if other[column] != here.split()[column]:
                double_differences[name] += 1
    # musl's double cos and sin may end a unit in the last place away from glibc's: reported,
    # and harmless as long as the floats above agree
    print("%d angles; double results that differ from glibc's: %s" % (len(native), double_differences))


def _fnv1a(data):
    digest = 0xCBF29CE484222325
    for byte in data:
        digest = ((digest ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % digest


@pytest.mark.parametrize("count", [3, 17, 31])
def test_digested_text_is_what_gaveron_mesh_traces(native_digests, gaveron_mesh, primitives, count):
    """The text digested is the text `gaveron-mesh trace` prints, so the digests stand for it."""
    digests = {tuple(line.split()[:4]): line.split()[6] for line in _native_lines(native_digests)}
    for name in primitives.names:
        for word in ("draw", "normals"):
            trace = subprocess.run([gaveron_mesh, "trace", name, word, str(count), str(count)],
                                   stdout=subprocess.PIPE, check=True).stdout
            assert _fnv1a(trace) == digests[(name, word, str(count), str(count))], (name, word, count)
