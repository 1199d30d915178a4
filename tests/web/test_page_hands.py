"""Hands on the page's canvas, in headless Chromium: a drag turns the view and the wheel or a
pinch scales it, each through the panel's sliders, so the slider moves, its trace line is
printed and the link follows, as if the slider had been moved; the slider's range and step hold.

Each test opens the page anew, at the test's window of 1000 x 900 (the canvas the desktop's
640 x 580, at x = 10, y = 10).
"""

import math
import re
import urllib.parse

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.by import By

DEGREES_PER_PIXEL = 0.5
WHEEL_NOTCH = 100  # pixels of deltaY a notch of the wheel gives
SCALE_PER_NOTCH = 2 ** (1 / 8)


def _values(page, since):
    """The numbers of the "value: %f" lines logged after the first `since` lines; any other line fails."""
    values = []
    for line in page.log_lines()[since:]:
        match = re.fullmatch(r"value: (-?[0-9]+\.[0-9]{6})", line)
        assert match, "a line that is no slider's: %r" % line
        values.append(float(match.group(1)))
    return values


def _slider(page, caption):
    return float(page.control(caption).get_attribute("value"))


def _fragment(page):
    return dict(urllib.parse.parse_qsl(urllib.parse.urlsplit(page.driver.current_url).fragment))


def _canvas(page):
    return page.driver.find_element(By.ID, "canvas")


def _press_at(page, x, y):
    """An action chain with the pointer pressed at (x, y) of the canvas (from its top left)."""
    canvas = _canvas(page)
    chain = ActionChains(page.driver, duration=20)
    # selenium's offsets are from the element's centre
    chain.move_to_element_with_offset(canvas, x - canvas.size["width"] // 2, y - canvas.size["height"] // 2)
    return chain.click_and_hold()


def _count_clicks(page):
    page.driver.execute_script(
        "window.canvasClicks = 0;"
        "document.getElementById('canvas').addEventListener('click', () => ++window.canvasClicks);")


def test_a_drag_turns_the_view_through_the_rotation_sliders(page):
    page.open()
    _count_clicks(page)
    since = len(page.log_lines())
    # 40 px right, then 20 px down: RotateY by 20 degrees, then RotateX by 10
    _press_at(page, 320, 290).move_by_offset(40, 0).move_by_offset(0, 20).release().perform()
    page.wait_for_log("value: 10.000000", since)
    values = _values(page, since)
    # RotateY's lines up to 20, then RotateX's from below that up to 10, each a whole degree
    turn = next(i for i in range(1, len(values)) if values[i] < values[i - 1])
    across, down = values[:turn], values[turn:]
    assert across[-1] == 20 and down[-1] == 10, values
    assert all(v == int(v) for v in values), "the sliders move by whole degrees: %s" % values
    assert across == sorted(set(across)) and down == sorted(set(down)), "each line a new value: %s" % values
    assert (_slider(page, "RotateY"), _slider(page, "RotateX"), _slider(page, "RotateZ")) == (20, 10, 0)
    page.wait_for(lambda: _fragment(page).get("rotatey") == "20" and _fragment(page).get("rotatex") == "10", 5,
                  "the link does not follow the drag: %s" % _fragment(page))
    # the click the drag ends in is no click on the picture (which would pick what is under it)
    page.frames()
    assert page.driver.execute_script("return window.canvasClicks") == 0
    ActionChains(page.driver).click(_canvas(page)).perform()
    page.wait_for(lambda: page.driver.execute_script("return window.canvasClicks") == 1, 5, "a click is not seen")
    assert _values(page, since)[-1] == 10, "a click turns nothing"


def test_a_slow_drag_adds_up_and_a_press_that_barely_moves_turns_nothing(page):
    page.open()
    since = len(page.log_lines())
    chain = _press_at(page, 320, 290)
    for _ in range(2):  # 2 px: within a click's tremble
        chain.move_by_offset(1, 0)
    chain.release().perform()
    page.frames()
    assert page.log_lines()[since:] == []
    # 10 steps of 1 px, each half a degree: 5 degrees, not 0 (each half rounded away) nor 10
    chain = _press_at(page, 320, 290)
    for _ in range(10):
        chain.move_by_offset(1, 0)
    chain.release().perform()
    page.wait_for(lambda: _slider(page, "RotateY") == 5, 5, "RotateY is %s after 10 px" % _slider(page, "RotateY"))
    assert _values(page, since)[-1] == 5


def test_a_drag_stops_at_the_sliders_end_and_turns_back_at_once(page):
    page.open()
    since = len(page.log_lines())
    # from the canvas's left edge 900 px right (450 degrees: the slider stops at 359), then 100 back
    _press_at(page, 5, 290).move_by_offset(900, 0).move_by_offset(-100, 0).release().perform()
    page.wait_for(lambda: _slider(page, "RotateY") == 309, 5, "RotateY is %s, not 359 - 50" % _slider(page, "RotateY"))
    values = _values(page, since)
    assert max(values) == 359 and values[-1] == 309, values
    assert _slider(page, "RotateX") == 0


def test_the_wheel_scales_through_the_scale_slider_and_the_page_stays(page):
    page.open()
    assert page.driver.execute_script("return document.documentElement.scrollHeight > innerHeight"), (
        "the page must be taller than the window for its scrolling to show")
    since = len(page.log_lines())
    origin = ScrollOrigin.from_element(_canvas(page))
    ActionChains(page.driver).scroll_from_origin(origin, 0, -WHEEL_NOTCH).perform()
    grown = "value: %f" % SCALE_PER_NOTCH
    page.wait_for_log(grown, since)
    assert math.isclose(_slider(page, "Scale"), SCALE_PER_NOTCH, rel_tol=1e-12)
    page.wait_for(lambda: _fragment(page).get("scale") == page.control("Scale").get_attribute("value"), 5,
                  "the link does not follow the wheel: %s" % _fragment(page))
    # a notch back is the first scale, and the page under the canvas does not scroll down
    ActionChains(page.driver).scroll_from_origin(origin, 0, WHEEL_NOTCH).perform()
    page.wait_for_log("value: 1.000000", since)
    page.frames()
    assert page.driver.execute_script("return scrollY") == 0, "the wheel over the canvas scrolled the page"
    # many notches stop at the slider's end, 2
    for _ in range(10):
        ActionChains(page.driver).scroll_from_origin(origin, 0, -WHEEL_NOTCH).perform()
    page.wait_for_log("value: 2.000000", since)
    page.frames()
    lines = page.log_lines()[since:]
    assert lines.index("value: 2.000000") == len(lines) - 1, "past the end the slider stays, and prints nothing"
    assert _slider(page, "Scale") == 2


def _touch(page, kind, points):
    """A touch event of Chromium's for the fingers {id: (x, y)}: put down or moved, or for a
    touchEnd lifted (all of them when none is named)."""
    page.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
        "type": kind, "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in points.items()]})


def test_a_pinch_scales_and_the_finger_left_turns(page):
    page.open()
    since = len(page.log_lines())
    x, y = page.driver.execute_script("const b = document.getElementById('canvas').getBoundingClientRect();"
                                      "return [b.left + b.width / 2, b.top + b.height / 2]")
    # two fingers 100 px apart spread to 150: half as large again
    _touch(page, "touchStart", {0: (x - 50, y), 1: (x + 50, y)})
    for half in (60, 70, 75):
        _touch(page, "touchMove", {0: (x - half, y), 1: (x + half, y)})
    page.wait_for_log("value: 1.500000", since)
    assert _values(page, since)[-1] == 1.5 and _slider(page, "RotateY") == 0, "a pinch turns nothing"
    # the second finger lifted, the first goes on as a drag from where it is: 20 px right, 10 degrees
    _touch(page, "touchEnd", {1: (x + 75, y)})
    for step in (5, 10, 20):
        _touch(page, "touchMove", {0: (x - 75 + step, y)})
    _touch(page, "touchEnd", {})
    page.wait_for(lambda: _slider(page, "RotateY") == 10, 5, "RotateY is %s" % _slider(page, "RotateY"))
    assert _slider(page, "Scale") == 1.5
