"""In headless Chromium: the second view is the page's canvas at other counts. Its picture at
counts (a, b) is, pixel for pixel, the canvas's picture at (a, b) with the same settings; the
surface it sends is the desktop's stream at (a, b); the link keeps its counts; and a frame of
both views costs at most a little over two frames of one.

The tests of this module run in order on one page; each opens it anew.
"""

import statistics
import subprocess

import pytest

import harness

def set_slider(page, element_id, value):
    page.driver.execute_script(
        "const s = document.getElementById(arguments[0]); s.value = arguments[1];"
        "s.dispatchEvent(new Event('input'));", element_id, str(value))


def choose_colouring(page, name):
    page.driver.execute_script(
        "const s = document.getElementById('colouring');"
        "s.value = [...s.options].find(o => o.text === arguments[0]).value; s.dispatchEvent(new Event('change'));",
        name)


@pytest.fixture(scope="module")
def native_lines(native_digests):
    lines = subprocess.run([native_digests], stdout=subprocess.PIPE, text=True, check=True).stdout.splitlines()
    return {tuple(line.split()[:4]): line.split()[4:] for line in lines}


# (settings both views share, the canvas's counts first, the second view's counts, colouring):
# coarse against fine and the other way round, counts unequal, every pass on, turned and scaled,
# smooth, and coloured (order draws the triangles as sent, facing has the primitive send them twice).
ROWS = [
    ("shape=sphere&rotatex=30&rotatey=-40", (24, 24), (6, 6), "lit"),
    ("shape=torus&wire=1&show-normal=1&smooth=1&scale=1.4&rotatez=25", (5, 7), (37, 11), "lit"),
    ("shape=cylinder&wire=1&rotatex=60", (60, 60), (7, 3), "order"),
    ("shape=cone&rotatey=120&rotatex=-20", (3, 3), (31, 47), "facing"),
]


@pytest.mark.parametrize("shared, first, counts, colouring", ROWS, ids=[row[0].split("&")[0][6:] for row in ROWS])
def test_the_second_view_is_the_canvas_at_its_counts(page, native_lines, primitives, shared, first, counts, colouring):
    a, b = counts
    page.open("%s&segmentsx=%d&segmentsy=%d&second-view=1&second-segmentsx=%d&second-segmentsy=%d"
              % (shared, first[0], first[1], a, b))
    choose_colouring(page, colouring)
    page.frames()
    assert page.driver.execute_script("return !document.getElementById('second-canvas').hidden")
    second = page.canvas_image(canvas_id="second-canvas")
    before = page.canvas_image(canvas_id="canvas")
    assert (second.width, second.height) == (before.width, before.height) == (640, 580)
    assert second.data != before.data, "the two views draw the same picture at different counts"
    assert second.count(harness.is_clear) < second.width * second.height, "the second view is empty"
    # the canvas moved to the second view's counts draws the second view's picture
    set_slider(page, _slider_id(page, "SegmentsX"), a)
    set_slider(page, _slider_id(page, "SegmentsY"), b)
    page.frames()
    main = page.canvas_image(canvas_id="canvas")
    differing = sum(1 for i in range(0, len(main.data), 3) if main.data[i:i + 3] != second.data[i:i + 3])
    assert differing == 0, "%d pixels of the second view at %d x %d differ from the canvas's at %d x %d" % (
        differing, a, b, a, b)
    # and what its filled pass sends is the desktop's stream at its counts (the canvas's counts
    # moved away again, so that the view cannot be drawing them)
    set_slider(page, _slider_id(page, "SegmentsX"), first[0])
    name = shared.split("&")[0].split("=")[1]
    if colouring != "order":  # order draws the corners as sent, not the primitive's stream
        got = page.driver.execute_script("return Module.ccall('gaveron_second_view_digest', 'string', [], [])").split()
        call_hash, calls, text_hash = native_lines[(name, "draw", str(a), str(b))]
        sends = 2 if colouring == "facing" else 1  # facing: the front faces, then the back faces
        assert int(got[1]) == sends * int(calls), (name, a, b)
        if sends == 1:
            assert got[0] == call_hash, (name, a, b)
            if text_hash != "-":
                assert got[2] == text_hash, (name, a, b)


def _slider_id(page, caption):
    return page.driver.execute_script(
        "return [...document.querySelectorAll('#panel label.caption')].find(l => l.textContent === arguments[0])"
        ".htmlFor", caption)


def test_the_second_view_follows_the_shared_settings_and_not_the_step(page):
    """A move of a shared setting redraws both views; the step-through is the canvas's alone."""
    page.open("shape=sphere&segmentsx=8&segmentsy=8&second-view=1&second-segmentsx=8&second-segmentsy=8")
    page.frames()
    page.driver.execute_script(
        "const t = document.getElementById('triangles'); t.value = 0; t.dispatchEvent(new Event('input'));")
    set_slider(page, _slider_id(page, "RotateX"), 45)
    page.frames()
    assert page.canvas_image(canvas_id="canvas").count(harness.is_lit_grey) == 0  # stepped to no triangle
    turned = page.canvas_image(canvas_id="second-canvas")
    assert turned.count(harness.is_lit_grey) > 10000
    page.driver.execute_script(
        "const t = document.getElementById('triangles'); t.value = t.max; t.dispatchEvent(new Event('input'));")
    page.frames()
    assert page.canvas_image(canvas_id="canvas").data == turned.data


def test_the_link_keeps_the_second_views_counts(page):
    page.open("second-view=1&second-segmentsx=7&second-segmentsy=41")
    assert page.driver.execute_script("return document.getElementById('second-view-on').checked")
    assert page.control("Second SegmentsX").get_attribute("value") == "7"
    assert page.control("Second SegmentsY").get_attribute("value") == "41"
    # a move is written into the link, and the link opens the view as it was left
    set_slider(page, page.control("Second SegmentsY").get_attribute("id"), 12)
    page.wait_for(lambda: "second-segmentsy=12" in page.driver.current_url, 5, "the link did not follow the move")
    fragment = page.driver.current_url.split("#", 1)[1]
    assert "second-view=1" in fragment and "second-segmentsx=7" in fragment
    page.open(fragment)
    assert page.control("Second SegmentsY").get_attribute("value") == "12"
    # a count out of range is refused as the panel's are, and the view off is off
    since = len(page.log_lines())
    page.open("second-view=0&second-segmentsx=61")
    page.wait_for_log("link: Second SegmentsX cannot be '61'; it keeps its first value, 30", since)
    assert page.driver.execute_script("return document.getElementById('second-canvas').hidden")


# A frame with both views, against a frame with the canvas alone, each timed to the end of its
# drawing, interleaved in one run: the heaviest view of the panel (every pass at 60 x 60) in both.
HEAVY = ("shape=sphere&segmentsx=60&segmentsy=60&wire=1&show-normal=1&second-segmentsx=60&second-segmentsy=60")
ROUNDS = 7
FRAMES = 4
# Two views draw twice the pixels and twice the stream: 2.2 times one view is the goal (met here
# with room, bench/web_second_view.py); a loaded two-core machine is given more, which still
# fails a view drawn twice (three times one view).
MOST_RATIO = 2.6


def test_a_frame_of_both_views_costs_about_two_of_one(page):
    page.driver.set_script_timeout(300)  # a 60 x 60 frame with every pass takes a tenth of a second, more under load
    page.open(HEAVY)
    page.frames()
    ratios = []
    for _ in range(ROUNDS):
        one = page.driver.execute_script("Module._gaveron_second_view_show(0); return Module._gaveron_time_frames(%d)"
                                         % FRAMES)
        both = page.driver.execute_script("Module._gaveron_second_view_show(1); return Module._gaveron_time_frames(%d)"
                                          % FRAMES)
        ratios.append(both / one)
    ratio = statistics.median(ratios)
    print("both views / one view: median %.2f (%.2f to %.2f)" % (ratio, min(ratios), max(ratios)))
    assert ratio <= MOST_RATIO
