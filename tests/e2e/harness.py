"""Drive the real gaveron binary under its own Xvfb.

Python standard library only, plus the X tools xdotool, xdpyinfo (x11-utils), xwininfo and
ImageMagick's import/convert.

Typical use:

    with Gaveron(binary, artifacts="build/e2e-artifacts/mytest") as app:
        app.click("Cylinder")
        app.wait_for_line("set shape to: 1")
        shot = app.screenshot("cylinder")
        assert shot.count(is_lit_grey, app.canvas_box()) > 1000
        assert app.close() == 0

Everything the harness starts (Xvfb, the viewer) is ended when the `with` block ends, also
when a check fails, the test is interrupted or the test process itself is killed.

Control positions live in one table, CONTROLS, in window coordinates of the 800 x 600
window; `point(name)`, `control_box(name)` and `slider_track(name)` place them for the
window's current size (after a resize the canvas and the panel's place and width scale, the
panel's rows keep their 20-pixel height).
"""

import atexit
import ctypes
import os
import queue
import select
import shutil
import signal
import subprocess
import sys
import threading
import time

WINDOW_TITLE = "Gaveron"
WINDOW_SIZE = (800, 600)

# The X screen is larger than the largest window any test makes (1600 x 1200), so a resized
# window is never clipped by the screen.
SCREEN_SIZE = (1700, 1300)

# Window geometry at 800 x 600. The canvas sits at (10, 10), 640 x 580. The panel is a
# vertical pack at x = 650, y = 30, 150 wide, framed by FL_DOWN_FRAME (2 pixels a side); it
# stretches its three sections to its inner width, and each section stretches its controls
# (20 pixels high) to its own inner width and stacks them without gaps, the sections 30
# pixels apart:
#   Render  y  32..116: Wire 34, Smooth 54, Fill 74, Show Normal 94
#   Shape   y 146..330: Cube 148, Cylinder 168, Cone 188, Sphere 208, Special 228,
#                       "SegmentsX" 248, its slider 268, "SegmentsY" 288, its slider 308
#   Camera  y 360..526: "RotateX" 362, slider 382, "RotateY" 402, slider 422,
#                       "RotateZ" 442, slider 462, "Scale" 482, slider 502
# Controls span x 654..796. A value slider shows its value in a 35-pixel box on its left;
# its track runs inside a 2-pixel frame, from x 691 to 793.
CANVAS_BOX = (10, 10, 640, 580)  # x, y, width, height
PANEL_LEFT = 650
PANEL_TOP = 30
CONTROL_LEFT = 654
CONTROL_WIDTH = 142
CONTROL_HEIGHT = 20
SLIDER_TRACK = (691, 793)  # first and last x of a value slider's track, inside its frame

_CONTROL_TOPS = {
    "Wire": 34,
    "Smooth": 54,
    "Fill": 74,
    "Show Normal": 94,
    "Cube": 148,
    "Cylinder": 168,
    "Cone": 188,
    "Sphere": 208,
    "Special": 228,
    "SegmentsX": 268,
    "SegmentsY": 308,
    "RotateX": 382,
    "RotateY": 422,
    "RotateZ": 462,
    "Scale": 502,
}
SLIDERS = ("SegmentsX", "SegmentsY", "RotateX", "RotateY", "RotateZ", "Scale")
SHAPE_BUTTONS = ("Cube", "Cylinder", "Cone", "Sphere", "Special")

# name -> (x, y) centre in an 800 x 600 window. A slider's entry is the centre of its track.
CONTROLS = {
    name: (
        (SLIDER_TRACK[0] + SLIDER_TRACK[1]) // 2 if name in SLIDERS else CONTROL_LEFT + CONTROL_WIDTH // 2,
        top + CONTROL_HEIGHT // 2,
    )
    for name, top in _CONTROL_TOPS.items()
}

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


class Gaveron:
    """One gaveron process on its own Xvfb display.

    Gaveron(binary, artifacts=None, screen=SCREEN_SIZE, env=None)
      binary:    path of the gaveron executable.
      artifacts: directory for screenshots (created); default $GAVERON_E2E_ARTIFACTS or
                 a directory under /tmp.
      env:       extra environment variables for the viewer.

    start() (also called by `with`) starts Xvfb and the viewer, waits for its window and for
    the first "establishing GL context" line. stop() kills whatever is still running; it is
    called when the `with` block ends and at interpreter exit.
    """

    def __init__(self, binary, artifacts=None, screen=SCREEN_SIZE, env=None):
        self.binary = os.path.abspath(binary)
        self.artifacts = artifacts or os.environ.get("GAVERON_E2E_ARTIFACTS") or "/tmp/gaveron-e2e-%d" % os.getpid()
        os.makedirs(self.artifacts, exist_ok=True)
        self.screen = screen
        self.extra_env = dict(env or {})
        self.display = None
        self.xvfb = None
        self.app = None
        self.window = None
        self.lines = []  # every stdout line so far, without its line break
        self._seen = 0  # lines before this index were handed to the caller (a mark or a match)
        self._queue = queue.Queue()
        self._reader = None
        self._shots = 0
        self._last_settled = None

    # ----- lifetime -------------------------------------------------------------------

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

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
        self._start_xvfb()
        env = dict(os.environ)
        env.update({"DISPLAY": self.display, "LIBGL_ALWAYS_SOFTWARE": "1"})
        env.update(self.extra_env)
        self.app = subprocess.Popen(
            [self.binary],
            env=env,
            stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            start_new_session=True,
            preexec_fn=_end_with_parent,
        )
        self._reader = threading.Thread(target=self._read_stdout, daemon=True)
        self._reader.start()
        threading.Thread(target=self._drain_stderr, daemon=True).start()
        self.window = self._find_window(timeout)
        self.wait_for_line("establishing GL context", timeout=timeout, since=0)

    def stop(self):
        """End the viewer and Xvfb if they still run. Safe to call more than once.

        Each gets SIGTERM first (Xvfb then removes its lock file and socket), SIGKILL if it
        has not gone within a few seconds.
        """
        for proc in (self.app, self.xvfb):
            if proc is None or proc.poll() is not None:
                continue
            for sig, grace in ((signal.SIGTERM, 5), (signal.SIGKILL, 10)):
                try:
                    os.killpg(proc.pid, sig)
                except OSError:
                    pass
                try:
                    proc.wait(timeout=grace)
                    break
                except subprocess.TimeoutExpired:
                    pass
        if self.xvfb is not None and self.display:
            self._remove_stale_lock(int(self.display[1:]), self.xvfb.pid)
        if self in _live:
            _live.remove(self)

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
                ["Xvfb", "-displayfd", str(ready_write), "-screen", "0", "%dx%dx24" % self.screen, "-nolisten", "tcp",
                 "-noreset"],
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

    def _read_stdout(self):
        for raw in self.app.stdout:
            self._queue.put(raw.decode("utf-8", "replace").rstrip("\n"))
        self._queue.put(None)

    def _drain_stderr(self):
        self.stderr = b""
        for raw in self.app.stderr:
            self.stderr += raw

    def _x(self, *args, check=True, timeout=20):
        """Run an X tool on this display and return its stdout text."""
        env = dict(os.environ, DISPLAY=self.display)
        done = subprocess.run(list(args), env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
        if check and done.returncode != 0:
            raise HarnessError("%s failed: %s" % (" ".join(args), done.stderr.decode(errors="replace").strip()))
        return done.stdout.decode(errors="replace")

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

    def _scale(self, x, y):
        # the toolkit scales a child's edges in integers, rounding halves up
        w, h = self.size()
        return (x * w + WINDOW_SIZE[0] // 2) // WINDOW_SIZE[0], (y * h + WINDOW_SIZE[1] // 2) // WINDOW_SIZE[1]

    def _panel_point(self, x, y):
        # A resize scales the panel's place and width with the window, but the packs stack
        # their controls at their own 20-pixel height again: below the panel's top, rows keep
        # their distances.
        return self._scale(x, 0)[0], self._scale(0, PANEL_TOP)[1] + (y - PANEL_TOP)

    def _panel_span(self):
        # the panel's right edge is the window's, so only its left edge moves in proportion
        return self._scale(PANEL_LEFT, 0)[0], self.size()[0]

    def point(self, name):
        """Window coordinates of a control's centre (see CONTROLS), for the current size."""
        return self._panel_point(*CONTROLS[name])

    def control_box(self, name):
        """(x, y, width, height) of a control (a slider: the whole slider with its value box)."""
        panel_left, panel_right = self._panel_span()
        left = panel_left + (CONTROL_LEFT - PANEL_LEFT)
        right = panel_right - (WINDOW_SIZE[0] - (CONTROL_LEFT + CONTROL_WIDTH))
        return left, self.point(name)[1] - CONTROL_HEIGHT // 2, right - left, CONTROL_HEIGHT

    def slider_track(self, name):
        """(first x, last x, y) of a slider's track, for the current window size."""
        left, top, width, _ = self.control_box(name)
        # the value box keeps its width; the track takes the rest of the control
        return (left + SLIDER_TRACK[0] - CONTROL_LEFT, left + width - (CONTROL_LEFT + CONTROL_WIDTH - SLIDER_TRACK[1]),
                top + CONTROL_HEIGHT // 2)

    def canvas_box(self):
        """(x, y, width, height) of the canvas, scaled to the current window size."""
        x0, y0 = self._scale(CANVAS_BOX[0], CANVAS_BOX[1])
        x1, y1 = self._scale(CANVAS_BOX[0] + CANVAS_BOX[2], CANVAS_BOX[1] + CANVAS_BOX[3])
        return x0, y0, x1 - x0, y1 - y0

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

    def resize(self, width, height, timeout=20):
        """Resize the window and wait until the X server reports the new size."""
        self._x("xdotool", "windowsize", self.window, str(width), str(height))
        deadline = time.monotonic() + timeout
        while self.size() != (width, height):
            if time.monotonic() > deadline:
                raise HarnessError("window did not become %dx%d, is %s" % (width, height, self.size()))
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
            self._shots += 1
            image.path = os.path.join(self.artifacts, "%02d-%s.png" % (self._shots, name))
            save_png(image, image.path)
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


def run_checks(checks):
    """Run named check functions in order, print each result, and return an exit status.

    checks: list of (name, function). Every check runs even after one fails, so a single
    run reports everything that is wrong.
    """
    failures = 0
    for name, check in checks:
        started = time.monotonic()
        try:
            check()
            print("PASS %s (%.1f s)" % (name, time.monotonic() - started), flush=True)
        except Exception as error:  # report and go on with the next check
            failures += 1
            print("FAIL %s: %s: %s" % (name, type(error).__name__, error), flush=True)
    print("%d of %d checks failed" % (failures, len(checks)) if failures else "all %d checks passed" % len(checks))
    return 1 if failures else 0


def expect(condition, message):
    """Fail the current check with message unless condition holds."""
    if not condition:
        raise AssertionError(message)


def escape_closes_with_status_0(app):
    """The last check of a session: Escape closes the window and gaveron exits with 0."""
    status = app.close()
    expect(status == 0, "gaveron exited with %s" % status)


def main(checks):
    """A test script's entry: run the checks in one session and exit with its status."""
    try:
        sys.exit(run_session(checks))
    except HarnessError as error:
        print("FAIL setting up: %s" % error)
        sys.exit(1)


def run_session(checks, argv=None):
    """Start gaveron (its path is argv[1]) on its own display, run the checks against it.

    checks: list of (name, function taking the Gaveron). They share one process and run in
    order, so a check may rely on the state the earlier ones left. Returns an exit status for
    sys.exit. Screenshots go to $GAVERON_E2E_ARTIFACTS (ctest sets it per test).
    """
    argv = sys.argv if argv is None else argv
    if len(argv) != 2:
        print("usage: %s PATH_TO_GAVERON" % os.path.basename(argv[0]), file=sys.stderr)
        return 2
    with Gaveron(argv[1]) as app:
        print("gaveron on display %s, screenshots in %s" % (app.display, app.artifacts), flush=True)
        return run_checks([(name, (lambda check=check: check(app))) for name, check in checks])
