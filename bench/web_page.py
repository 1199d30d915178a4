#!/usr/bin/env python3
"""The page's weight and speed beside the desktop's, in one run on one machine.

    python3 bench/web_page.py build/web/build/page build/bench/gaveron_frame_bench [--write bench/web-results.md]
        [--gaveron-mesh build/gaveron-mesh/gaveron-mesh] [--beside OTHER_PAGE_DIR]

- weight: each file of the page's folder and all of them, as served and gzipped (-9);
- load to first frame: from the start of navigation to the start of the first frame, in
  headless Chromium (SwiftShader) with the page served on 127.0.0.1, the median of 5 loads;
- frame time at 60 x 60 with every pass on (normal lines, wireframe, fill), each primitive, by
  the wall clock on both sides: the page draws frames one after another and waits for each (a
  one-pixel read back), the desktop's frame benchmark (frame/canvas, the canvas's draw() and
  glFinish() in Mesa's llvmpipe, in a process whose heap is as the viewer chooses it at start).
  Both are software rasterizers with threads of their own, so only wall against wall compares
  (the processor time of llvmpipe's threads adds up to twice the wall time). The two are
  interleaved: ROUNDS rounds, in each every primitive on the page and then in a new desktop
  process (or the other way round, turning every round), so both see the same load; a ratio is
  the median over the rounds of each round's page / desktop, given with its lowest and highest;
  with --beside, another build of the page (the one before a change) is timed in the same rounds,
  in its own browser, its turn rotating with the other two;
- where the page's frame time goes: the cube at 60 x 60 with one pass at a time, each timed as
  drawn and again with WebGL's drawArrays made to do nothing, which leaves the tessellation, the
  back end's work and the uploads, and takes away SwiftShader's drawing.
"""

import argparse
import contextlib
import gzip
import json
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "tests", "web"), os.path.join(HERE, "..", "tests", "e2e")]

import catalog  # noqa: E402  (the shapes as `gaveron-mesh list` prints them)
import page_session  # noqa: E402  (the tests' headless Chromium and server)

SHAPES = []  # their names, as gaveron-mesh lists them: read first thing in main()
# the passes one at a time, as the link sets them; the page's first values draw the fill alone
PASSES = [("every pass", "wire=1&show-normal=1"), ("fill", "fill=1"), ("wireframe", "fill=0&wire=1"),
          ("normal lines", "fill=0&show-normal=1")]
FRAMES = 20  # the page's frames for each pass of the cube
LOADS = 5
ROUNDS = 6
SECONDS = 1.0  # how long each side draws one primitive in a round


def weight(page_dir):
    rows = []
    for name in sorted(os.listdir(page_dir)):
        with open(os.path.join(page_dir, name), "rb") as f:
            data = f.read()
        rows.append((name, len(data), len(gzip.compress(data, 9))))
    return rows


def time_page_frames(page, fragment):
    """The page's mean wall time a frame (ms) for that view, over some SECONDS of frames."""
    page.open(fragment)
    estimate = page.driver.execute_script("return Module._gaveron_time_frames(3)")  # warm up
    count = max(5, min(200, int(1000 * SECONDS / max(estimate, 0.1))))
    return page.driver.execute_script("return Module._gaveron_time_frames(%d)" % count)


def time_desktop_frames(frame_bench, shape):
    """The desktop's mean wall time a frame (ms), every pass at 60 x 60, in a process of its own
    started as users start the viewer (its heap's thresholds its own, no GLIBC_TUNABLES)."""
    environment = dict(os.environ)
    environment.pop("GLIBC_TUNABLES", None)
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([frame_bench, "--as-users-start-it", "--benchmark_filter=^frame/canvas/%s/60/" % shape,
                        "--benchmark_repetitions=1", "--benchmark_min_time=%g" % SECONDS,
                        "--benchmark_out=" + out.name, "--benchmark_out_format=json"], env=environment,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        results = json.load(open(out.name))["benchmarks"]
    runs = [r for r in results if r["name"].startswith("frame/canvas/%s/60/" % shape)]
    if len(runs) != 1 or runs[0].get("error_occurred"):
        raise RuntimeError("the frame benchmark gave no time for %s: %r" % (shape, runs))
    assert runs[0]["time_unit"] == "ms"
    return runs[0]["real_time"]


def page_figures(page_dir, frame_bench, beside_dir=None):
    loads = []
    rounds = []  # {shape: (page ms, desktop ms, the other page's ms or None)} for each round
    with contextlib.ExitStack() as stack:
        artifacts = stack.enter_context(tempfile.TemporaryDirectory())
        page = stack.enter_context(page_session.PageSession(page_dir, artifacts))
        beside = stack.enter_context(page_session.PageSession(beside_dir, artifacts)) if beside_dir else None
        for _ in range(LOADS):
            page.open()
            loads.append(page.driver.execute_script("return Module._gaveron_first_frame_ms()"))
        for number in range(ROUNDS):
            times = {}
            shapes = SHAPES[number % len(SHAPES):] + SHAPES[:number % len(SHAPES)]
            for shape in shapes:
                fragment = "shape=%s&segmentsx=60&segmentsy=60&wire=1&show-normal=1" % shape
                sides = [lambda: time_page_frames(page, fragment), lambda: time_desktop_frames(frame_bench, shape)]
                if beside:
                    sides.append(lambda: time_page_frames(beside, fragment))
                turn = number % len(sides) if beside else number % 2
                measured = {}
                for side in list(range(len(sides)))[turn:] + list(range(len(sides)))[:turn]:
                    measured[side] = sides[side]()
                times[shape] = (measured[0], measured[1], measured.get(2))
            rounds.append(times)
            print("round %d of %d, load %.1f" % (number + 1, ROUNDS, os.getloadavg()[0]), file=sys.stderr)
        passes = {}
        for name, fragment in PASSES:
            page.open("shape=cube&segmentsx=60&segmentsy=60&" + fragment)
            page.driver.execute_script("return Module._gaveron_time_frames(3)")
            drawn = page.driver.execute_script("return Module._gaveron_time_frames(%d)" % FRAMES)
            undrawn = page.driver.execute_script(
                "const draw = GLctx.drawArrays; GLctx.drawArrays = function () {};"
                "try { return Module._gaveron_time_frames(%d); } finally { GLctx.drawArrays = draw; }" % FRAMES)
            passes[name] = (drawn, undrawn)
    return statistics.median(loads), rounds, passes


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("page_dir")
    parser.add_argument("frame_bench")
    parser.add_argument("--write", metavar="FILE", help="also write the tables as Markdown to FILE")
    parser.add_argument("--beside", metavar="PAGE_DIR",
                        help="another build of the page, timed in the same rounds (the one before a change)")
    parser.add_argument("--gaveron-mesh", metavar="PATH",
                        help="the gaveron-mesh that lists the shapes (default: the one of FRAME_BENCH's build)")
    args = parser.parse_args()
    build = os.path.dirname(os.path.dirname(os.path.abspath(args.frame_bench)))
    SHAPES.extend(catalog.read(args.gaveron_mesh or os.path.join(build, "gaveron-mesh", "gaveron-mesh")).names)
    sizes = weight(args.page_dir)
    load_before = os.getloadavg()[0]
    load, rounds, passes = page_figures(args.page_dir, args.frame_bench, args.beside)
    load_after = os.getloadavg()[0]
    lines = ["| file | bytes | gzip -9 |", "|---|---:|---:|"]
    lines += ["| %s | %d | %d |" % row for row in sizes]
    lines.append("| all | %d | %d |" % (sum(r[1] for r in sizes), sum(r[2] for r in sizes)))
    lines += ["", "Load to first frame: %.0f ms (median of %d loads)." % (load, LOADS), "",
              "Frames by the wall clock on both sides, %d interleaved rounds on %d cores, load average %.1f "
              "before and %.1f after; the times are medians over the rounds, the ratio the median of each "
              "round's ratio [lowest, highest]." % (ROUNDS, os.cpu_count(), load_before, load_after), "",
              "| 60 x 60, every pass | page (ms) | desktop (ms) | page / desktop |" +
              (" page beside (ms) | page beside / desktop |" if args.beside else ""),
              "|---|---:|---:|---:|" + ("---:|---:|" if args.beside else "")]

    def ratio(shape, side):
        ratios = sorted(times[shape][side] / times[shape][1] for times in rounds)
        return "%.2f [%.2f, %.2f]" % (statistics.median(ratios), ratios[0], ratios[-1])

    for shape in SHAPES:
        row = "| %s | %.1f | %.1f | %s |" % (shape, statistics.median(times[shape][0] for times in rounds),
                                            statistics.median(times[shape][1] for times in rounds), ratio(shape, 0))
        if args.beside:
            row += " %.1f | %s |" % (statistics.median(times[shape][2] for times in rounds), ratio(shape, 2))
        lines.append(row)
    if args.beside:
        lines += ["", "Page beside: %s." % args.beside]
    lines += ["", "| the page's cube at 60 x 60 | frame (ms) | without drawArrays (ms) | in SwiftShader's drawing |",
              "|---|---:|---:|---:|"]
    lines += ["| %s | %.1f | %.1f | %.0f %% |" % (name, drawn, undrawn, 100 * (drawn - undrawn) / drawn)
              for name, (drawn, undrawn) in ((name, passes[name]) for name, _ in PASSES)]
    text = "\n".join(lines) + "\n"
    print(text, end="")
    if args.write:
        with open(args.write, "w") as out:
            out.write(text)


if __name__ == "__main__":
    main()
