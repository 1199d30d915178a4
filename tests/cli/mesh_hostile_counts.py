#!/usr/bin/env python3
"""gaveron-mesh over the table of hostile segment counts.

    mesh_counts.py GAVERON_MESH

Counts from -1000 to 1000 are traced for every shape and both passes (pairs whose cells would
make a stream of more than 4000 cells are left to the library's own test, which checks them
without storing them): status 0, every number finite, as many glBegin as glEnd. Counts outside
that range, and words that are not counts, end the tool with status 2 and a message naming the
bad word and the accepted range.
"""

import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

COUNTS = [-2147483648, -1000, -1, 0, 1, 2, 3, 4, 59, 60, 61, 1000]
SHAPES = ["cube", "cylinder", "cone", "sphere", "torus"]
PASSES = ["draw", "normals"]
MAX_CELLS = 4000
BAD_WORDS = ["-1001", "1001", "2147483647", "-2147483649", "99999999999999999999", "", "3x", "+", "-", "0x10", "1e3"]


def trace(mesh, shape, pass_, x, y):
    done = subprocess.run([mesh, "trace", shape, pass_, str(x), str(y)], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return done.returncode, done.stdout, done.stderr.decode(errors="replace")


def check_accepted(mesh, shape, pass_, x, y):
    status, out, err = trace(mesh, shape, pass_, x, y)
    what = "%s %s %d %d" % (shape, pass_, x, y)
    if status != 0:
        return "%s: status %d: %s" % (what, status, err.strip())
    lowered = out.lower()
    if b"nan" in lowered or b"inf" in lowered:
        return "%s: a non-finite number in the stream" % what
    if out.count(b"glBegin ") != out.count(b"glEnd\n") or out.count(b"glBegin ") == 0:
        return "%s: %d glBegin, %d glEnd" % (what, out.count(b"glBegin "), out.count(b"glEnd\n"))
    return None


def check_refused(mesh, shape, x, y, bad):
    status, out, err = trace(mesh, shape, "draw", x, y)
    what = "%s draw %r %r" % (shape, x, y)
    if status != 2 or out:
        return "%s: status %d and %d bytes of output, expected status 2 and none" % (what, status, len(out))
    if ("'%s'" % bad) not in err or "-1000 to 1000" not in err:
        return "%s: message %r does not name the word and the range" % (what, err.strip())
    return None


def main():
    mesh = sys.argv[1]
    jobs = []
    with ThreadPoolExecutor(max_workers=8) as pool:
        for shape in SHAPES:
            for x in COUNTS:
                for y in COUNTS:
                    if x < -1000 or y < -1000:
                        jobs.append(pool.submit(check_refused, mesh, shape, x, y, str(x if x < -1000 else y)))
                    elif max(x, 0) * max(y, 0) <= MAX_CELLS:
                        for pass_ in PASSES:
                            jobs.append(pool.submit(check_accepted, mesh, shape, pass_, x, y))
            for bad in BAD_WORDS:
                jobs.append(pool.submit(check_refused, mesh, shape, bad, 3, bad))
                jobs.append(pool.submit(check_refused, mesh, shape, 3, bad, bad))
        problems = [p for p in (job.result() for job in jobs) if p]
    for problem in problems:
        print(problem)
    print("%d runs, %d problems" % (len(jobs), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
