"""gaveron-mesh over the table of hostile segment counts, for every primitive it lists.

Counts from -1000 to 1000 are traced for both passes (pairs whose cells would make a stream of
more than 4000 cells are left to the library's own test, which checks them without storing
them): status 0, every number finite, as many glBegin as glEnd. Counts outside that range, and
words that are not counts, end the tool with status 2 and a message naming the bad word and
the accepted range.
"""

import subprocess
from concurrent.futures import ThreadPoolExecutor

COUNTS = [-2147483648, -1000, -1, 0, 1, 2, 3, 4, 59, 60, 61, 1000]
PASSES = ["draw", "normals"]
MAX_CELLS = 4000
BAD_WORDS = ["-1001", "1001", "2147483647", "-2147483649", "99999999999999999999", "", "3x", "+", "-", "0x10", "1e3"]
WORKERS = 8


def trace(mesh, shape, pass_, x, y):
    done = subprocess.run([mesh, "trace", shape, pass_, str(x), str(y)], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=120)
    return done.returncode, done.stdout, done.stderr.decode(errors="replace")


def accepted_problem(mesh, shape, pass_, x, y):
    """What is wrong with the stream of counts in range; None when nothing is."""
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


def refused_problem(mesh, shape, x, y, bad):
    """What is wrong with the refusal of a bad count; None when nothing is."""
    status, out, err = trace(mesh, shape, "draw", x, y)
    what = "%s draw %r %r" % (shape, x, y)
    if status != 2 or out:
        return "%s: status %d and %d bytes of output, expected status 2 and none" % (what, status, len(out))
    if ("'%s'" % bad) not in err or "-1000 to 1000" not in err:
        return "%s: message %r does not name the word and the range" % (what, err.strip())
    return None


def run_all(jobs):
    """Runs (function, args...) jobs side by side; the problems they found, in order."""
    with ThreadPoolExecutor(max_workers=WORKERS) as pool:
        results = [pool.submit(*job) for job in jobs]
        return [problem for problem in (result.result() for result in results) if problem]


def test_counts_in_range_give_finite_balanced_streams(gaveron_mesh, primitive):
    in_range = [x for x in COUNTS if x >= -1000]
    jobs = [(accepted_problem, gaveron_mesh, primitive.name, pass_, x, y) for x in in_range for y in in_range
            if max(x, 0) * max(y, 0) <= MAX_CELLS for pass_ in PASSES]
    problems = run_all(jobs)
    assert not problems, "%d of %d runs:\n%s" % (len(problems), len(jobs), "\n".join(problems))


def test_counts_out_of_range_and_words_give_status_2_naming_them(gaveron_mesh, primitive):
    jobs = [(refused_problem, gaveron_mesh, primitive.name, x, y, str(x if x < -1000 else y))
            for x in COUNTS for y in COUNTS if x < -1000 or y < -1000]
    for bad in BAD_WORDS:
        jobs += [(refused_problem, gaveron_mesh, primitive.name, bad, 3, bad),
                 (refused_problem, gaveron_mesh, primitive.name, 3, bad, bad)]
    problems = run_all(jobs)
    assert not problems, "%d of %d runs:\n%s" % (len(problems), len(jobs), "\n".join(problems))
