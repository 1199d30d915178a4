"""gaveron-mesh render under a memory limit (`ulimit -v`, `ulimit -d`), from too little for Mesa to
load to more than the picture needs: the picture, the very bytes drawn without a limit, or "out of
memory" with status 1; promptly, never a signal or a hang, and no file left beside the name.

Mesa's llvmpipe starts a thread per core, and an allocation that fails inside it ends the process
by a signal, leaves its threads waiting for good, or drops part of the frame without a word (a
black picture, half the wireframe). How much it needs depends on the cores it sees: each limit is
tried on two cores (as CI has them) and on every core the machine lets it use; the cube with
every pass is where Mesa needs the most.
"""

import os
import resource
import subprocess
import time

import pytest

pytestmark = pytest.mark.skipif(bool(os.environ.get("GAVERON_SANITIZED")),
                                reason="a sanitizer maps terabytes of shadow memory and cannot run under a limit")

MIB = 1024 * 1024
# 100 MB of address space does not hold Mesa's libraries, 2 GB holds Mesa drawing on every core.
# The data limit counts private mappings: an allocation fails under it as under the other.
LIMITS = [("address-space", mb) for mb in (100, 150, 200, 250, 300, 350, 400, 500, 1000, 2000)] + [
    ("data", mb) for mb in (100, 200)]
RESOURCES = {"address-space": resource.RLIMIT_AS, "data": resource.RLIMIT_DATA}
# A picture of 4096x4096 needs three buffers of 64 MiB (the picture's, Mesa's colour and depth)
# beside the 270 MB that Mesa's libraries map: a gigabyte of address space holds it well.
ALWAYS_DRAWN_FROM_MB = 1000
SIZES = ["640x580", "4096x4096"]
PICTURES = {"sphere": ["sphere", "60", "60", "--wire", "--normals"],
            "cube-every-pass": ["cube", "60", "60", "--wire", "--normals", "--smooth"]}
# A picture takes under 2 s on two cores; a hang or a crash that takes its time fails here.
TIME_BOUND = 30
TWO_CORES = sorted(os.sched_getaffinity(0))[:2]
CORE_SETS = {"2-cores": TWO_CORES, "all-cores": sorted(os.sched_getaffinity(0))}


def render(gaveron_mesh, words, size, target, limit=None, cores=None):
    def limited():
        if cores:
            os.sched_setaffinity(0, cores)
        if limit:
            kind, mb = limit
            resource.setrlimit(RESOURCES[kind], (mb * MIB, mb * MIB))

    # the named temporary is the one a crash could leave beside the name
    env = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "LP_NUM_THREADS")}
    env["GAVERON_MESH_NAMED_TEMPORARY"] = "1"
    started = time.monotonic()
    done = subprocess.run([gaveron_mesh, "render", *words, "--size", size, "-o", target], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, env=env, preexec_fn=limited, timeout=TIME_BOUND * 2)
    return done, time.monotonic() - started


@pytest.fixture(scope="module")
def unlimited_pictures(gaveron_mesh, tmp_path_factory):
    """Each picture at each size drawn with no limit, on every core."""
    pictures = {}
    for name, words in PICTURES.items():
        for size in SIZES:
            path = tmp_path_factory.mktemp("unlimited") / "picture.png"
            done, _ = render(gaveron_mesh, words, size, str(path))
            assert (done.returncode, done.stderr) == (0, b""), done.stderr
            pictures[name, size] = path.read_bytes()
    return pictures


@pytest.mark.parametrize("cores", CORE_SETS, ids=list(CORE_SETS))
@pytest.mark.parametrize("size", SIZES)
@pytest.mark.parametrize("picture", PICTURES)
@pytest.mark.parametrize("limit", LIMITS, ids=["%s-%dMB" % limit for limit in LIMITS])
def test_render_under_a_memory_limit_draws_or_says_out_of_memory(gaveron_mesh, unlimited_pictures, tmp_path, limit,
                                                                  picture, size, cores):
    target = tmp_path / "r.png"
    done, seconds = render(gaveron_mesh, PICTURES[picture], size, str(target), limit, CORE_SETS[cores])
    assert done.returncode in (0, 1), "ended by signal %d; stderr %r" % (-done.returncode, done.stderr[-300:])
    assert seconds < TIME_BOUND, "took %.1f s" % seconds
    assert done.stdout == b""
    if limit[0] == "address-space" and limit[1] >= ALWAYS_DRAWN_FROM_MB:
        assert (done.returncode, done.stderr) == (0, b"")
    if done.returncode == 0:
        assert done.stderr == b""
        assert os.listdir(tmp_path) == ["r.png"]
        # compared here, not by pytest, whose diff of megabytes takes minutes
        same = target.read_bytes() == unlimited_pictures[picture, size]
        assert same, "the picture differs from the one drawn without a limit"
    else:
        lines = done.stderr.decode().splitlines(keepends=True)
        assert len(lines) == 1 and lines[0].startswith("gaveron-mesh: out of memory"), done.stderr
        assert os.listdir(tmp_path) == [], "nothing is left beside the name"
