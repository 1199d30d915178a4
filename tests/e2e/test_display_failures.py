"""What the viewer says when its display cannot serve it: no OpenGL there, or the X server gone.

Each case is one line on standard error naming the program, and status 1 (the window would
otherwise stay grey, or the toolkit's bare report would name no program).
"""

import signal
import subprocess

import pytest
from harness import Gaveron, XServer


@pytest.mark.parametrize("setup", [{"extra_args": ("-extension", "GLX")}, {"depth": 8}],
                         ids=["GLX turned off", "8 bits a pixel"])
def test_display_without_glx_one_line_status_1(gaveron, setup):
    with XServer(**setup) as server:
        done = subprocess.run([gaveron], env=server.env({"LIBGL_ALWAYS_SOFTWARE": "1"}), stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
        said = done.stderr.decode(errors="replace").splitlines()
        assert done.returncode == 1, "status %d, said %r" % (done.returncode, said)
        assert said == ["gaveron: display '%s' offers no OpenGL (no GLX extension)" % server.display], said
        assert done.stdout == b"", "wrote %r to standard output" % done.stdout
        # no window was left behind on the display
        assert server.run("xdotool", "search", "--name", "^Gaveron$", check=False).split() == []


def test_x_server_going_away_names_the_program_status_1(gaveron, primitives, artifacts):
    with Gaveron(gaveron, primitives, artifacts) as app:
        app.settled_screenshot()
        app.server.xvfb.send_signal(signal.SIGTERM)
        status = app.wait_exit()
        assert status == 1, "status %d, said %r" % (status, app.stderr_lines())
        said = app.final_stderr_lines()
        assert said == ["gaveron: X I/O error"], said
