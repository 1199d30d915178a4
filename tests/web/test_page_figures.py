"""The page's figures and legends: the stats table under the picture is, byte for byte, what
`gaveron-mesh stats SHAPE X Y [--weld TOL]` prints for the shape and counts shown, following the
panel and the weld box; a tolerance the command refuses is refused with its words; and every
colouring shows its legend and the caption render prints for its picture."""

import os
import subprocess
import time
import urllib.parse

import pytest
from selenium.webdriver.common.by import By


def _stats(gaveron_mesh, shape, x, y, weld=None):
    words = [gaveron_mesh, "stats", shape, str(x), str(y)] + (["--weld", weld] if weld is not None else [])
    return subprocess.run(words, capture_output=True, text=True, timeout=60)


def _shown(page):
    return page.driver.execute_script("return document.getElementById('stats-text').textContent")


def _shows(page, expected, what=""):
    """Waits for the table to show expected (it follows a burst of changes once they rest)."""
    deadline = time.monotonic() + 5
    while _shown(page) != expected and time.monotonic() < deadline:
        time.sleep(0.05)
    assert _shown(page) == expected, what


def _type_weld(page, text):
    page.driver.execute_script(
        "const w = document.getElementById('weld'); w.value = arguments[0]; w.dispatchEvent(new Event('input'));", text)


# The panel's ends and each shape, with welds: none, 0 (nothing joined but equal numbers), the
# largest, others between, and one written as printf writes it.
ROWS = [
    ("cube", 10, 10, ""),
    ("cube", 3, 60, "0"),
    ("cylinder", 60, 60, ""),
    ("cylinder", 31, 7, "1e-3"),
    ("cone", 60, 3, "0.01"),
    ("sphere", 37, 59, "1e-05"),
    ("sphere", 3, 3, "0"),
    ("torus", 60, 60, "0.005"),
]


def test_the_table_is_what_stats_prints(page, gaveron_mesh):
    for shape, x, y, weld in ROWS:
        page.open(urllib.parse.urlencode({"shape": shape, "segmentsx": x, "segmentsy": y}))
        _type_weld(page, weld)
        expected = _stats(gaveron_mesh, shape, x, y, weld or None)
        assert expected.returncode == 0, expected.stderr
        _shows(page, expected.stdout, (shape, x, y, weld))
    # an empty box is stats's own weld, as no --weld is
    _type_weld(page, "")
    _shows(page, _stats(gaveron_mesh, "torus", 60, 60).stdout)


def test_the_table_follows_the_panel(page, gaveron_mesh):
    page.open()
    _shows(page, _stats(gaveron_mesh, "cube", 10, 10).stdout)
    page.control("Sphere").click()
    _shows(page, _stats(gaveron_mesh, "sphere", 10, 10).stdout)
    _type_weld(page, "0.002")
    for label, value in (("SegmentsX", 24), ("SegmentsY", 7)):
        page.driver.execute_script(
            "const s = arguments[0]; s.value = arguments[1]; s.dispatchEvent(new Event('input'));",
            page.control(label), str(value))
    _shows(page, _stats(gaveron_mesh, "sphere", 24, 7, "0.002").stdout)


@pytest.mark.parametrize("weld", ["0.02", "1e", "05e-3", "-1", "1e-400", "1e-309"])
def test_a_tolerance_stats_refuses_is_refused_with_its_words(page, gaveron_mesh, weld):
    page.open("shape=cone&segmentsx=5&segmentsy=4")
    before = _shown(page)
    refused = _stats(gaveron_mesh, "cone", 5, 4, weld)
    assert refused.returncode == 2
    message = refused.stderr.splitlines()[0]
    assert message.startswith("gaveron-mesh: bad TOL ")
    since = len(page.log_lines())
    _type_weld(page, weld)
    _shows(page, "stats: " + message[len("gaveron-mesh: "):])
    assert before.startswith("shape ")
    assert page.driver.find_element(By.ID, "weld").get_attribute("aria-invalid") == "true"
    page.wait_for_log("stats: " + message[len("gaveron-mesh: "):], since)


def test_the_table_costs_nothing_while_frames_are_drawn(page, gaveron_mesh):
    """At 60 x 60 the torus's figures take some 10 to 20 ms, once for each change: a move that
    changes neither the shape, the counts nor the weld computes nothing, and a burst of moves of
    a count computes the first and the last, not each."""
    page.open("shape=torus&segmentsx=60&segmentsy=60")
    _shows(page, _stats(gaveron_mesh, "torus", 60, 60).stdout)
    time.sleep(0.3)  # nothing left to come of the link's moves
    driver = page.driver
    first = float(driver.execute_script("return document.getElementById('stats').dataset.ms"))
    driver.execute_script("document.getElementById('stats').dataset.ms = 'none'")
    driver.execute_script(
        "const s = arguments[0]; s.value = '40'; s.dispatchEvent(new Event('input'));", page.control("RotateX"))
    page.frames()
    assert driver.execute_script("return document.getElementById('stats').dataset.ms") == "none"
    print("the torus's figures at 60 x 60: %.1f ms" % first)
    # twenty moves in one go, some time after the last table: the first at once, the rest as one
    # table once they rest (on a loaded machine the first may come late enough to join them)
    time.sleep(0.3)
    computed = driver.execute_script(
        "const s = arguments[0], text = document.getElementById('stats-text'); let tables = 0;"
        "const watch = new MutationObserver(records => { tables += records.length; }); watch.observe(text, {childList: true});"
        "for (let k = 0; k < 20; ++k) { s.value = String(40 + k); s.dispatchEvent(new Event('input')); }"
        "return new Promise(done => setTimeout(() => { watch.disconnect(); done(tables); }, 600));",
        page.control("SegmentsX"))
    assert 1 <= computed <= 2, "tables made for twenty moves: %d" % computed
    _shows(page, _stats(gaveron_mesh, "torus", 59, 60).stdout)


def _caption_of_render(gaveron_mesh, tmp_path, words):
    path = os.path.join(str(tmp_path), "x.png")
    done = subprocess.run([gaveron_mesh, "render"] + words + ["-o", path, "--force"], capture_output=True, text=True,
                          timeout=120)
    assert done.returncode == 0, done.stderr
    return done.stdout[len(path) + 2:-1]


def _choose(page, colouring):
    page.driver.execute_script(
        "const s = document.getElementById('colouring');"
        "s.value = Array.from(s.options).find(o => o.textContent === arguments[0]).value;"
        "s.dispatchEvent(new Event('change'));", colouring)


def _legend(page):
    return page.driver.execute_script(
        "const key = document.getElementById('colouring-key');"
        "return {hidden: key.hidden, caption: (key.querySelector('#colouring-caption') || {}).textContent,"
        " entries: Array.from(key.querySelectorAll('#legend li'), li => [getComputedStyle(li.firstChild)"
        ".backgroundColor, li.textContent])};")


def test_every_colouring_shows_its_legend_and_renders_caption(page, gaveron_mesh, tmp_path):
    page.open("shape=sphere&segmentsx=12&segmentsy=8")
    assert _legend(page)["hidden"], "the lit surface has no legend"
    colourings = [o.text for o in page.driver.find_elements(By.CSS_SELECTOR, "#colouring option")][1:]
    assert "error" in colourings
    for colouring in colourings:
        _choose(page, colouring)
        legend = _legend(page)
        assert not legend["hidden"], colouring
        assert legend["caption"] == _caption_of_render(gaveron_mesh, tmp_path, ["sphere", "12", "8", "--color-by",
                                                                                colouring])
        assert len(legend["entries"]) >= 2 and all(meaning for _, meaning in legend["entries"]), legend
    # the error colouring's scale, each decade from its low end to its high end, darkest first
    _choose(page, "error")
    entries = _legend(page)["entries"]
    assert [meaning for _, meaning in entries] == ["1e-7 or less from the surface", "1e-6", "1e-5", "1e-4", "0.001",
                                                   "0.01", "0.1", "1 or more"]
    assert entries[0][0] == "rgb(68, 1, 84)" and entries[-1][0] == "rgb(253, 231, 37)"  # viridis's ends
    # the caption follows the count, as render's does
    page.driver.execute_script(
        "const s = arguments[0]; s.value = '20'; s.dispatchEvent(new Event('input'));", page.control("SegmentsX"))
    _choose(page, "order")
    assert _legend(page)["caption"] == _caption_of_render(gaveron_mesh, tmp_path, ["sphere", "20", "8", "--color-by",
                                                                                   "order"])
    # a colouring the settings leave out leaves the surface lit, and no legend
    page.control("Smooth").click()
    page.frames()
    assert _legend(page)["hidden"]
    page.canvas_image("figures-and-legend")
