"""Drive the real gaveron binary under its own Xvfb.

Python standard library only, plus the X tools xdotool, xdpyinfo, xwininfo and xprop
(x11-utils), ImageMagick's import/convert, and a window manager where a test asks for one.

Typical use (the tests get one from the `app` fixture of tests/conftest.py):

    with Gaveron(binary, catalog.read(gaveron_mesh), artifacts="build/e2e-artifacts/mytest") as app:
        app.click("Cylinder")
        app.wait_for_line("set shape to: 1")
        shot = app.screenshot("cylinder")
        assert shot.count(is_lit_grey, app.canvas_box()) > 1000
        assert app.close() == 0

Everything the harness starts (Xvfb, a window manager, the viewer) is ended when the `with`
block ends, also when a check fails, the test is interrupted or the test process itself is
killed. An XServer alone serves a test that runs the viewer itself (one that must fail to start).

The controls' places come from panel_layout, for the window's current size; the canvas's box
is read from the X server, where the canvas is a window of its own.
"""

import atexit
import ctypes
import os
import queue
import re
import select
import shutil
import signal
import subprocess
import sys
import threading
import time

from panel_layout import PanelLayout

WINDOW_TITLE = "Gaveron"

# The X screen is larger than the largest window any test makes (1600 x 1200), so a resized
# window is never clipped by the screen.
SCREEN_SIZE = (1700, 1300)

# Pixels drawn by the canvas (8 bits a channel; software GL rounds, so allow a little).
CLEAR_COLOUR = (26, 26, 26)  # glClearColor(0.1, 0.1, 0.1)


def is_clear(rgb):
    """The canvas's clear colour, dark grey 0.1."""
    return all(abs(c - 26) <= 2 for c in rgb)


def is_lit_grey(rgb):
    """A lit surface pixel: neutral grey, clearly brighter than the clear colour."""
    r, g, b = rgb
    return max(r, g, b) - min(r, g, b) <= 6 and r >= 40


def is_yellow(rgb):
    """A wireframe pixel, colour (1, 1, 0), or a bright part of its antialiasing-free line."""
    r, g, b = rgb
    return r >= 150 and g >= 150 and b <= 90


def is_red(rgb):
    """The X axis or a normal line, colour (1, 0, 0)."""
    r, g, b = rgb
    return r >= 150 and g <= 60 and b <= 60


def is_green(rgb):
    """The Y axis, colour (0, 1, 0)."""
    r, g, b = rgb
    return g >= 150 and r <= 60 and b <= 60


def is_blue(rgb):
    """The Z axis, colour (0, 0, 1)."""
    r, g, b = rgb
    return b >= 150 and r <= 60 and g <= 60


class HarnessError(AssertionError):
    """A step of the harness did not happen in time (window, line, exit, picture)."""


class Image:
    """An RGB screenshot: `width`, `height` and `data` (packed bytes, 3 a pixel, rows top down).

    Coordinates are those of the window the shot was taken of (0, 0 is its top-left pixel).
    """

    def __init__(self, width, height, data, path=None):
        self.width = width
        self.height = height
        self.data = data
        self.path = path

    def pixel(self, x, y):
        """(r, g, b) at (x, y)."""
        i = 3 * (y * self.width + x)
        return tuple(self.data[i : i + 3])

    def crop(self, box):
        """A new Image of the box (x, y, width, height)."""
        x0, y0, w, h = box
        rows = [self.data[3 * ((y0 + y) * self.width + x0) : 3 * ((y0 + y) * self.width + x0 + w)] for y in range(h)]
        return Image(w, h, b"".join(rows))

    def _pixels(self, box):
        x0, y0, w, h = box if box else (0, 0, self.width, self.height)
        for y in range(y0, y0 + h):
            start = 3 * (y * self.width + x0)
            row = self.data[start : start + 3 * w]
            for i in range(w):
                yield x0 + i, y, (row[3 * i], row[3 * i + 1], row[3 * i + 2])

    def count(self, predicate, box=None):
        """Number of pixels in box (default: all) whose (r, g, b) satisfies predicate."""
        return sum(1 for _, _, rgb in self._pixels(box) if predicate(rgb))

    def points(self, predicate, box=None):
        """The (x, y) of every pixel in box satisfying predicate."""
        return [(x, y) for x, y, rgb in self._pixels(box) if predicate(rgb)]

    def bbox(self, predicate, box=None):
        """(left, top, right, bottom), inclusive, of the pixels satisfying predicate; None if none."""
        pts = self.points(predicate, box)
        if not pts:
            return None
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        return min(xs), min(ys), max(xs), max(ys)

    def row_extent(self, y, predicate, x0=0, x1=None):
        """(first x, last x) of the pixels in row y, x0 <= x < x1, satisfying predicate; None if none."""
        x1 = self.width if x1 is None else x1
        xs = [x for x in range(x0, x1) if predicate(self.pixel(x, y))]
        return (xs[0], xs[-1]) if xs else None

    def column_extent(self, x, predicate, y0=0, y1=None):
        """(first y, last y) of the pixels in column x satisfying predicate; None if none."""
        y1 = self.height if y1 is None else y1
        ys = [y for y in range(y0, y1) if predicate(self.pixel(x, y))]
        return (ys[0], ys[-1]) if ys else None

    def describe(self, x, y):
        """Text naming a pixel, its colour and the file it came from, for failure messages."""
        return "pixel (%d, %d) is %s in %s" % (x, y, self.pixel(x, y), self.path or "<unsaved image>")


def _read_ppm(blob):
    """Parse a binary PPM (P6, maxval 255) into (width, height, data)."""
    fields = []
    pos = 0
    while len(fields) < 4:
        while blob[pos : pos + 1].isspace():
            pos += 1
        if blob[pos : pos + 1] == b"#":
            pos = blob.index(b"\n", pos) + 1
            continue
        end = pos
        while not blob[end : end + 1].isspace():
            end += 1
        fields.append(blob[pos:end])
        pos = end
    pos += 1  # the single whitespace after maxval
    if fields[0] != b"P6" or fields[3] != b"255":
        raise HarnessError("unexpected image format %r" % fields)
    width, height = int(fields[1]), int(fields[2])
    return width, height, blob[pos : pos + 3 * width * height]


def _end_with_parent():
    # Runs in the child before exec: ask the kernel for SIGTERM when the test process dies,
    # even by SIGKILL (a CTest timeout), so neither Xvfb nor the viewer outlives it.
    try:
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, int(signal.SIGTERM), 0, 0, 0)
    except (OSError, AttributeError):
        pass


PR_SET_PDEATHSIG = 1


class _Running:
    """What start() begins, a `with` block holds: stop() ends it when the block ends."""

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()
        return False


class XServer(_Running):
    """One Xvfb of its own, on a display number it picks itself, and a window manager if asked.

    XServer(screen=SCREEN_SIZE, depth=24, extra_args=(), window_manager=None)
      depth:          the screen's bits a pixel (at 8, Xvfb offers no GLX).
      extra_args:     more Xvfb arguments, such as ("-extension", "GLX") for a display without GLX.
      window_manager: a command that manages the windows (it gets DISPLAY), started once the
                      server accepts connections; None for none, as a bare Xvfb has.

    start() (also called by `with`) and stop(), which is safe to call more than once.
    `display` is the display's name (":N") once started; run(*command) runs an X tool on it.
    """

    def __init__(self, screen=SCREEN_SIZE, depth=24, extra_args=(), window_manager=None):
        self.screen = screen
        self.depth = depth
        self.extra_args = tuple(extra_args)
        self.window_manager = tuple(window_manager) if window_manager else None
        self.display = None
        self.xvfb = None
        self.manager = None

    def start(self):
        _live.append(self)
        try:
            self._start_xvfb()
            if self.window_manager:
                self._start_window_manager()
        except BaseException:
            self.stop()
            raise
        return self

    def stop(self):
        """End the window manager and Xvfb if they still run."""
        for proc in (self.manager, self.xvfb):
            _end(proc)
        if self.xvfb is not None and self.display:
            self._remove_stale_lock(int(self.display[1:]), self.xvfb.pid)
        for proc in (self.manager, self.xvfb):
            if proc is not None and proc.stderr is not None:
                proc.stderr.close()
        if self in _live:
            _live.remove(self)

    def env(self, extra=None):
        """The environment of a program on this display."""
        env = dict(os.environ, DISPLAY=self.display)
        env.update(extra or {})
        return env

    def run(self, *args, check=True, timeout=20):
        """Run an X tool on this display and return its stdout text."""
        done = subprocess.run(list(args), env=self.env(), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=timeout)
        if check and done.returncode != 0:
            raise HarnessError("%s failed: %s" % (" ".join(args), done.stderr.decode(errors="replace").strip()))
        return done.stdout.decode(errors="replace")

    @staticmethod
    def _remove_stale_lock(number, pid):
        # a killed server leaves its lock file and socket behind; remove them only if they
        # are still the ones our server made
        lock = "/tmp/.X%d-lock" % number
        try:
            with open(lock) as f:
                owner = int(f.read().strip() or 0)
        except (OSError, ValueError):
            return
        if owner == pid:
            for path in (lock, "/tmp/.X11-unix/X%d" % number):
                try:
                    os.remove(path)
                except OSError:
                    pass

    def _start_xvfb(self):
        """Start Xvfb on a display number it picks itself.

        Xvfb takes the first number whose lock it can create and writes it to -displayfd once it
        accepts connections, so two tests starting at once can never share a display (probing a
        number first and then starting a server on it races with the other test).
        """
        if not shutil.which("Xvfb"):
            raise HarnessError("Xvfb is not installed")
        ready_read, ready_write = os.pipe()
        try:
            proc = subprocess.Popen(
                ["Xvfb", "-displayfd", str(ready_write), "-screen", "0", "%dx%dx%d" % (self.screen + (self.depth,)), "-nolisten", "tcp",
                 "-noreset", *self.extra_args],
                stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL,
                stderr=subprocess.PIPE,
                start_new_session=True,
                preexec_fn=_end_with_parent,
                pass_fds=(ready_write,),
            )
        finally:
            os.close(ready_write)
        with os.fdopen(ready_read, "rb") as ready:
            readable, _, _ = select.select([ready], [], [], 30)
            number = ready.readline().strip() if readable else b""
        if not number.isdigit():
            if proc.poll() is None:
                os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
            raise HarnessError("Xvfb did not start: %s" % proc.stderr.read().decode("utf-8", "replace").strip())
        self.xvfb = proc
        self.display = ":%s" % number.decode()

    def _start_window_manager(self, timeout=20):
        """Start the window manager and wait until it has taken the root window's redirection."""
        if not shutil.which(self.window_manager[0]):
            raise HarnessError("%s is not installed" % self.window_manager[0])
        self.manager = subprocess.Popen(list(self.window_manager), env=self.env(), stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True,
                                        preexec_fn=_end_with_parent)
        deadline = time.monotonic() + timeout
        # a window manager announces itself on the root window (_NET_SUPPORTING_WM_CHECK)
        while "window id" not in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False):
            if self.manager.poll() is not None:
                raise HarnessError("%s ended with %s at start" % (self.window_manager[0], self.manager.returncode))
            if time.monotonic() > deadline:
                raise HarnessError("%s did not take the display within %s s" % (self.window_manager[0], timeout))
            time.sleep(0.1)


def _end(proc):
    """SIGTERM to a process group started by the harness, SIGKILL if it has not gone in a few seconds."""
    if proc is None or proc.poll() is not None:
        return
    for sig, grace in ((signal.SIGTERM, 5), (signal.SIGKILL, 10)):
        try:
            os.killpg(proc.pid, sig)
        except OSError:
            pass
        try:
            proc.wait(timeout=grace)
            return
        except subprocess.TimeoutExpired:
            pass


# Where the viewer's standard output goes (Gaveron's stdout=): TRACED, a pipe the harness reads
# the trace lines from; CLOSED, no descriptor 1 at all (gaveron >&-); or any open file
# descriptor, which the viewer gets as its own and the harness does not read.
TRACED = "traced"
CLOSED = "closed"


class Gaveron(_Running):
    """One gaveron process on its own Xvfb display.

    Gaveron(binary, primitives, artifacts=None, screen=SCREEN_SIZE, env=None, stdout=TRACED,
            closed=(), window_manager=None, wrapper=())
      binary:     path of the gaveron executable.
      primitives: the catalog (catalog.read(gaveron_mesh)), whose labels the radio buttons carry.
      artifacts:  directory for screenshots (created); default a directory under /tmp.
      env:        extra environment variables for the viewer.
      stdout:     where its standard output goes: TRACED, CLOSED or a file descriptor (above).
      closed:     more of its standard descriptors (0, 2) to close before it starts.
      window_manager: a window manager command to run on the display (see XServer).
      wrapper:    a command the viewer runs under, its words before the viewer's path (strace
                  and its options); it must end as the viewer does, with its status.

    start() (also called by `with`) starts Xvfb and the viewer, waits for its window and for
    the first "establishing GL context" line (when the trace is read; otherwise for the first
    picture: a lit grey cube). stop() kills whatever is still running; it is called when the
    `with` block ends and at interpreter exit.
    """

    def __init__(self, binary, primitives, artifacts=None, screen=SCREEN_SIZE, env=None, stdout=TRACED, closed=(),
                 window_manager=None, wrapper=()):
        self.binary = os.path.abspath(binary)
        self.wrapper = tuple(wrapper)
        self.primitives = primitives
        self.panel = PanelLayout(primitives.labels)
        self.artifacts = artifacts or "/tmp/gaveron-e2e-%d" % os.getpid()
        os.makedirs(self.artifacts, exist_ok=True)
        self.server = XServer(screen, window_manager=window_manager)
        self.extra_env = dict(env or {})
        self.stdout = stdout
        self.closed = tuple(closed) + ((1,) if stdout == CLOSED else ())
        self.display = None
        self.app = None
        self.stderr = b""
        self.window = None
        self.lines = []  # every stdout line so far, without its line break
        self._seen = 0  # lines before this index were handed to the caller (a mark or a match)
        self._queue = queue.Queue()
        self._readers = []  # the threads that read the viewer's stdout and stderr
        self._shots = 0
        self._last_settled = None

    # ----- lifetime -------------------------------------------------------------------

    def start(self, timeout=30):
        """Start Xvfb and the viewer; wait for the window and the first GL context line.

        On any failure everything started so far is stopped before the error propagates.
        """
        _live.append(self)
        try:
            self._start(timeout)
        except BaseException:
            self.stop()
            raise
        return self

    def _start(self, timeout):
        self.server.start()
        self.display = self.server.display
        traced = self.stdout == TRACED
        closed = self.closed

        def prepare():
            _end_with_parent()
            for descriptor in closed:
                os.close(descriptor)

        self.app = subprocess.Popen(
            [*self.wrapper, self.binary],
            env=self.server.env(dict({"LIBGL_ALWAYS_SOFTWARE": "1"}, **self.extra_env)),
            stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE if traced else subprocess.DEVNULL if self.stdout == CLOSED else self.stdout,
            stderr=subprocess.PIPE,
            start_new_session=True,
            preexec_fn=prepare,
        )
        readers = (self._read_stdout, self._drain_stderr) if traced else (self._drain_stderr,)
        self._readers = [threading.Thread(target=read, daemon=True) for read in readers]
        for reader in self._readers:
            reader.start()
        self.window = self._find_window(timeout)
        if traced:
            self.wait_for_line("establishing GL context", timeout=timeout, since=0)
        else:
            self.settled_screenshot(timeout=timeout, condition=lambda s: s.count(is_lit_grey, self.canvas_box()) > 1000)

    def stop(self):
        """End the viewer, then the X server, if they still run. Safe to call more than once.

        Each gets SIGTERM first (Xvfb then removes its lock file and socket), SIGKILL if it
        has not gone within a few seconds.
        """
        _end(self.app)
        self.server.stop()
        # the pipes reach their end with the process; close them once they are read
        for reader in self._readers:
            reader.join(timeout=5)
        if self.app is not None and not any(reader.is_alive() for reader in self._readers):
            for pipe in (self.app.stdout, self.app.stderr):
                if pipe is not None:
                    pipe.close()
        if self in _live:
            _live.remove(self)

    def _read_stdout(self):
        # a byte that is not UTF-8 (a key's raw byte) is kept: line.encode("utf-8", "surrogateescape")
        for raw in self.app.stdout:
            self._queue.put(raw.decode("utf-8", "surrogateescape").rstrip("\n"))
        self._queue.put(None)

    def _drain_stderr(self):
        for raw in self.app.stderr:
            self.stderr += raw

    def stderr_lines(self):
        """The lines the viewer has written on standard error so far."""
        return self.stderr.decode("utf-8", "replace").splitlines()

    def final_stderr_lines(self, timeout=10):
        """Every line the viewer wrote on standard error, once it has ended and they are all read."""
        for reader in self._readers:
            reader.join(timeout=timeout)
        return self.stderr_lines()

    def _x(self, *args, check=True, timeout=20):
        """Run an X tool on this display and return its stdout text."""
        return self.server.run(*args, check=check, timeout=timeout)

    def _find_window(self, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.app.poll() is not None:
                raise HarnessError("gaveron exited with %s before showing its window" % self.app.returncode)
            found = self._x("xdotool", "search", "--name", "^%s$" % WINDOW_TITLE, check=False).split()
            for wid in found:
                if self._x("xwininfo", "-id", wid, check=False).find("Map State: IsViewable") >= 0:
                    return wid
            time.sleep(0.1)
        raise HarnessError("no window named %r within %s s" % (WINDOW_TITLE, timeout))

    # ----- the trace on standard output -----------------------------------------------

    def _pump(self, timeout):
        try:
            line = self._queue.get(timeout=timeout)
        except queue.Empty:
            return False
        if line is None:
            self._queue.put(None)  # keep the end marker for later readers
            return None
        self.lines.append(line)
        return True

    def mark(self):
        """An index into the trace: pass it as `since` to look only at later lines."""
        while self._pump(0):
            pass
        self._seen = len(self.lines)
        return self._seen

    def lines_since(self, mark):
        """Every line printed after mark (see mark())."""
        self.mark()
        return self.lines[mark:]

    def wait_for_line(self, text, timeout=20, since=None, exact=True):
        """Wait until a line equal to text (or containing it, exact=False) appears after since.

        since defaults to the first line not yet handed to the caller (by a mark, lines_since or
        an earlier match), so a line printed between an action and this call still counts.
        Returns the index of the line. Raises HarnessError, quoting the lines seen, on timeout.
        """
        start = self._seen if since is None else since
        deadline = time.monotonic() + timeout
        checked = start
        while True:
            for i in range(checked, len(self.lines)):
                if (self.lines[i] == text) if exact else (text in self.lines[i]):
                    self._seen = max(self._seen, i + 1)
                    return i
            checked = len(self.lines)
            left = deadline - time.monotonic()
            if left <= 0:
                break
            if self._pump(min(left, 0.2)) is None and self._queue.qsize() <= 1:
                break  # the viewer closed its output
        raise HarnessError("no line %r within %s s; lines since: %r" % (text, timeout, self.lines[start:][-20:]))

    # ----- the window -----------------------------------------------------------------

    def geometry(self):
        """(x, y, width, height) of the window on the screen."""
        info = self._x("xwininfo", "-id", self.window)
        fields = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            fields[key] = value.strip()
        return (
            int(fields["Absolute upper-left X"]),
            int(fields["Absolute upper-left Y"]),
            int(fields["Width"]),
            int(fields["Height"]),
        )

    def size(self):
        """(width, height) of the window."""
        return self.geometry()[2:]

    def point(self, name):
        """Window coordinates of a control's centre (a slider's track's), for the current size."""
        return self.panel.point(name, self.size())

    def control_box(self, name):
        """(x, y, width, height) of a control (a slider: the whole slider with its value box)."""
        return self.panel.control_box(name, self.size())

    def slider_track(self, name):
        """(first x, last x, y) of a slider's track, for the current window size."""
        return self.panel.slider_track(name, self.size())

    def canvas_box(self):
        """(x, y, width, height) of the canvas in the window, as the X server has its window.

        X makes no window smaller than 1 x 1, so a canvas squeezed to nothing reads as 1 high.
        """
        tree = self._x("xwininfo", "-tree", "-id", self.window)
        # a child's line: "0x200004 (has no name): ()  640x580+10+10  +11+30"
        boxes = re.findall(r"^\s+0x[0-9a-f]+ .*\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+[+-]\d+[+-]\d+$", tree, re.M)
        if len(boxes) != 1:
            raise HarnessError("expected the canvas as the window's one child window: %s" % tree)
        width, height, x, y = (int(v) for v in boxes[0])
        return x, y, width, height

    def canvas_centre(self):
        """Window coordinates of the canvas's centre, where the origin projects."""
        x, y, w, h = self.canvas_box()
        return x + w // 2, y + h // 2

    def _where(self, target):
        return self.point(target) if isinstance(target, str) else target

    def move(self, target):
        """Move the pointer to a control name or window coordinates (x, y)."""
        x, y = self._where(target)
        self._x("xdotool", "mousemove", "--window", self.window, str(x), str(y))

    def click(self, target, button=1):
        """Click a control name or window coordinates (x, y)."""
        self.move(target)
        time.sleep(0.1)
        self._x("xdotool", "mousedown", str(button))
        time.sleep(0.1)
        self._x("xdotool", "mouseup", str(button))

    def drag(self, start, end, steps=4, pause=0.15):
        """Press at start, move in steps to end, release; both a control name or (x, y).

        The pauses let the toolkit see the press, each motion and the release as separate
        events.
        """
        x0, y0 = self._where(start)
        x1, y1 = self._where(end)
        self.move((x0, y0))
        time.sleep(pause)
        self._x("xdotool", "mousedown", "1")
        time.sleep(pause)
        for i in range(1, steps + 1):
            self.move((x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps))
            time.sleep(pause)
        self._x("xdotool", "mouseup", "1")
        time.sleep(pause)

    def drag_slider(self, name, fraction, start=0.5):
        """Press a slider's track at fraction start (0..1) and drag to fraction.

        Pressing off the knob first moves the value to the press point. A fraction below 0 or
        above 1 drags past the track's end, which reaches the bound (a click on the track's
        last pixel stops one step short).
        """
        left, right, y = self.slider_track(name)
        at = lambda f: round(left + (right - left) * f)  # noqa: E731
        self.drag((at(start), y), (at(fraction), y))

    def key(self, keysym, over=None):
        """Press and release a key (an X keysym such as "a", "Escape", "Right").

        over: a control name or (x, y) to move the pointer to first (keys go to the window
        under the pointer when no window manager runs).
        """
        if over is not None:
            self.move(over)
            time.sleep(0.05)
        self._x("xdotool", "key", keysym)

    def key_down(self, keysym):
        """Press a key and keep it down (see key_up)."""
        self._x("xdotool", "keydown", keysym)

    def key_up(self, keysym):
        """Release a key pressed with key_down."""
        self._x("xdotool", "keyup", keysym)

    def title(self):
        """The window's title as the X server has it."""
        return self._x("xdotool", "getwindowname", self.window).strip()

    def window_property(self, name):
        """The window's X property name as xprop prints it ("WM_CLASS(STRING) = ...")."""
        return self._x("xprop", "-id", self.window, name).strip()

    def resize(self, width, height, timeout=20, expect=None):
        """Resize the window and wait until the X server reports the new size.

        expect: the size the window should take instead, (width, height), where a window manager
        holds it to its size range.
        """
        self._x("xdotool", "windowsize", self.window, str(width), str(height))
        expect = expect or (width, height)
        deadline = time.monotonic() + timeout
        while self.size() != expect:
            if time.monotonic() > deadline:
                raise HarnessError("window did not become %dx%d, is %s" % (expect + (self.size(),)))
            time.sleep(0.05)

    # ----- pictures -------------------------------------------------------------------

    def screenshot(self, name=None):
        """Grab the window's pixels; save them as <artifacts>/<name>.png when name is given.

        Returns an Image in window coordinates.
        """
        x, y, w, h = self.geometry()
        blob = subprocess.run(
            ["import", "-display", self.display, "-window", "root", "-depth", "8", "-crop", "%dx%d+%d+%d" % (w, h, x, y), "ppm:-"],
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            check=True,
            timeout=30,
        ).stdout
        width, height, data = _read_ppm(blob)
        image = Image(width, height, data)
        if name:
            self._save(image, name)
        return image

    def settled_screenshot(self, name=None, timeout=20, condition=None, changed=False):
        """A screenshot taken once consecutive grabs agree (and condition(image) holds).

        The canvas redraws continuously, so grabs that agree mean the settings in force have
        reached the picture. changed=True: the caller has just changed something that must
        show, so also wait until the picture differs from the last settled one (a busy
        machine may not have drawn the next frame yet). Raises HarnessError on timeout,
        saving the last grab.
        """
        before = self._last_settled
        deadline = time.monotonic() + timeout
        previous = self.screenshot()
        while True:
            time.sleep(0.15)
            current = self.screenshot()
            ready = current.data == previous.data and (condition is None or condition(current))
            if ready and changed and before is not None:
                ready = (current.width, current.height, current.data) != (before.width, before.height, before.data)
            if ready:
                break
            if time.monotonic() > deadline:
                self._save(current, (name or "unsettled") + "-timeout")
                raise HarnessError("the picture did not settle%s within %s s; last grab %s" % (
                    "" if condition is None and not changed else " into the expected state", timeout, current.path))
            previous = current
        if name:
            self._save(current, name)
        self._last_settled = current
        return current

    def _save(self, image, name):
        self._shots += 1
        image.path = os.path.join(self.artifacts, "%02d-%s.png" % (self._shots, name))
        save_png(image, image.path)

    # ----- ending ---------------------------------------------------------------------

    def close(self, timeout=20):
        """Press Escape over the window and return the viewer's exit status."""
        self.key("Escape", over=self.canvas_centre())
        return self.wait_exit(timeout)

    def wait_exit(self, timeout=20):
        """Wait for the viewer to end and return its exit status."""
        try:
            return self.app.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise HarnessError("gaveron still runs %s s after being closed" % timeout)


def save_png(image, path):
    """Write an Image as a PNG file (through ImageMagick's convert)."""
    header = b"P6\n%d %d\n255\n" % (image.width, image.height)
    # no time stamps in the file: the same picture gives the same bytes
    subprocess.run(["convert", "ppm:-", "-strip", "-define", "png:exclude-chunks=date,time", path],
                   input=header + image.data, check=True, timeout=30)


_live = []


def _stop_all(*_):
    for app in list(_live):
        app.stop()


def _on_signal(signum, _frame):
    _stop_all()
    sys.exit(128 + signum)


atexit.register(_stop_all)
# SIGINT already raises KeyboardInterrupt, which ends the `with` block; a terminating signal
# must do the same. A handler the importing program installed itself is left alone.
for _sig in (signal.SIGTERM, signal.SIGHUP):
    if signal.getsignal(_sig) == signal.SIG_DFL:
        signal.signal(_sig, _on_signal)

