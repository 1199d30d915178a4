"""Trace lines reach a plain pipe as their events are handled, and a SIGTERM loses none.

usage: test_trace_pipe.py PATH_TO_GAVERON
       GAVERON=PATH_TO_GAVERON pytest test_trace_pipe.py

The harness reads the viewer's standard output through a pipe with nothing in between, so a
viewer that block-buffers its output shows no line until it ends (and the harness already
times out waiting for "establishing GL context").
"""

import os
import signal
import sys

from harness import Gaveron


def gaveron_binary():
    return os.environ["GAVERON"]


def test_line_arrives_while_the_viewer_runs():
    with Gaveron(gaveron_binary()) as app:
        seen = app.mark()
        app.click("Sphere")
        app.wait_for_line("set shape to: 3", since=seen)
        assert app.app.poll() is None, "gaveron ended before its line was read"
        assert app.close() == 0


def test_lines_printed_before_sigterm_are_kept():
    with Gaveron(gaveron_binary()) as app:
        app.settled_screenshot()
        app.click("Cylinder")
        # The new picture shows the click has been handled, and so its line printed, without
        # reading the output first.
        app.settled_screenshot(changed=True)
        app.app.send_signal(signal.SIGTERM)
        assert app.wait_exit() == -signal.SIGTERM
        app.wait_for_line("set shape to: 1")


def main(argv):
    if len(argv) != 2:
        print("usage: %s PATH_TO_GAVERON" % os.path.basename(argv[0]), file=sys.stderr)
        return 2
    os.environ["GAVERON"] = argv[1]
    for test in (test_line_arrives_while_the_viewer_runs, test_lines_printed_before_sigterm_are_kept):
        test()
        print("PASS %s" % test.__name__, flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
