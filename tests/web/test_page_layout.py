"""The page's layout in headless Chromium at a phone's size and a desktop's, the canvas's drawing
buffer at the device's pixel ratio with the viewer's resize trace, "Fill the window" and full
screen, and every control reachable by the keyboard with a name a screen reader says.

The window's size and pixel ratio are set through Chromium's device metrics (a phone: 375 x 812
at ratio 3, as a mobile device; a laptop's window, 1000 x 900, and a desktop, 1920 x 1080, at
ratio 1). Each test opens the page anew; screenshots go to the artifacts, to be looked at.
"""

import math
import os

import pytest
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import harness

SIZES = {"phone": (375, 812, 3, True), "laptop": (1000, 900, 1, False), "desktop": (1920, 1080, 1, False)}
PHONE_AND_DESKTOP = ["phone", "desktop"]
MARGIN = 10  # around the page's parts

# The places of the page, and for a place no part fills yet, something of the size it may have (a
# table): shown, each must keep to its place. The second view shows its controls and, turned on,
# its canvas; the triangle's numbers show once one is selected.
PARTS = ["canvas", "second-view-controls", "second-canvas", "column", "inspector", "stream", "stats", "plot", "log"]
STAND_INS = {"stats": ("div", 600, 200)}
SELECTED = 17  # a triangle of the cube at 10 x 10


def _metrics(page, size):
    width, height, ratio, mobile = SIZES[size]
    page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": mobile})


@pytest.fixture
def sized(page, request):
    """The page at the size named by the test's parameter, opened; the size cleared after."""
    _metrics(page, request.param)
    page.open()
    yield request.param
    page.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


def _box(page, element_id):
    return page.driver.execute_script(
        "const b = document.getElementById(arguments[0]).getBoundingClientRect();"
        "return {left: b.left, top: b.top, right: b.right, bottom: b.bottom, width: b.width, height: b.height}",
        element_id)


def _buffer(page):
    return tuple(page.driver.execute_script("const c = document.getElementById('canvas'); return [c.width, c.height]"))


def _window(page):
    return page.driver.execute_script("return {width: innerWidth, height: innerHeight, ratio: devicePixelRatio,"
                                      " scrolled: document.documentElement.scrollWidth}")


def _check_buffer_is_the_box_in_device_pixels(page):
    box, ratio = _box(page, "canvas"), _window(page)["ratio"]
    width, height = _buffer(page)
    # the browser puts the box's edges on whole device pixels: the size may round either way
    assert abs(width - box["width"] * ratio) <= 1 and abs(height - box["height"] * ratio) <= 1, (
        "the drawing buffer is %d x %d for a box of %.2f x %.2f CSS px at ratio %s" % (
            width, height, box["width"], box["height"], ratio))


def _resized_once(page, since):
    """A resize's two trace lines since then, and no more some frames later: a layout that chases
    itself (a box that follows its own drawing buffer) goes on resizing."""
    page.wait_for_log("establishing GL context", since)
    page.frames(10)
    assert page.log_lines()[since:] == ["resize called", "establishing GL context"]


def _check_cube_square_and_centred(page, name, scale=1):
    """The cube's front face is square in the picture, whatever the canvas's shape: the camera's
    aspect is the drawing buffer's."""
    image = page.canvas_image(name)
    left, top, right, bottom = image.bbox(harness.is_lit_grey)
    across, down = right - left + 1, bottom - top + 1
    # the face at z = scale / 2, seen from 3 with 45 degrees of field over the buffer's height
    half = scale / 2
    expected = image.height / 2 / math.tan(math.radians(22.5)) * half / (3 - half) * 2
    assert abs(across - down) <= 2 and abs(down - expected) <= 3, (
        "the cube's face is %d x %d pixels in a %d x %d picture, not %.0f square (%s)" % (
            across, down, image.width, image.height, expected, image.path))
    assert abs((left + right) / 2 - image.width / 2) <= 2 and abs((top + bottom) / 2 - image.height / 2) <= 2


def _show_every_part(page):
    """The second view turned on and a triangle selected, as a person does, and a stand-in in
    each place no part fills yet; none of it may move the canvas, let alone resize it."""
    since = len(page.log_lines())
    page.driver.find_element(By.ID, "second-view-on").click()
    number = page.driver.find_element(By.ID, "triangle-number")
    number.send_keys(str(SELECTED))
    number.send_keys(Keys.ENTER)
    page.wait_for(lambda: page.driver.execute_script(
        "return document.getElementById('inspector').dataset.triangle") == str(SELECTED), 5, "no triangle selected")
    page.driver.execute_script("""
        for (const [id, [tag, width, height]] of Object.entries(arguments[0])) {
          const part = document.getElementById(id);
          part.hidden = false;
          if (part.childElementCount) continue;
          const standIn = document.createElement(tag);
          standIn.className = 'stand-in';
          if (tag === 'canvas') {
            // a canvas as the page's own is sized: by the page's CSS, whatever its drawing buffer
            standIn.width = width;
            standIn.height = height;
            standIn.style.background = '#c66';
          } else {
            standIn.style.cssText = `width: ${width}px; height: ${height}px; background: #c66`;
          }
          standIn.textContent = id + ' (stand-in)';
          part.appendChild(standIn);
        }""", STAND_INS)
    page.driver.execute_script("window.scrollTo(0, 0)")  # typing in the number box scrolled to it
    page.frames()
    assert not page.driver.execute_script("return document.getElementById('second-canvas').hidden")
    assert "resize called" not in page.log_lines()[since:], page.log_lines()[since:]


def _overlaps(a, b):
    return a["left"] < b["right"] and b["left"] < a["right"] and a["top"] < b["bottom"] and b["top"] < a["bottom"]


def _check_nothing_overlaps_or_is_cut_off(page, size):
    boxes = {part: _box(page, part) for part in PARTS}
    for i, a in enumerate(PARTS):
        for b in PARTS[i + 1:]:
            assert not _overlaps(boxes[a], boxes[b]), "at the %s's size %s %s overlaps %s %s" % (
                size, a, boxes[a], b, boxes[b])
    window = _window(page)
    assert window["scrolled"] <= window["width"], "the page is %d px wide in a %d px window" % (
        window["scrolled"], window["width"])
    # every part and every control within the window's width (a stand-in may scroll in its part)
    outside = page.driver.execute_script("""
        return [...document.querySelectorAll(arguments[0].map(id => '#' + id).join(', ') +
                                              ', input, select, button, label, legend, output')]
          .filter(e => !e.closest('.stand-in') && e.getClientRects().length)
          .map(e => [e.id || e.tagName + ' ' + e.textContent.trim().slice(0, 20), e.getBoundingClientRect()])
          .filter(([, b]) => b.left < -0.5 || b.right > innerWidth + 0.5)
          .map(([name, b]) => name + ' ' + b.left + '..' + b.right);""", PARTS)
    assert outside == [], "at the %s's size, outside the window's %d px: %s" % (size, window["width"], outside)


def _check_canvas_and_panel(page, size):
    width, _, _, _ = SIZES[size]
    canvas, column = _box(page, "canvas"), _box(page, "column")
    if size == "phone":
        # the canvas across the width, its shape the desktop's, the panel below it
        assert (canvas["left"], canvas["width"]) == (MARGIN, width - 2 * MARGIN), canvas
        assert abs(canvas["height"] - canvas["width"] * 580 / 640) < 0.1, canvas
        assert column["top"] >= canvas["bottom"] and column["left"] == MARGIN, column
    else:
        # the desktop's canvas, the panel beside it
        assert (canvas["left"], canvas["top"], canvas["width"], canvas["height"]) == (MARGIN, MARGIN, 640, 580)
        assert column["left"] >= canvas["right"] and column["top"] == MARGIN, column


@pytest.mark.parametrize("sized", list(SIZES), indirect=True)
def test_the_layout_at_a_phones_size_and_a_desktops(page, sized, artifacts):
    width, height, _, _ = SIZES[sized]
    # the first size is no resize: the context is set up once, as the desktop's first frame
    assert page.log_lines() == ["establishing GL context"]
    _check_canvas_and_panel(page, sized)
    _check_buffer_is_the_box_in_device_pixels(page)
    _check_cube_square_and_centred(page, "layout-%s" % sized)
    _check_nothing_overlaps_or_is_cut_off(page, sized)
    _show_every_part(page)
    _check_canvas_and_panel(page, sized)  # the triangle's numbers, however wide, push nothing aside
    _check_nothing_overlaps_or_is_cut_off(page, sized)
    boxes = {part: _box(page, part) for part in PARTS}
    canvas = boxes["canvas"]
    # the second view's controls under the canvas
    assert boxes["second-view-controls"]["top"] >= canvas["bottom"] and boxes["second-view-controls"]["left"] == MARGIN
    if sized == "desktop":
        # the room used: the second view's canvas beside the canvas, as large, the figures and the
        # triangle's numbers under the views in the first screen, the stream pane beside the panel
        second = boxes["second-canvas"]
        assert (second["top"], second["width"], second["height"]) == (MARGIN, 640, 580), second
        assert second["left"] > canvas["right"]
        for part in ("stats", "inspector"):
            assert boxes[part]["top"] < height and boxes[part]["right"] <= boxes["column"]["left"], (part, boxes[part])
        assert boxes["stream"]["top"] == MARGIN and boxes["stream"]["left"] > boxes["column"]["right"]
    else:
        # no room beside: the second view's canvas under its controls, as large as the canvas
        second = boxes["second-canvas"]
        assert second["top"] >= boxes["second-view-controls"]["bottom"] and second["left"] == MARGIN, second
        assert (second["width"], second["height"]) == (canvas["width"], canvas["height"]), second
    page.driver.save_screenshot(os.path.join(artifacts, "layout-%s-every-part.png" % sized))
    page.driver.execute_script("document.getElementById('column').scrollIntoView()")
    page.driver.save_screenshot(os.path.join(artifacts, "layout-%s-every-part-panel.png" % sized))
    page.driver.execute_script("document.getElementById('inspector').scrollIntoView()")
    page.driver.save_screenshot(os.path.join(artifacts, "layout-%s-every-part-inspector.png" % sized))


@pytest.mark.parametrize("sized", PHONE_AND_DESKTOP, indirect=True)
def test_a_resize_or_a_new_pixel_ratio_is_traced_and_drawn_at_the_new_size(page, sized):
    width, height, ratio, mobile = SIZES[sized]
    since = len(page.log_lines())
    before = _buffer(page)
    if sized == "phone":
        changed = {"width": 320, "height": height, "deviceScaleFactor": ratio}  # a narrower phone
    else:
        # a zoom: the window's CSS size and the ratio change, the canvas's box stays 640 x 580 CSS px
        # (a change of the ratio alone, as on another screen, tells the page nothing under the
        # emulation of a device)
        changed = {"width": 1600, "height": 900, "deviceScaleFactor": 2}
    page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", dict(changed, mobile=mobile))
    _resized_once(page, since)
    _check_buffer_is_the_box_in_device_pixels(page)
    if sized == "phone":
        assert _box(page, "canvas")["width"] == 320 - 2 * MARGIN
    else:
        assert _buffer(page) == (2 * before[0], 2 * before[1])
    _check_cube_square_and_centred(page, "resized-%s" % sized)


@pytest.mark.parametrize("sized", PHONE_AND_DESKTOP, indirect=True)
def test_fill_the_window(page, sized):
    width, height, _, _ = SIZES[sized]
    # half the size: on the phone's tall canvas the whole cube shows within its width
    page.open("scale=0.5")
    since = len(page.log_lines())
    page.driver.find_element(By.ID, "fill-window").click()
    _resized_once(page, since)
    canvas, column = _box(page, "canvas"), _box(page, "column")
    # the window's height, and the width the panel leaves (on a phone all of it, the panel below,
    # 60 px of the window left to scroll the page with a finger)
    assert abs(canvas["height"] - (height - (60 if sized == "phone" else 2 * MARGIN))) <= 1, canvas
    assert canvas["top"] >= 0 and canvas["bottom"] <= height, "scrolled to the canvas: %s" % canvas
    if sized == "phone":
        assert canvas["width"] == width - 2 * MARGIN and column["top"] >= canvas["bottom"]
    else:
        room = page.driver.execute_script("return document.documentElement.clientWidth")  # within the scroll bar
        assert canvas["right"] + MARGIN == column["left"] and column["right"] + MARGIN == room, (canvas, column)
    _check_buffer_is_the_box_in_device_pixels(page)
    _check_cube_square_and_centred(page, "filled-%s" % sized, scale=0.5)
    since = len(page.log_lines())
    page.driver.find_element(By.ID, "fill-window").click()
    _resized_once(page, since)
    assert _box(page, "canvas")["width"] == (640 if sized == "desktop" else width - 2 * MARGIN)


@pytest.mark.parametrize("sized", ["desktop"], indirect=True)
def test_fill_the_window_with_the_second_view(page, sized):
    """The two canvases share the room side by side, each at the same size, the second view's
    buffer following the canvas's without a resize of its own."""
    width, height, _, _ = SIZES[sized]
    page.open("second-view=1&scale=0.5")
    since = len(page.log_lines())
    page.driver.find_element(By.ID, "fill-window").click()
    _resized_once(page, since)
    canvas, second, column = _box(page, "canvas"), _box(page, "second-canvas"), _box(page, "column")
    assert abs(canvas["height"] - (height - 2 * MARGIN)) <= 1 and canvas["top"] >= 0, canvas
    assert (second["top"], second["width"], second["height"]) == (canvas["top"], canvas["width"], canvas["height"])
    assert second["left"] == canvas["right"] + MARGIN and second["right"] + MARGIN == column["left"], (second, column)
    _check_buffer_is_the_box_in_device_pixels(page)
    assert page.driver.execute_script(
        "const a = document.getElementById('canvas'), b = document.getElementById('second-canvas');"
        "return a.width === b.width && a.height === b.height"), "the second view is not drawn at the canvas's size"
    since = len(page.log_lines())
    page.driver.find_element(By.ID, "fill-window").click()
    _resized_once(page, since)
    assert (_box(page, "second-canvas")["width"], _buffer(page)) == (640, (640, 580))


def test_full_screen_and_back(page):
    page.open()
    since = len(page.log_lines())
    page.driver.find_element(By.ID, "full-screen").click()
    _resized_once(page, since)
    assert page.driver.execute_script("return document.fullscreenElement.id") == "views"
    window, canvas = _window(page), _box(page, "canvas")
    assert (canvas["width"], canvas["height"]) == (window["width"], window["height"]), (canvas, window)
    _check_buffer_is_the_box_in_device_pixels(page)
    _check_cube_square_and_centred(page, "full-screen")
    assert page.driver.switch_to.active_element.get_attribute("id") == "canvas", "the canvas takes the keys"
    since = len(page.log_lines())
    page.driver.execute_script("document.exitFullscreen()")
    _resized_once(page, since)
    assert _buffer(page) == (640, 580)


def test_every_control_is_reached_by_the_keyboard_and_named_for_a_screen_reader(page):
    page.open()
    # what takes the focus, in the page's order: a radio group is one stop, its checked button
    expected = page.driver.execute_script("""
        return [...document.querySelectorAll('input, select, button, [tabindex]')]
          .filter(e => !e.disabled && e.tabIndex >= 0 && e.getClientRects().length)
          .filter(e => !(e.type === 'radio' && !e.checked))""")
    ids = [element.get_attribute("id") for element in expected]
    assert "fill-window" in ids and "full-screen" in ids
    names = {element.get_attribute("id"): element.accessible_name for element in expected}
    assert all(names.values()), "controls without a name: %s" % [i for i, name in names.items() if not name]
    assert (names["fill-window"], names["full-screen"]) == ("Fill the window", "Full screen")
    page.driver.find_element(By.TAG_NAME, "body").send_keys(Keys.TAB)
    reached = []
    for _ in range(len(expected) + 5):
        active = page.driver.switch_to.active_element
        if active.get_attribute("id") in reached or active.tag_name == "body":
            break
        reached.append(active.get_attribute("id"))
        active.send_keys(Keys.TAB)
    in_order = [i for i in reached if i in ids]
    assert in_order == ids, "Tab reaches %s; the controls are %s" % (reached, ids)
    # and the new controls work from the keyboard
    since = len(page.log_lines())
    page.driver.find_element(By.ID, "fill-window").send_keys(Keys.SPACE)
    page.wait_for_log("resize called", since)
    page.driver.find_element(By.ID, "fill-window").send_keys(Keys.SPACE)
    page.driver.find_element(By.ID, "full-screen").send_keys(Keys.ENTER)
    page.wait_for(lambda: page.driver.execute_script("return document.fullscreenElement !== null"), 5,
                  "Enter on Full screen does not go full screen")
    page.driver.execute_script("document.exitFullscreen()")
