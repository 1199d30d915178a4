#!/usr/bin/env python3
"""What the page's second view costs a frame: a frame with both views against a frame with the
page's canvas alone, in one run on one page, interleaved.

    python3 bench/web_second_view.py build/web/build/page [--rounds 9] [--frames 4]

For each primitive at 60 x 60 with every pass on (normal lines, wireframe, fill), both views at
60 x 60, and for a light view (the torus at 10 x 10, filled): ROUNDS rounds, each FRAMES frames
of the canvas alone and then FRAMES frames of both (the second view turned on and off between,
as its check box does), each frame waited for to the end of its drawing (a one-pixel read back of
each canvas). A ratio is the median over the rounds of each round's both / one, given with its
lowest and highest; the goal is 2.2 at most. Headless Chromium draws with SwiftShader, served
on 127.0.0.1 as the page's tests serve it.
"""

import argparse
import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "tests", "web"), os.path.join(HERE, "..", "tests", "e2e")]

import page_session  # noqa: E402  (the tests' headless Chromium and server)

GOAL = 2.2
EVERY_PASS = "segmentsx=60&segmentsy=60&wire=1&show-normal=1&second-segmentsx=60&second-segmentsy=60"
VIEWS = [("%s, 60 x 60, every pass" % shape, "shape=%s&%s" % (shape, EVERY_PASS))
         for shape in ("cube", "cylinder", "cone", "sphere", "torus")]
VIEWS.append(("torus, 10 x 10, filled", "shape=torus&segmentsx=10&segmentsy=10&second-segmentsx=10&second-segmentsy=10"))


def measure(page, fragment, rounds, frames):
    page.open(fragment)
    page.frames()
    one, both = [], []
    for _ in range(rounds):
        one.append(page.driver.execute_script(
            "Module._gaveron_second_view_show(0); return Module._gaveron_time_frames(%d)" % frames))
        both.append(page.driver.execute_script(
            "Module._gaveron_second_view_show(1); return Module._gaveron_time_frames(%d)" % frames))
    ratios = [b / o for o, b in zip(one, both)]
    return statistics.median(one), statistics.median(both), statistics.median(ratios), min(ratios), max(ratios)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("page_dir")
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--frames", type=int, default=3)
    args = parser.parse_args()
    print("| view | one view, ms | both views, ms | both / one (lowest to highest) |")
    print("|---|---|---|---|")
    over = []
    with page_session.PageSession(os.path.abspath(args.page_dir), None) as page:
        page.driver.set_script_timeout(600)  # the cube's frames at 60 x 60 take a second each, more under load
        for name, fragment in VIEWS:
            one, both, ratio, low, high = measure(page, fragment, args.rounds, args.frames)
            print("| %s | %.2f | %.2f | %.2f (%.2f to %.2f) |" % (name, one, both, ratio, low, high))
            if ratio > GOAL:
                over.append(name)
    print()
    print("goal: both / one at most %.1f; %s" % (GOAL, "over it: " + ", ".join(over) if over else "met by every view"))


if __name__ == "__main__":
    main()
