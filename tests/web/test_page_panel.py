"""The page's panel in headless Chromium: the viewer's 21 controls with its labels, ranges,
steps and first values, each control working and tracing the viewer's line in the log pane
and on the console, and the whole panel usable with the keyboard alone.

The tests of this module run in order on one page; each says what it leaves.
"""

import pytest
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import harness

# The viewer's panel, section by section: (kind, label, first value[, min, max, step]); step 0:
# the slider moves continuously.
PANEL = [
    ("Render", [("check", "Wire", 0), ("check", "Smooth", 0), ("check", "Fill", 1), ("check", "Show Normal", 0)]),
    ("Shape", [("radio", "Cube", 1), ("radio", "Cylinder", 0), ("radio", "Cone", 0), ("radio", "Sphere", 0),
               ("radio", "Special", 0), ("slider", "SegmentsX", 10, 3, 60, 1), ("slider", "SegmentsY", 10, 3, 60, 1)]),
    ("Camera", [("slider", "RotateX", 0, -359, 359, 1), ("slider", "RotateY", 0, -359, 359, 1),
                ("slider", "RotateZ", 0, -359, 359, 1), ("slider", "Scale", 1, 0.1, 2, 0)]),
]

CENTRE = (320, 290)  # of the 640 x 580 canvas, where the primitive's middle lands


def _inputs(page):
    return page.driver.find_elements(By.CSS_SELECTOR, "#panel input")


def _accessible_label(page, element):
    return page.driver.execute_script("return arguments[0].labels[0].textContent.trim()", element)


def test_panel_has_the_viewers_controls(page):
    """Leaves the page as it opens."""
    page.open()
    legends = [e.text for e in page.driver.find_elements(By.CSS_SELECTOR, "#panel legend")]
    assert legends == [section for section, _ in PANEL]
    controls = [control for _, section in PANEL for control in section]
    inputs = _inputs(page)
    assert len(inputs) == len(controls)
    # every control is one widget, every slider also its caption: 21 in the viewer's count
    assert len(controls) + sum(1 for c in controls if c[0] == "slider") == 21
    for element, (kind, label, first, *bounds) in zip(inputs, controls):
        assert _accessible_label(page, element) == label  # what a screen reader announces
        if kind == "slider":
            low, high, step = bounds
            assert element.get_attribute("type") == "range"
            assert (float(element.get_attribute("min")), float(element.get_attribute("max"))) == (low, high), label
            assert element.get_attribute("step") == (str(step) if step else "any"), label
            assert float(element.get_attribute("value")) == first, label
        else:
            assert element.get_attribute("type") == {"check": "checkbox", "radio": "radio"}[kind]
            assert element.is_selected() == bool(first), label
    assert page.log_lines() == ["establishing GL context"]


def test_only_the_pages_own_files_are_fetched(page):
    """Nothing comes from elsewhere: the page, its script and its wasm, from its own folder."""
    assert set(page.requests) == {"/", "/gaveron.js", "/gaveron.wasm"}


def _act(page, element, keys=None):
    if keys is None:
        element.click()
    else:
        element.send_keys(keys)


def _grey(image, dx, dy):
    """Whether the lit surface covers the canvas pixel dx, dy from the centre."""
    return harness.is_lit_grey(image.pixel(CENTRE[0] + dx, CENTRE[1] + dy))


# Where each primitive, unit-sized and seen from +Z at distance 3, covers the 640 x 580 canvas,
# at 700 pixels a unit at unit distance: the cube's front face (z = 0.5) spans 140 pixels each
# way from the centre; the cylinder's and the sphere's silhouettes about 118 across, but only the
# cylinder's top rim reaches 120 up at 100 across; the cone narrows to its apex; the torus, its
# ring facing the eye, leaves a hole of about 49 in the middle.
SHAPE_SHOWN = {
    "Cube": lambda image: _grey(image, 130, 0) and _grey(image, 130, -130),
    "Cylinder": lambda image: _grey(image, 0, 0) and _grey(image, 100, -120) and not _grey(image, 130, 0),
    "Cone": lambda image: _grey(image, 0, 120) and not _grey(image, 100, 0),
    "Sphere": lambda image: (_grey(image, 0, 0) and _grey(image, 100, 0) and not _grey(image, 130, 0)
                             and not _grey(image, 100, -120)),
    "Special": lambda image: not _grey(image, 0, 0) and _grey(image, 80, 0) and not _grey(image, 130, 0),
}

# (what is done, the line the viewer prints for it, what the canvas shows then). Applied in
# order: each row starts where the previous one left the panel.
ACTIONS = [
    ("Sphere", None, "set shape to: 3", SHAPE_SHOWN["Sphere"]),
    ("Special", None, "set shape to: 4", SHAPE_SHOWN["Special"]),
    ("Cylinder", None, "set shape to: 1", SHAPE_SHOWN["Cylinder"]),
    ("Cone", None, "set shape to: 2", SHAPE_SHOWN["Cone"]),
    ("Cube", None, "set shape to: 0", SHAPE_SHOWN["Cube"]),
    ("Wire", None, "value: 1", lambda image: image.count(harness.is_yellow) > 100),
    ("Fill", None, "value: 0", lambda image: image.count(harness.is_lit_grey) == 0),
    ("Show Normal", None, "value: 1", lambda image: image.count(harness.is_red) > 500),
    ("Smooth", None, "value: 1", None),
    ("SegmentsX", Keys.ARROW_RIGHT, "value: 11", None),
    ("SegmentsY", Keys.ARROW_LEFT, "value: 9", None),
    ("RotateX", Keys.ARROW_RIGHT, "value: 1.000000", None),
    ("RotateY", Keys.ARROW_LEFT, "value: -1.000000", None),
    ("RotateZ", Keys.END, "value: 359.000000", None),
    ("Fill", None, "value: 1", lambda image: image.count(harness.is_lit_grey) > 40000),
    # a tenth of the size: a hundredth of the area
    ("Scale", Keys.HOME, "value: 0.100000", lambda image: 0 < image.count(harness.is_lit_grey) < 2000),
    ("Wire", None, "value: 0", None),
    ("Show Normal", None, "value: 0", None),
    ("Smooth", None, "value: 0", None),
]


@pytest.mark.parametrize("label, keys, line, shows", ACTIONS, ids=["%s %s" % (a[0], a[2]) for a in ACTIONS])
def test_every_control_traces_the_viewers_line(page, label, keys, line, shows):
    """Leaves the panel as the last row sets it: the cube, 11 x 9, turned (1, -1, 359), scale 0.1."""
    since = len(page.log_lines())
    page.console_lines()
    _act(page, page.control(label), keys)
    index = page.wait_for_log(line, since)
    assert index == since, "lines before %r: %s" % (line, page.log_lines()[since:index])
    page.frames()
    assert page.log_lines()[since:] == [line], "one line a change, and nothing else"
    assert any(message.endswith('"%s"' % line) for message in page.console_lines()), "not on the console"
    if shows:
        image = page.canvas_image("after %s %s" % (label, line.replace(":", "")))
        assert shows(image), "after %s the canvas does not show it" % label


def _focused_label(page):
    return _accessible_label(page, page.driver.switch_to.active_element)


def test_the_keyboard_reaches_every_control_in_the_panels_order(page):
    """Leaves the page newly opened, with focus on Scale."""
    page.open()
    body = page.driver.find_element(By.TAG_NAME, "body")
    body.send_keys(Keys.TAB)
    # the canvas takes focus first, for its key lines, then the second view's check box under it
    # (its count sliders are off while it is); the five radio buttons are one stop
    assert page.driver.switch_to.active_element.get_attribute("id") == "canvas"
    expected = ["Second view at its own counts", "Wire", "Smooth", "Fill", "Show Normal", "Cube", "SegmentsX", "SegmentsY", "RotateX", "RotateY",
                "RotateZ", "Scale"]
    reached = []
    for _ in expected:
        page.driver.switch_to.active_element.send_keys(Keys.TAB)
        reached.append(_focused_label(page))
    assert reached == expected


def test_keys_change_the_controls(page):
    """From Scale focused on a new page; leaves Scale at 1.019, Sphere selected, Wire set."""
    active = page.driver.switch_to.active_element
    since = len(page.log_lines())
    # a continuous slider steps by a hundredth of its range, 0.019
    active.send_keys(Keys.ARROW_RIGHT)
    page.wait_for_log("value: 1.019000", since)
    # back to the radio group: arrows move the selection, and select as they go
    for _ in range(6):
        page.driver.switch_to.active_element.send_keys(Keys.SHIFT, Keys.TAB)
    assert _focused_label(page) == "Cube"
    since = len(page.log_lines())
    page.driver.switch_to.active_element.send_keys(Keys.ARROW_DOWN)
    page.wait_for_log("set shape to: 1", since)
    page.driver.switch_to.active_element.send_keys(Keys.ARROW_DOWN, Keys.ARROW_DOWN)
    page.wait_for_log("set shape to: 3", since)
    for _ in range(4):
        page.driver.switch_to.active_element.send_keys(Keys.SHIFT, Keys.TAB)
    assert _focused_label(page) == "Wire"
    since = len(page.log_lines())
    page.driver.switch_to.active_element.send_keys(Keys.SPACE)
    page.wait_for_log("value: 1", since)


def test_a_key_released_over_the_canvas_is_traced(page):
    since = len(page.log_lines())
    canvas = page.driver.find_element(By.ID, "canvas")
    canvas.send_keys("q")
    page.wait_for_log("keyboard event: key pressed: q", since)


LOG_KEPT = 500


def _print_lines(page, start, count):
    """The program prints count lines, as its trace lines come; the ms they took."""
    return page.driver.execute_script(
        "const t = performance.now();"
        "for (let i = arguments[0]; i < arguments[0] + arguments[1]; ++i) Module.print('line ' + i);"
        "return performance.now() - t;", start, count)


def test_the_log_keeps_its_newest_lines_at_a_cost_that_does_not_grow(page):
    """Leaves a new page with a long log."""
    page.open()
    _print_lines(page, 0, 1000)
    printed = 1000
    early = _print_lines(page, printed, 200)
    printed += 200
    while printed < 20000:
        _print_lines(page, printed, 1000)
        printed += 1000
    late = _print_lines(page, printed, 200)
    printed += 200
    print("200 lines: %.1f ms after 1,000, %.1f ms after 20,000" % (early, late))
    assert late < 3 * early + 20, "a line costs more as the log grows"
    lines = page.log_lines()
    logged = 1 + printed  # "establishing GL context" first
    assert lines[0] == "(%d earlier lines dropped; the console keeps them)" % (logged - LOG_KEPT)
    assert lines[1:] == ["line %d" % i for i in range(printed - LOG_KEPT, printed)]
    # scrolled to the newest line once the frame comes
    page.frames(2)
    assert page.driver.execute_script(
        "const log = document.getElementById('log'); return log.scrollTop + log.clientHeight >= log.scrollHeight - 1")
