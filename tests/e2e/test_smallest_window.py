"""The smallest window: every control whole and usable, and a window manager keeps it so.

The window tells the window manager its smallest size (WM_NORMAL_HINTS). Its height follows
from the panel's rows: the panel's top moves in proportion with the window, its rows keep their
height, and the last row, Scale's slider, with the frames below it, must lie inside the window.
Its width follows from the labels' widths in their font, so the test does not predict it; it
checks that at that width every row shows the same ink as at the opening size, where nothing
is cut.
"""

import re

import pytest
from harness import Gaveron
from panel_layout import CAMERA_SLIDERS, CHECK_BUTTONS, CONTROL_HEIGHT, SLIDERS, VALUE_BOX, WINDOW_SIZE

SCALE_LINE = re.compile(r"^value: (\d+\.\d{6})$")
# jwm with an empty configuration of its own: frames and size ranges, no tray, menus or programs
WINDOW_MANAGER = ["jwm", "-f", "/dev/null"]
MINIMUM = re.compile(r"program specified minimum size: (\d+) by (\d+)")


def is_ink(rgb):
    """Label lettering and value text: black on the panel's grey."""
    return max(rgb) < 100


def smallest_size(app):
    hints = app.window_property("WM_NORMAL_HINTS")
    found = MINIMUM.search(hints)
    assert found, "the window names no smallest size: %s" % hints
    return int(found.group(1)), int(found.group(2))


def smallest_height(app):
    """The smallest height at which the panel, its top scaled with the window, ends inside it."""
    height = 1
    while app.panel.panel_bottom((WINDOW_SIZE[0], height)) > height:
        height += 1
    return height


def rows(app, primitives):
    """(name, box) of every row of lettering: buttons, captions, sliders' value boxes."""
    found = [(name, app.control_box(name)) for name in CHECK_BUTTONS + tuple(p.label for p in primitives)]
    for name in SLIDERS:
        x, y, width, height = app.control_box(name)
        found.append(("caption " + name, (x, y - CONTROL_HEIGHT, width, height)))
        found.append(("value of " + name, (x, y, VALUE_BOX, height)))
    return found


def ink_in_rows(app, primitives, shot):
    """{row: its ink}, None for a row off the window.

    The control with the keyboard focus has a dotted frame on its box's outer pixels, whose
    top and bottom grow with its width: those two rows are not counted.
    """
    counted = lambda x, y, width, height: (x, y + 1, width, height - 3)  # noqa: E731
    return {name: shot.count(is_ink, counted(*box)) if box[1] + box[3] <= shot.height else None
            for name, box in rows(app, primitives)}


def click_scale(app):
    """Click Scale's track left of its middle: the scale drops below 1 and is traced."""
    mark = app.mark()
    first, last, y = app.slider_track("Scale")
    app.click((first + (last - first) // 4, y))
    line = app.lines[app.wait_for_line("value: ", since=mark, exact=False)]
    found = SCALE_LINE.match(line)
    assert found and 0.1 <= float(found.group(1)) < 1.0, "clicking Scale printed %r" % line


def test_smallest_window_holds_every_control_whole(gaveron, primitives, artifacts):
    with Gaveron(gaveron, primitives, artifacts) as app:
        width, height = smallest_size(app)
        assert height == smallest_height(app) == 522, "smallest size %dx%d" % (width, height)
        assert width <= WINDOW_SIZE[0], "the window opens narrower than its smallest width %d" % width
        whole = ink_in_rows(app, primitives, app.settled_screenshot("opening-size"))
        app.resize(width, height)
        shot = app.settled_screenshot("smallest-%dx%d" % (width, height), changed=True)
        assert app.panel.panel_bottom(app.size()) <= shot.height, "the panel runs off the window"
        now = ink_in_rows(app, primitives, shot)
        cut = {name: (whole[name], now[name]) for name in whole if now[name] != whole[name]}
        assert not cut, "rows cut at %dx%d, (ink at %s, ink now): %s in %s" % (
            width, height, WINDOW_SIZE, cut, shot.path)
        click_scale(app)
        assert app.close() == 0


@pytest.mark.parametrize("request_size", [(300, 200), (400, 300), (800, 400), (500, 900)],
                         ids=["300x200", "400x300", "800x400", "narrow and tall"])
def test_window_manager_keeps_the_smallest_size(gaveron, primitives, artifacts, request_size):
    with Gaveron(gaveron, primitives, artifacts, window_manager=WINDOW_MANAGER) as app:
        width, height = smallest_size(app)
        whole = ink_in_rows(app, primitives, app.settled_screenshot())
        expect = (max(width, request_size[0]), max(height, request_size[1]))
        app.resize(*request_size, expect=expect)
        shot = app.settled_screenshot("asked-%dx%d" % request_size, changed=True)
        assert app.panel.panel_bottom(app.size()) <= shot.height, "the panel runs off the window (%s)" % shot.path
        for name in CAMERA_SLIDERS:
            assert app.control_box(name)[1] + CONTROL_HEIGHT <= shot.height, "%s is off the window" % name
        now = ink_in_rows(app, primitives, shot)
        cut = {name: (whole[name], now[name]) for name in whole if now[name] != whole[name]}
        assert not cut, "rows cut at %s, (ink at %s, ink now): %s in %s" % (app.size(), WINDOW_SIZE, cut, shot.path)
        click_scale(app)
        assert app.close() == 0
