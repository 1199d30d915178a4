"""`gaveron-mesh render` makes the very picture the viewer's canvas shows, pixel for pixel.

The real viewer runs on its own Xvfb; the test sets its panel with clicks and drags to each row
of a table, reads the values the controls print (so the renderer gets exactly the numbers the
canvas holds), runs `gaveron-mesh render` with the same settings and compares its PNG with the
canvas area of the window, every pixel. Both draw with Mesa's llvmpipe, the viewer through GLX
and the renderer through OSMesa.

The canvas keeps GL state from frame to frame: once a wireframe pass has run, back faces stay
in line mode (the filled pass switches front faces only), while the renderer draws the first
frame of a new context. So each session's rows either never turn the wireframe on, or turn it
on first and keep it on.

Rotations come from the sliders' whole degrees and the scale from a slider's end (0.1 or 2):
the trace prints a scale with six decimals, which names a float exactly only at such values.
"""

import os
import subprocess
import time

import harness

CHECK_BUTTONS = {"Wire": "--wire", "Smooth": "--smooth", "Show Normal": "--normals"}  # Fill: --no-fill
SETTLE_TIMEOUT = 30  # seconds for the canvas to show the settings; a 60 x 60 frame is slow on a busy machine


class Row:
    """One setting of the panel: buttons to set, the shape, and where to drag sliders to.

    sliders maps a slider's name to the fraction of its track to drag to (below 0 or above 1:
    past the end, onto the bound).
    """

    def __init__(self, name, shape, wire=0, smooth=0, fill=1, normals=0, sliders=None, differs=False):
        self.name = name
        self.differs = differs  # the canvas's state from earlier frames must show
        self.shape = shape  # as gaveron-mesh names it
        self.checks = {"Wire": wire, "Smooth": smooth, "Fill": fill, "Show Normal": normals}
        self.sliders = sliders or {}


# Never a wireframe: the canvas's back faces stay filled. The values a drag reaches depend on
# where the knob was; the PASS lines print them.
WITHOUT_WIREFRAME = [
    Row("cube as the viewer starts", "cube"),
    Row("cylinder, unequal counts, smooth, normal lines, turned about X", "cylinder", smooth=1, normals=1,
        sliders={"SegmentsX": 0.3, "SegmentsY": 0.13, "RotateX": 0.62}),
    Row("cone, the normal lines alone, turned about Y", "cone", fill=0, normals=1, sliders={"RotateY": 0.3}),
    Row("sphere smooth at scale 2, turned about every axis", "sphere", smooth=1,
        sliders={"SegmentsX": 0.4, "SegmentsY": 0.2, "RotateX": 0.45, "RotateY": 0.58, "RotateZ": 0.7, "Scale": 1.2}),
    Row("torus flat, turned about every axis", "torus",
        sliders={"SegmentsX": 0.5, "SegmentsY": 0.2, "RotateX": 0.3, "RotateZ": 0.35}),
    Row("torus at scale 0.1 with its normal lines", "torus", normals=1, sliders={"Scale": -0.2}),
    Row("every pass off: the axes alone", "sphere", fill=0),
]

# The wireframe on from the first row.
WITH_WIREFRAME = [
    Row("cube, unequal counts, wire, fill and normal lines, turned about every axis", "cube", wire=1, normals=1,
        sliders={"SegmentsX": 0.1, "SegmentsY": 0.22, "RotateX": 0.55, "RotateY": 0.6, "RotateZ": 0.44}),
    Row("cylinder, the wireframe alone", "cylinder", wire=1, fill=0),
    Row("cone at 60 x 60, wire and smooth fill", "cone", wire=1, smooth=1, sliders={"SegmentsX": 1.2, "SegmentsY": 1.2}),
    Row("sphere, every pass, scale 2", "sphere", wire=1, normals=1,
        sliders={"SegmentsX": 0.13, "SegmentsY": 0.35, "Scale": 1.2, "RotateX": 0.4}),
    Row("torus, wire and flat fill, turned about every axis", "torus", wire=1,
        sliders={"SegmentsX": 0.2, "SegmentsY": 0.45, "RotateX": 0.7, "RotateY": 0.35, "RotateZ": 0.6}),
    # The wireframe off again: the canvas still draws back faces as lines, which show along the
    # silhouette, where a new context fills them. The comparison must see those lines.
    Row("torus, the wireframe off again: back faces still lines", "torus", differs=True),
]


def load_png(path):
    """A PNG file as a harness Image (through ImageMagick's convert)."""
    blob = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], stdout=subprocess.PIPE, check=True,
                          timeout=30).stdout
    width, height, data = harness._read_ppm(blob)
    return harness.Image(width, height, data, path)


class Panel:
    """The viewer's panel as the test has set it, in the values the controls printed."""

    def __init__(self, app, primitives):
        self.app = app
        self.primitives = primitives
        self.checks = {"Wire": 0, "Smooth": 0, "Fill": 1, "Show Normal": 0}
        self.shape = primitives[0].name  # the viewer starts on the first
        self.values = {"SegmentsX": "10", "SegmentsY": "10", "RotateX": "0", "RotateY": "0", "RotateZ": "0",
                       "Scale": "1"}

    def set(self, row):
        for button, value in row.checks.items():
            if self.checks[button] != value:
                mark = self.app.mark()
                self.app.click(button)
                self.app.wait_for_line("value: %d" % value, since=mark)
                self.checks[button] = value
        if self.shape != row.shape:
            primitive = self.primitives.named(row.shape)
            mark = self.app.mark()
            self.app.click(primitive.label)
            self.app.wait_for_line("set shape to: %d" % primitive.type, since=mark)
            self.shape = row.shape
        for slider, fraction in row.sliders.items():
            self.values[slider] = self.drag(slider, fraction)

    def drag(self, slider, fraction):
        """Drag a slider and return the value it stopped at, as its callback printed it."""
        mark = self.app.mark()
        self.app.drag_slider(slider, fraction)
        time.sleep(0.3)  # the last motion's line
        printed = [line[len("value: "):] for line in self.app.lines_since(mark) if line.startswith("value: ")]
        # no line: the drag ended where the value already was
        return printed[-1] if printed else self.values[slider]

    def render_arguments(self):
        words = ["render", self.shape, self.values["SegmentsX"], self.values["SegmentsY"]]
        words += [option for button, option in CHECK_BUTTONS.items() if self.checks[button]]
        if not self.checks["Fill"]:
            words.append("--no-fill")
        words += ["--rotate"] + [whole_degrees(self.values[axis]) for axis in ("RotateX", "RotateY", "RotateZ")]
        words += ["--scale", self.values["Scale"]]
        return words


def whole_degrees(printed):
    """"-37.000000" -> "-37": the rotation sliders move in whole degrees."""
    value = float(printed)
    assert value == int(value), "a rotation slider printed %s" % printed
    return str(int(value))


def pixels_differing(a, b):
    """(count, bounding box) of the pixels in which two images of one size differ."""
    xs, ys = [], []
    for i in range(0, len(a.data), 3):
        if a.data[i : i + 3] != b.data[i : i + 3]:
            xs.append((i // 3) % a.width)
            ys.append((i // 3) // a.width)
    return len(xs), ((min(xs), min(ys), max(xs), max(ys)) if xs else None)


def save_difference(a, b, path):
    """White where the two images differ, black elsewhere."""
    data = bytearray(len(a.data))
    for i in range(0, len(a.data), 3):
        if a.data[i : i + 3] != b.data[i : i + 3]:
            data[i : i + 3] = b"\xff\xff\xff"
    harness.save_png(harness.Image(a.width, a.height, bytes(data)), path)


def canvas_equals_picture(app, picture, name):
    """Grab the canvas until it shows the picture; None when it does, else what differs."""
    deadline = time.monotonic() + SETTLE_TIMEOUT
    while True:
        canvas = app.screenshot().crop(app.canvas_box())
        if (canvas.width, canvas.height, canvas.data) == (picture.width, picture.height, picture.data):
            return None
        if time.monotonic() > deadline:
            break
        time.sleep(0.2)
    shot = os.path.join(app.artifacts, "%s-canvas.png" % name)
    harness.save_png(canvas, shot)
    if (canvas.width, canvas.height) != (picture.width, picture.height):
        return "the canvas is %dx%d, the picture %dx%d" % (canvas.width, canvas.height, picture.width, picture.height)
    count, box = pixels_differing(canvas, picture)
    difference = os.path.join(app.artifacts, "%s-difference.png" % name)
    save_difference(canvas, picture, difference)
    return "%d pixels differ within %s (canvas %s, picture %s, difference %s)" % (
        count, box, shot, picture.path, difference)


def canvas_differs_from_picture(app, picture, name):
    """None when the settled canvas, its wireframe gone, differs from the picture, else what is wrong."""
    no_wireframe = lambda shot: shot.count(harness.is_yellow, app.canvas_box()) == 0  # noqa: E731
    canvas = app.settled_screenshot(name + "-canvas", timeout=SETTLE_TIMEOUT, condition=no_wireframe).crop(
        app.canvas_box())
    count, box = pixels_differing(canvas, picture)
    return None if count > 0 else "the canvas equals the picture (%s)" % picture.path


def check_rows(gaveron, gaveron_mesh, primitives, artifacts, session, rows):
    failures = []
    with harness.Gaveron(gaveron, primitives, artifacts=artifacts) as app:
        panel = Panel(app, primitives)
        for number, row in enumerate(rows, 1):
            panel.set(row)
            words = panel.render_arguments()
            name = "%s-%02d-%s" % (session, number, row.shape)
            path = os.path.join(app.artifacts, name + "-render.png")
            done = subprocess.run([gaveron_mesh] + words + ["-o", path, "--force"], stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, text=True, timeout=120)
            assert done.returncode == 0, "gaveron-mesh %s: %s" % (" ".join(words), done.stderr)
            if row.differs:
                problem = canvas_differs_from_picture(app, load_png(path), name)
            else:
                problem = canvas_equals_picture(app, load_png(path), name)
            print("%s %s: gaveron-mesh %s" % ("PASS" if problem is None else "FAIL", row.name, " ".join(words)),
                  flush=True)
            if problem is not None:
                failures.append("%s (gaveron-mesh %s): %s" % (row.name, " ".join(words), problem))
        assert app.close() == 0
    assert not failures, "\n".join(failures)


def test_render_matches_the_viewer_while_back_faces_are_filled(gaveron, gaveron_mesh, primitives, artifacts):
    check_rows(gaveron, gaveron_mesh, primitives, artifacts, "filled-back-faces", WITHOUT_WIREFRAME)


def test_render_matches_the_viewer_with_the_wireframe_on(gaveron, gaveron_mesh, primitives, artifacts):
    check_rows(gaveron, gaveron_mesh, primitives, artifacts, "wireframe", WITH_WIREFRAME)
