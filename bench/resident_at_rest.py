"""Resident memory of the viewer at rest: at start, after a 60 x 60 cube with every pass on,
and back at 3 x 3, in a real window under an Xvfb of its own, without GLIBC_TUNABLES.

usage: python3 bench/resident_at_rest.py GAVERON GAVERON_MESH

Not part of bench/run.sh: run it on two builds (before and after a change to the heap
behaviour) to see what the change costs in memory.
"""
import os
import sys
import time

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(top, "tests", "e2e"))
import catalog  # noqa: E402
from harness import Gaveron  # noqa: E402


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])


def main(gaveron, mesh):
    primitives = catalog.read(mesh)
    env = {k: v for k, v in os.environ.items() if k != "GLIBC_TUNABLES"}
    with Gaveron(gaveron, primitives, env=env) as app:
        app.settled_screenshot()
        start = rss_kib(app.app.pid)
        for name in ("Wire", "Show Normal"):
            app.click(name)
        app.drag_slider("SegmentsX", 1.2)
        app.drag_slider("SegmentsY", 1.2)
        app.settled_screenshot()
        time.sleep(3)
        at_60 = rss_kib(app.app.pid)
        app.drag_slider("SegmentsX", -0.2)
        app.drag_slider("SegmentsY", -0.2)
        app.settled_screenshot()
        time.sleep(3)
        back = rss_kib(app.app.pid)
        print("start %d KiB, cube 60x60 every pass at rest %d KiB, back at 3x3 %d KiB" % (start, at_60, back))
        app.close()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: python3 bench/resident_at_rest.py GAVERON GAVERON_MESH")
    main(sys.argv[1], sys.argv[2])
