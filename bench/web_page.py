#!/usr/bin/env python3
"""The page's weight and speed beside the desktop's, in one run on one machine.

    python3 bench/web_page.py build/web/build/page build/bench/gaveron_frame_bench [--write bench/web-results.md]
        [--gaveron-mesh build/gaveron-mesh/gaveron-mesh]

- weight: each file of the page's folder and all of them, as served and gzipped (-9);
- load to first frame: from the start of navigation to the start of the first frame, in
  headless Chromium (SwiftShader) with the page served on 127.0.0.1, the median of 5 loads;
- frame time at 60 x 60 with every pass on (normal lines, wireframe, fill), each primitive: the
  page draws frames one after another and waits for each (a one-pixel read back), against the
  desktop's frame benchmark (frame/processor_time, the canvas's draw() in Mesa's llvmpipe), and
  their ratio. Both are software rasterizers;
- where the page's frame time goes: the cube at 60 x 60 with one pass at a time, each timed as
  drawn and again with WebGL's drawArrays made to do nothing, which leaves the tessellation, the
  back end's work and the uploads, and takes away SwiftShader's drawing.
"""

import argparse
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
FRAMES = 20
LOADS = 5


def weight(page_dir):
    rows = []
    for name in sorted(os.listdir(page_dir)):
        with open(os.path.join(page_dir, name), "rb") as f:
            data = f.read()
        rows.append((name, len(data), len(gzip.compress(data, 9))))
    return rows


def page_figures(page_dir):
    loads = []
    frames = {}
    with tempfile.TemporaryDirectory() as artifacts, page_session.PageSession(page_dir, artifacts) as page:
        for _ in range(LOADS):
            page.open()
            loads.append(page.driver.execute_script("return Module._gaveron_first_frame_ms()"))
        for shape in SHAPES:
            page.open("shape=%s&segmentsx=60&segmentsy=60&wire=1&show-normal=1" % shape)
            page.driver.execute_script("return Module._gaveron_time_frames(3)")  # warm up
            frames[shape] = page.driver.execute_script("return Module._gaveron_time_frames(%d)" % FRAMES)
        passes = {}
        for name, fragment in PASSES:
            page.open("shape=cube&segmentsx=60&segmentsy=60&" + fragment)
            page.driver.execute_script("return Module._gaveron_time_frames(3)")
            drawn = page.driver.execute_script("return Module._gaveron_time_frames(%d)" % FRAMES)
            undrawn = page.driver.execute_script(
                "const draw = GLctx.drawArrays; GLctx.drawArrays = function () {};"
                "try { return Module._gaveron_time_frames(%d); } finally { GLctx.drawArrays = draw; }" % FRAMES)
            passes[name] = (drawn, undrawn)
    return statistics.median(loads), frames, passes


def desktop_frames(frame_bench):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([frame_bench, "--benchmark_filter=frame/processor_time/.*/60/", "--benchmark_repetitions=3",
                        "--benchmark_min_time=0.3", "--benchmark_out=" + out.name, "--benchmark_out_format=json"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        results = json.load(open(out.name))["benchmarks"]
    times = {}
    for shape in SHAPES:
        runs = [r["real_time"] for r in results
                if r["name"].startswith("frame/processor_time/%s/60/" % shape) and r.get("run_type") == "iteration"]
        times[shape] = statistics.median(runs)  # in ms: the benchmark reports milliseconds
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("page_dir")
    parser.add_argument("frame_bench")
    parser.add_argument("--write", metavar="FILE", help="also write the tables as Markdown to FILE")
    parser.add_argument("--gaveron-mesh", metavar="PATH",
                        help="the gaveron-mesh that lists the shapes (default: the one of FRAME_BENCH's build)")
    args = parser.parse_args()
    build = os.path.dirname(os.path.dirname(os.path.abspath(args.frame_bench)))
    SHAPES.extend(catalog.read(args.gaveron_mesh or os.path.join(build, "gaveron-mesh", "gaveron-mesh")).names)
    sizes = weight(args.page_dir)
    load, page, passes = page_figures(args.page_dir)
    desktop = desktop_frames(args.frame_bench)
    lines = ["| file | bytes | gzip -9 |", "|---|---:|---:|"]
    lines += ["| %s | %d | %d |" % row for row in sizes]
    lines.append("| all | %d | %d |" % (sum(r[1] for r in sizes), sum(r[2] for r in sizes)))
    lines += ["", "Load to first frame: %.0f ms (median of %d loads)." % (load, LOADS), "",
              "| 60 x 60, every pass | page (ms) | desktop (ms) | page / desktop |", "|---|---:|---:|---:|"]
    lines += ["| %s | %.1f | %.1f | %.2f |" % (s, page[s], desktop[s], page[s] / desktop[s]) for s in SHAPES]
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
