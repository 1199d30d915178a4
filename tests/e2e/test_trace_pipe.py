"""Trace lines reach a plain pipe as their events are handled, and a SIGTERM loses none.

The harness reads the viewer's standard output through a pipe with nothing in between, so a
viewer that block-buffers its output shows no line until it ends (and the harness already
times out waiting for "establishing GL context").
"""

import signal

from harness import Gaveron


def test_line_arrives_while_the_viewer_runs(gaveron, primitives, artifacts):
    last = primitives[-1]
    with Gaveron(gaveron, primitives, artifacts) as app:
        seen = app.mark()
        app.click(last.label)
        app.wait_for_line("set shape to: %d" % last.type, since=seen)
        assert app.app.poll() is None, "gaveron ended before its line was read"
        assert app.close() == 0


def test_lines_printed_before_sigterm_are_kept(gaveron, primitives, artifacts):
    second = primitives[1]
    with Gaveron(gaveron, primitives, artifacts) as app:
        app.settled_screenshot()
        app.click(second.label)
        # The new picture shows the click has been handled, and so its line printed, without
        # reading the output first.
        app.settled_screenshot(changed=True)
        app.app.send_signal(signal.SIGTERM)
        assert app.wait_exit() == -signal.SIGTERM
        app.wait_for_line("set shape to: %d" % second.type)
