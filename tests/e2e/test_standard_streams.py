"""The viewer started with standard descriptors closed, and with a standard output that fails.

Closed descriptors are taken again on /dev/null before anything else opens one, so the X
connection never lands on 0, 1 or 2 (with 1 closed, every trace line would go into the X
socket and the window would hang). A standard output that cannot be written (its reader gone,
a full disk) ends the trace with one line on standard error; the window goes on and Escape
still ends the viewer with status 0.
"""

import os
import time

import pytest
from harness import CLOSED, Gaveron, is_yellow
from panel_layout import FIRST_CANVAS_BOX

QUIET = 0.7  # seconds to wait for something that must not come


def check_window_answers(app):
    """The window draws what a control asks (the wireframe, yellow) and Escape ends it with 0."""
    app.click("Wire")
    app.settled_screenshot("wire", condition=lambda s: s.count(is_yellow, FIRST_CANVAS_BOX) > 500)
    assert app.close() == 0, "Escape did not end the viewer with 0; it said %r" % app.stderr_lines()


@pytest.mark.parametrize("closed", [(1,), (0, 1, 2), (0,), (2,)], ids=["stdout", "all three", "stdin", "stderr"])
def test_closed_standard_descriptors_are_taken_on_dev_null(gaveron, primitives, artifacts, closed):
    stdout = CLOSED if 1 in closed else os.open(os.devnull, os.O_WRONLY)
    others = tuple(d for d in closed if d != 1)
    try:
        with Gaveron(gaveron, primitives, artifacts, stdout=stdout, closed=others) as app:
            for descriptor in closed:
                where = os.readlink("/proc/%d/fd/%d" % (app.app.pid, descriptor))
                assert where == os.devnull, "descriptor %d of the viewer is %s" % (descriptor, where)
            check_window_answers(app)
    finally:
        if stdout != CLOSED:
            os.close(stdout)


def wait_for_stderr(app, count, timeout=20):
    deadline = time.monotonic() + timeout
    while len(app.stderr_lines()) < count and time.monotonic() < deadline:
        time.sleep(0.1)
    return app.stderr_lines()


def reader_gone_after_one_line():
    """A pipe whose reader takes one line and goes (gaveron | head -n 1): its write end."""
    read_end, write_end = os.pipe()
    return write_end, lambda: _read_one_line_and_close(read_end), "Broken pipe"


def _read_one_line_and_close(read_end):
    with os.fdopen(read_end, "rb") as reader:
        line = reader.readline()
    assert line == b"establishing GL context\n", "the first trace line was %r" % line


def full_disk():
    """/dev/full: every write fails with ENOSPC."""
    return os.open("/dev/full", os.O_WRONLY), lambda: None, "No space left on device"


@pytest.mark.parametrize("target", [reader_gone_after_one_line, full_disk], ids=["reader gone", "disk full"])
def test_failed_trace_write_ends_the_trace_not_the_viewer(gaveron, primitives, artifacts, target):
    stdout, after_start, reason = target()
    try:
        with Gaveron(gaveron, primitives, artifacts, stdout=stdout) as app:
            os.close(stdout)
            stdout = None
            after_start()
            # a click makes a trace line; the viewer neither dies of SIGPIPE nor stops answering
            app.click("Smooth")
            said = wait_for_stderr(app, 1)
            assert said == ["gaveron: cannot write the trace to standard output: %s; no more trace lines" % reason], (
                "on standard error: %r" % said)
            assert app.app.poll() is None, "the viewer ended with %s" % app.app.returncode
            # later events write nothing, and say nothing more
            app.click("Smooth")
            time.sleep(QUIET)
            assert len(app.stderr_lines()) == 1, "on standard error: %r" % app.stderr_lines()
            check_window_answers(app)
    finally:
        if stdout is not None:
            os.close(stdout)
