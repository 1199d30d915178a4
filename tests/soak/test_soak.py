"""Soak of the real viewer: a seeded random mix of events for a bounded time.

    pytest-3 -c tests/pytest.ini tests/soak/test_soak.py --gaveron GAVERON --gaveron-mesh GAVERON_MESH \
        [--soak-seconds 60] [--soak-seed N] [--artifacts DIR]

Starts gaveron under its own Xvfb (tests/e2e/harness.py) and, until the time is up, sends
clicks on every check and radio button, clicks and drags on every slider (also past both
ends), key presses over the canvas and window resizes from 1 x 1 and 800 x 1 (the canvas then
zero pixels high) up to 1600 x 1200, each excursion coming back to 800 x 600, where the canvas
must be 640 x 580 again and the controls are clicked. After every event the trace lines it
caused are checked: each line whole and of a known form, in order, and the exact lines where
the event determines them. The resident memory is read after the first 10 s and at the end
(both at 800 x 600, the least of several readings while the frames settle) and must grow by
less than 1 MiB; pictures taken along the way must show the canvas drawing; Escape must end
the viewer with status 0. The figures and the seed are printed; --soak-seed replays a run.
"""

import random
import re
import time

import harness
from panel_layout import CHECK_BUTTONS

INITIAL_CHECKS = {"Wire": 0, "Smooth": 0, "Fill": 1, "Show Normal": 0}
# bounds, whether the slider prints whole numbers, initial value
SLIDER_RANGES = {
    "SegmentsX": (3, 60, True, 10),
    "SegmentsY": (3, 60, True, 10),
    "RotateX": (-359, 359, False, 0),
    "RotateY": (-359, 359, False, 0),
    "RotateZ": (-359, 359, False, 0),
    "Scale": (0.1, 2.0, False, 1.0),
}
KEYS = "abcdefghijklmnopqrstuvwxyz0123456789"



def line_forms(primitives):
    """Every line the viewer may print, whole."""
    return [
        re.compile(r"value: -?\d+"),
        re.compile(r"value: -?\d+\.\d{6}"),
        re.compile(r"set shape to: (%s)" % "|".join(str(primitive.type) for primitive in primitives)),
        re.compile(r"establishing GL context"),
        re.compile(r"resize called"),
        re.compile(r"keyboard event: key pressed: [a-z0-9]"),
    ]


WARM_UP_SECONDS = 10
RSS_LIMIT_KIB = 1024
HOME_CANVAS = (640, 580)  # the canvas's size whenever the window is back at 800 x 600
QUIET = 0.25  # seconds without a new line after which an event's lines are taken as complete


class SoakFailure(AssertionError):
    pass


def resident_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise SoakFailure("no VmRSS for process %d" % pid)


class Soak:
    def __init__(self, app, rng, seconds):
        self.app = app
        self.rng = rng
        self.seconds = seconds
        self.line_forms = line_forms(app.primitives)
        self.checks = dict(INITIAL_CHECKS)
        # the viewer starts on the first radio button
        self.first_shape = app.primitives[0].label
        self.shape = self.first_shape
        self.sliders = {name: r[3] for name, r in SLIDER_RANGES.items()}
        self.size = (800, 600)
        self.counts = {}
        self.lines_checked = 0
        self.probes = []
        self.rss = {}
        self.excursions = 0

    # ----- reading what an event printed ----------------------------------------------------

    def collect(self, expected=(), quiet=QUIET, timeout=10):
        """The lines printed since the last collect: wait for the expected ones, then for quiet."""
        app = self.app
        start = len(app.lines)
        deadline = time.monotonic() + timeout
        for line in expected:
            try:
                app.wait_for_line(line, timeout=max(0.1, deadline - time.monotonic()), since=start)
            except harness.HarnessError as error:
                raise SoakFailure("expected %r: %s" % (line, error))
        last = len(app.lines)
        settled = time.monotonic()
        while time.monotonic() - settled < quiet:
            app.mark()
            if len(app.lines) != last:
                last = len(app.lines)
                settled = time.monotonic()
            time.sleep(0.02)
        got = app.lines[start:]
        for line in got:
            if not any(form.fullmatch(line) for form in self.line_forms):
                raise SoakFailure("torn or unknown trace line %r" % line)
        self.lines_checked += len(got)
        if self.app.app.poll() is not None:
            raise SoakFailure("gaveron ended with status %s" % self.app.app.returncode)
        return got

    def expect_exactly(self, what, expected):
        got = self.collect(expected)
        if got != list(expected):
            raise SoakFailure("%s printed %r, expected %r" % (what, got, list(expected)))

    def count(self, kind):
        self.counts[kind] = self.counts.get(kind, 0) + 1

    # ----- the events -----------------------------------------------------------------------

    def toggle(self, name):
        self.collect()
        self.app.click(name)
        self.checks[name] = 1 - self.checks[name]
        self.expect_exactly("clicking %s" % name, ["value: %d" % self.checks[name]])
        self.count("check button clicks")

    def radio(self, name):
        self.collect()
        self.app.click(name)
        # a radio button that is already set stays set and calls nothing
        expected = [] if name == self.shape else ["set shape to: %d" % self.app.primitives.labelled(name).type]
        self.shape = name
        self.expect_exactly("clicking %s" % name, expected)
        self.count("radio button clicks")

    def slider_values(self, name, lines):
        low, high, whole, _ = SLIDER_RANGES[name]
        values = []
        for line in lines:
            text = line[len("value: "):] if line.startswith("value: ") else None
            if text is None or (whole and not re.fullmatch(r"-?\d+", text)) or (
                    not whole and not re.fullmatch(r"-?\d+\.\d{6}", text)):
                raise SoakFailure("%s printed %r" % (name, line))
            value = float(text)
            if not low - 1e-6 <= value <= high + 1e-6:
                raise SoakFailure("%s printed %r, outside %s..%s" % (name, line, low, high))
            values.append(value)
        return values

    def slider(self, name, drag, fraction=None):
        low, high, _, _ = SLIDER_RANGES[name]
        self.collect()
        if drag:
            # one drag in four goes past an end, which must leave the slider at that bound
            if fraction is None:
                fraction = self.rng.choice([-0.4, 1.4]) if self.rng.random() < 0.25 else self.rng.random()
            self.app.drag_slider(name, fraction)
        else:
            fraction = self.rng.random()
            left, right, y = self.app.slider_track(name)
            self.app.click((round(left + (right - left) * fraction), y))
        values = self.slider_values(name, self.collect(quiet=0.4))
        if values:
            if any(a == b for a, b in zip(values, values[1:])):
                raise SoakFailure("%s printed the same value twice in a row: %r" % (name, values))
            self.sliders[name] = values[-1]
        if drag and not 0 <= fraction <= 1:
            bound = low if fraction < 0 else high
            if abs(self.sliders[name] - bound) > 1e-6:
                raise SoakFailure("%s dragged past its end stands at %s, not %s" % (name, self.sliders[name], bound))
            self.count("slider drags past an end")
        else:
            self.count("slider drags" if drag else "slider clicks")

    def key(self):
        key = self.rng.choice(KEYS)
        self.collect()
        # the canvas takes the keys once it has been clicked; a click there prints nothing
        self.app.click(self.app.canvas_centre())
        self.app.key(key, over=self.app.canvas_centre())
        self.expect_exactly("key %r over the canvas" % key, ["keyboard event: key pressed: %s" % key])
        self.count("key presses over the canvas")

    def canvas_window(self):
        """(width, height) of the canvas's X window (X makes no window smaller than 1 x 1)."""
        return self.app.canvas_box()[2:]

    def resize(self, width, height):
        self.collect()
        before = self.canvas_window()
        self.app.resize(width, height)
        if (width, height) == self.size:
            self.expect_exactly("resizing to the same size", [])
        else:
            got = self.collect(["resize called"], quiet=0.4)
            if got.count("resize called") != 1:
                raise SoakFailure("resize to %dx%d printed %r" % (width, height, got))
            after = self.canvas_window()
            contexts = got.count("establishing GL context")
            if after != before and contexts == 0:
                got += self.collect(["establishing GL context"])
                contexts = 1
            if contexts > 1 or (contexts and got.index("establishing GL context") < got.index("resize called")):
                raise SoakFailure("resize to %dx%d printed %r" % (width, height, got))
            self.count("resizes")
        self.size = (width, height)

    def probe_drawing(self, name):
        """A picture of the canvas: it must hold more than the clear colour."""
        shot = self.app.screenshot()
        box = self.app.canvas_box()
        drawn = shot.count(lambda rgb: not harness.is_clear(rgb), box)
        if drawn == 0:
            self.app._save(shot, name + "-blank")
            raise SoakFailure("the canvas shows nothing but the clear colour (%s)" % shot.path)
        self.probes.append(shot.crop(box).data)
        self.count("drawing probes")

    # ----- the run --------------------------------------------------------------------------

    def random_event(self):
        kind = self.rng.choices(["toggle", "radio", "drag", "click", "key", "resize"], [4, 4, 4, 3, 3, 3])[0]
        if kind == "toggle":
            self.toggle(self.rng.choice(CHECK_BUTTONS))
        elif kind == "radio":
            self.radio(self.rng.choice(self.app.primitives.labels))
        elif kind in ("drag", "click"):
            self.slider(self.rng.choice(list(SLIDER_RANGES)), kind == "drag")
        elif kind == "key":
            self.key()
        else:
            self.excursion()

    def excursion(self):
        # the panel's controls keep their height while the window grows, so the harness's
        # positions hold at 800 x 600 only: every excursion ends there, and the layout must have
        # come back whatever sizes it went through
        for _ in range(self.rng.randint(1, 3)):
            size = self.rng.choice([(1600, 1200), (400, 300), (1600, 300), (400, 1200), (800, 1), (1, 1),
                                    (self.rng.randint(1, 1600), self.rng.randint(1, 1200))])
            self.resize(*size)
            if self.rng.random() < 0.3 and size[1] >= 300:
                self.probe_drawing("resized")
        self.resize(800, 600)
        canvas = self.canvas_window()
        if canvas != HOME_CANVAS:
            raise SoakFailure("back at 800x600 the canvas is %dx%d, not %dx%d" % (canvas + HOME_CANVAS))
        self.excursions += 1

    def to_resting_state(self):
        """The panel as at start-up, but 3 x 3 segments: a frame's own buffers are then small."""
        for name in CHECK_BUTTONS:
            if self.checks[name] != INITIAL_CHECKS[name]:
                self.toggle(name)
        self.radio(self.first_shape)
        for name in ("SegmentsX", "SegmentsY"):
            self.slider(name, True, fraction=-0.4)

    def settle_rss(self):
        # Mesa's immediate mode maps and unmaps buffers the size of a frame's vertices in every
        # frame, so memory is read in one resting state, and the least of several readings is
        # the resident size between frames
        self.resize(800, 600)
        self.to_resting_state()
        readings = []
        for _ in range(8):
            time.sleep(0.25)
            readings.append(resident_kib(self.app.app.pid))
        return min(readings)

    def run(self):
        started = time.monotonic()
        # The warm-up reaches the largest frames and every GL state the passes use (software GL
        # compiles code for each state the first time it is used) before memory is first read:
        # every combination of the four check buttons, in Gray-code order (one toggle a step),
        # so each state the passes can leave GL in has been drawn; the last step comes back
        for step in range(1, 2 ** len(CHECK_BUTTONS)):
            self.toggle(CHECK_BUTTONS[(step & -step).bit_length() - 1])
        self.toggle(CHECK_BUTTONS[-1])
        # then all passes at the largest counts, every primitive, the largest window
        for name in ("Wire", "Smooth", "Show Normal"):
            self.toggle(name)
        for name in ("SegmentsX", "SegmentsY"):
            self.slider(name, True, fraction=1.4)
        for name in self.app.primitives.labels:
            self.radio(name)
        self.radio(self.first_shape)
        self.resize(1600, 1200)
        self.probe_drawing("warm-up")
        self.resize(400, 300)
        self.resize(800, 600)
        # and the sizes again from the resting state: the first resize after a frame of small
        # buffers keeps about one more canvas-sized buffer for good (1.4 MiB at 640 x 580)
        self.to_resting_state()
        for size in ((800, 1), (1, 1), (1600, 1200), (800, 600)):
            self.resize(*size)
        end_of_main = started + max(self.seconds - 3, WARM_UP_SECONDS + 5)
        measured = False
        next_probe = time.monotonic() + 4
        while time.monotonic() < end_of_main:
            if not measured and time.monotonic() - started >= WARM_UP_SECONDS:
                self.rss["after warm-up"] = self.settle_rss()
                measured = True
            self.random_event()
            if time.monotonic() >= next_probe and self.size[1] >= 300:
                self.probe_drawing("probe")
                next_probe = time.monotonic() + 4
        self.rss["end"] = self.settle_rss()
        self.probe_drawing("end")
        self.collect()
        self.duration = time.monotonic() - started


def test_soak(gaveron, primitives, artifacts, pytestconfig):
    seconds = pytestconfig.getoption("soak_seconds")
    seed = pytestconfig.getoption("soak_seed")
    if seed is None:
        seed = random.SystemRandom().randrange(1 << 31)
    print("seed %d (replay with --soak-seed %d)" % (seed, seed), flush=True)
    failure = None
    # Fixed malloc thresholds: with glibc's sliding mmap threshold, the frame buffers freed after a
    # resize come back as heap that is kept, which reads as growth though nothing leaks.
    tunables = {"GLIBC_TUNABLES": "glibc.malloc.mmap_threshold=131072:glibc.malloc.trim_threshold=131072"}
    with harness.Gaveron(gaveron, primitives, artifacts=artifacts, env=tunables) as app:
        soak = Soak(app, random.Random(seed), seconds)
        pid = app.app.pid
        with open("/proc/%d/comm" % pid) as comm:
            name = comm.read().strip()
        try:
            if name != "gaveron":
                raise SoakFailure("process %d is %r, not gaveron" % (pid, name))
            soak.run()
            status = app.close()
            if status != 0:
                raise SoakFailure("closing the window ended gaveron with status %s" % status)
        except (SoakFailure, harness.HarnessError) as error:
            failure = error
            status = app.app.poll()
        print("events:", flush=True)
        for kind in sorted(soak.counts):
            print("  %-28s %d" % (kind, soak.counts[kind]))
        print("trace lines checked: %d" % soak.lines_checked)
        print("distinct canvas pictures among %d probes: %d" % (len(soak.probes), len(set(soak.probes))))
        if "after warm-up" in soak.rss and "end" in soak.rss:
            growth = soak.rss["end"] - soak.rss["after warm-up"]
            print("resident memory: %d KiB after warm-up, %d KiB at the end, growth %d KiB (limit %d KiB)" % (
                soak.rss["after warm-up"], soak.rss["end"], growth, RSS_LIMIT_KIB))
            if failure is None and growth >= RSS_LIMIT_KIB:
                failure = SoakFailure("resident memory grew by %d KiB" % growth)
        print("excursions of window sizes, each back to a 640x580 canvas: %d" % soak.excursions)
        print("exit status after close: %s" % status, flush=True)
    if failure is None and len(soak.probes) > 2 and len(set(soak.probes)) < 2:
        failure = SoakFailure("every drawing probe showed the same picture")
    assert failure is None, "seed %d: %s" % (seed, failure)
