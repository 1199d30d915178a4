"""The main window end to end: title and size, first picture, panel, controls, keys, closing.

The tests share one viewer (the `app` fixture) and run in order; each says what state it leaves.
"""

import os
import re
import time

import scene
from harness import is_blue, is_clear, is_green, is_lit_grey, is_red
from panel_layout import CHECK_BUTTONS, FIRST_CANVAS_BOX, SLIDERS

CUBE_HALF_EDGE = 0.5
AXIS_LENGTH = 1.0
SEGMENT_LINE = re.compile(r"^value: (\d+)$")
FLOAT_LINE = re.compile(r"^value: (-?\d+\.\d{6})$")
QUIET = 0.7  # seconds to wait for a line that must not come
DESKTOP_ENTRY = os.path.join(os.path.dirname(__file__), "..", "..", "app", "desktop", "gaveron.desktop")


def near_colour(image, point, predicate, reach=2):
    """True when a pixel within reach of point satisfies predicate (lines are one pixel wide)."""
    x, y = (round(v) for v in point)
    return any(
        predicate(image.pixel(x + dx, y + dy)) for dx in range(-reach, reach + 1) for dy in range(-reach, reach + 1)
    )


def test_window_titled_gaveron_800x600(app):
    assert app.title() == "Gaveron"
    assert app.size() == (800, 600)
    # the canvas is the window's one child window, where the layout puts it
    assert app.canvas_box() == FIRST_CANVAS_BOX == (10, 10, 640, 580)


def test_window_class_gaveron_for_the_desktop_entry(app):
    # instance and class name: a dock groups the window with the launcher whose StartupWMClass
    # is the class
    assert app.window_property("WM_CLASS") == 'WM_CLASS(STRING) = "gaveron", "Gaveron"'
    with open(DESKTOP_ENTRY) as entry:
        keys = dict(line.rstrip("\n").split("=", 1) for line in entry if "=" in line)
    assert keys.get("StartupWMClass") == "Gaveron", "the desktop entry says %r" % keys.get("StartupWMClass")


def test_first_frame_sets_up_the_gl_context_once(app):
    app.settled_screenshot()
    count = app.lines_since(0).count("establishing GL context")
    assert count == 1, "context set up %d times before any resize: %r" % (count, app.lines_since(0))


def test_first_key_before_any_click_observed_only(app):
    # Before anything in the window has been clicked the X server has given the window no
    # input focus, so a key may never reach the toolkit. Record what happens; do not insist.
    mark = app.mark()
    app.key("q", over=app.canvas_centre())
    time.sleep(QUIET)
    reached = "keyboard event: key pressed: q" in app.lines_since(mark)
    print("NOTE a key before any click %s the canvas" % ("reached" if reached else "did not reach"))


def test_first_picture_canvas_clear_colour_cube_axes(app):
    shot = app.settled_screenshot("first-picture")
    left, top, width, height = box = FIRST_CANVAS_BOX
    right, bottom = left + width - 1, top + height - 1
    # the canvas's four corners are clear colour, the pixels just outside are the panel's grey
    for x, y in ((left, top), (right, top), (left, bottom), (right, bottom)):
        assert is_clear(shot.pixel(x, y)), "canvas corner: " + shot.describe(x, y)
    for x, y in ((left - 1, top + 5), (left + 5, top - 1), (right + 1, bottom - 5), (right - 5, bottom + 1)):
        assert not is_clear(shot.pixel(x, y)), "just outside the canvas: " + shot.describe(x, y)
    # left of the panel (whose lettering has dark greys of its own), the clear colour is the canvas
    spread = shot.bbox(is_clear, (0, 0, right + 1, shot.height))
    assert spread == (left, top, right, bottom), "clear colour spans %s in %s" % (spread, shot.path)

    # the cube's front face, z = 0.5, hides the rest of it: a lit grey square
    near = scene.project((-CUBE_HALF_EDGE, CUBE_HALF_EDGE, CUBE_HALF_EDGE), box)
    far = scene.project((CUBE_HALF_EDGE, -CUBE_HALF_EDGE, CUBE_HALF_EDGE), box)
    grey = shot.bbox(is_lit_grey, box)
    expected = (near[0], near[1], far[0] - 1, far[1] - 1)
    assert grey is not None and all(abs(a - b) <= 2 for a, b in zip(grey, expected)), (
        "lit grey cube spans %s, expected about %s in %s" % (grey, expected, shot.path))
    assert shot.count(is_lit_grey, box) >= 0.98 * (grey[2] - grey[0] + 1) * (grey[3] - grey[1] + 1), (
        "the cube's square has holes in %s" % shot.path)

    # X and Y axes stick out of the face (from 0.5 to 1 along them); Z points at the eye
    for t in (0.6, 0.8, 0.95):
        x_axis = scene.project((t * AXIS_LENGTH, 0, 0), box)
        y_axis = scene.project((0, t * AXIS_LENGTH, 0), box)
        assert near_colour(shot, x_axis, is_red), "no red X axis near %s in %s" % (x_axis, shot.path)
        assert near_colour(shot, y_axis, is_green), "no green Y axis near %s in %s" % (y_axis, shot.path)
    beyond = scene.project((1.1 * AXIS_LENGTH, 0, 0), box)
    assert not near_colour(shot, beyond, is_red), "the X axis runs on past its end at %s" % (beyond,)
    assert shot.count(is_blue, box) <= 4, "blue seen though the Z axis points at the eye"


def test_panel_initial_state(app, primitives):
    shot = app.settled_screenshot("panel")
    # only Fill is set, and the cube's radio button of all of them
    states = [(name, name == "Fill") for name in CHECK_BUTTONS]
    states += [(primitive.label, primitive.name == "cube") for primitive in primitives]
    for name, is_set in states:
        ink = scene.indicator_ink(shot, app.control_box(name))
        assert (ink > scene.INDICATOR_INK_SET) == is_set, "%s should be %s: %d dark pixels in its indicator, %s" % (
            name, "set" if is_set else "clear", ink, shot.path)
    marks = {name: scene.knob_mark(shot, app.slider_track(name)) for name in SLIDERS}
    assert None not in marks.values(), "a slider knob was not found: %s in %s" % (marks, shot.path)
    # the knob's place is linear in the value's fraction of the range
    fractions = {"SegmentsX": (10 - 3) / 57, "SegmentsY": (10 - 3) / 57, "RotateX": 0.5, "RotateY": 0.5,
                 "RotateZ": 0.5, "Scale": (1.0 - 0.1) / 1.9}
    step = (marks["RotateX"] - marks["SegmentsX"]) / (fractions["RotateX"] - fractions["SegmentsX"])
    for name, mark in marks.items():
        predicted = marks["SegmentsX"] + step * (fractions[name] - fractions["SegmentsX"])
        assert abs(mark - predicted) <= 1.5, "%s knob at x %d, expected %.1f: %s" % (name, mark, predicted, marks)


def test_fill_clears_and_sets(app):
    mark = app.mark()
    app.click("Fill")
    app.wait_for_line("value: 0", since=mark)
    shot = app.settled_screenshot("fill-off", condition=lambda s: s.count(is_lit_grey, FIRST_CANVAS_BOX) == 0)
    assert near_colour(shot, scene.project((0.3, 0, 0), FIRST_CANVAS_BOX), is_red), "axes gone with the fill"
    time.sleep(QUIET)
    assert app.lines_since(mark) == ["value: 0"], "clearing Fill printed %r" % app.lines_since(mark)
    mark = app.mark()
    app.click("Fill")
    app.wait_for_line("value: 1", since=mark)
    app.settled_screenshot(condition=lambda s: s.count(is_lit_grey, FIRST_CANVAS_BOX) > 50000)
    # leaves: Fill set, the cube shown


def test_cylinder_radio_button(app, primitives):
    cylinder, cube = primitives.named("cylinder"), primitives.named("cube")
    line = "set shape to: %d" % cylinder.type
    mark = app.mark()
    app.click(cylinder.label)
    app.wait_for_line(line, since=mark)
    time.sleep(QUIET)
    assert app.lines_since(mark) == [line], "selecting %s printed %r" % (cylinder.label, app.lines_since(mark))
    shot = app.settled_screenshot("cylinder", changed=True)
    ink = tuple(scene.indicator_ink(shot, app.control_box(p.label)) for p in (cylinder, cube))
    assert ink[0] > scene.INDICATOR_INK_SET > ink[1], "radio indicators %s, %s: %s" % (cylinder.label, cube.label, ink)
    mark = app.mark()
    app.click(cube.label)
    app.wait_for_line("set shape to: %d" % cube.type, since=mark)
    # leaves: the cube selected


def test_segments_x_drag_and_arrow_keys(app):
    mark = app.mark()
    app.drag_slider("SegmentsX", 1.3)  # past the track's end
    app.wait_for_line("value: 60", since=mark)
    lines = app.lines_since(mark)
    values = [int(SEGMENT_LINE.match(line).group(1)) for line in lines if SEGMENT_LINE.match(line)]
    assert len(values) == len(lines) >= 3, "dragging SegmentsX printed %r" % lines
    assert values == sorted(values) and values[-1] == 60 and all(3 <= v <= 60 for v in values), (
        "SegmentsX values %r should climb to 60" % values)
    # the knob follows the keys once the slider has been clicked: back down to 3, then up by 7
    mark = app.mark()
    app.drag_slider("SegmentsX", -0.3, start=1.0)
    app.wait_for_line("value: 3", since=mark)
    mark = app.mark()
    for _ in range(7):
        app.key("Right")
    app.wait_for_line("value: 10", since=mark)
    time.sleep(QUIET)
    # the canvas traces the releases as well (see the key check); only the values count here
    values = [line for line in app.lines_since(mark) if line.startswith("value: ")]
    assert values == ["value: %d" % v for v in range(4, 11)], "arrow keys on SegmentsX printed %r" % values
    # leaves: SegmentsX at 10 with the keyboard focus


def test_key_release_over_the_canvas(app):
    centre = app.canvas_centre()
    app.click(centre)
    mark = app.mark()
    app.move(centre)
    app.key_down("g")
    time.sleep(QUIET)
    assert app.lines_since(mark) == [], "a key press printed %r" % app.lines_since(mark)
    app.key_up("g")
    app.wait_for_line("keyboard event: key pressed: g", since=mark)
    mark = app.mark()
    app.key("k", over=centre)
    app.wait_for_line("keyboard event: key pressed: k", since=mark)
    time.sleep(QUIET)
    assert app.lines_since(mark) == ["keyboard event: key pressed: k"], "one key printed %r" % app.lines_since(mark)


def test_rotate_x_turns_the_axes(app):
    mark = app.mark()
    app.click("Fill")
    app.wait_for_line("value: 0", since=mark)
    mark = app.mark()
    app.drag_slider("RotateX", 0.56)
    lines = []
    deadline = time.monotonic() + 20
    while not lines and time.monotonic() < deadline:
        lines = [line for line in app.lines_since(mark) if FLOAT_LINE.match(line)]
        time.sleep(0.1)
    time.sleep(QUIET)
    lines = app.lines_since(mark)
    assert lines and all(FLOAT_LINE.match(line) for line in lines), "dragging RotateX printed %r" % lines
    angle = float(FLOAT_LINE.match(lines[-1]).group(1))
    assert angle == int(angle) and 20 <= angle <= 80, "RotateX settled at %s" % angle
    shot = app.settled_screenshot("rotate-x-%d" % angle, changed=True)
    for axis, predicate in (((1, 0, 0), is_red), ((0, 1, 0), is_green), ((0, 0, 1), is_blue)):
        for t in (0.3, 0.6, 0.9):
            point = scene.project(scene.rotate_x(tuple(t * c for c in axis), angle), FIRST_CANVAS_BOX)
            assert near_colour(shot, point, predicate), (
                "axis %s turned %s degrees: nothing of its colour near %s in %s" % (axis, angle, point, shot.path))
    # leaves: Fill clear, RotateX turned


def test_escape_closes_with_status_0(app):
    assert app.close() == 0
