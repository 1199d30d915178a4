"""The stream pane, in headless Chromium: its text is byte for byte the outputs of `gaveron-mesh
trace SHAPE PASS X Y` for the passes on (the normal lines, then the surface), as the rows in view
show it, as Copy puts it on the clipboard and as Download saves it; the step-through and the pane
follow each other; and the stepping controls: by one, typed, played and paused, the colouring and
the step in the link, the link copied, the log cleared."""

import base64
import subprocess
import time
import urllib.parse

import pytest
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

ROW_HEIGHT = 16  # px, as the page's style has it

# The whole text the pane would copy or download, as base64 of its bytes.
_STREAM_FILE = """
const done = arguments[arguments.length - 1];
const file = Module.streamFile();
file.blob.arrayBuffer().then(buffer => {
  const bytes = new Uint8Array(buffer);
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  done([file.name, btoa(text)]);
});
"""


def _trace(gaveron_mesh, shape, passes, x, y):
    return b"".join(subprocess.run([gaveron_mesh, "trace", shape, word, str(x), str(y)], stdout=subprocess.PIPE,
                                   check=True).stdout for word in passes)


def _rows_in_view(page):
    """The rows drawn and inside the view: {row number from 1: (text, decimals, marked)}."""
    return {int(number): (text, decimals, marked) for number, text, decimals, marked in page.driver.execute_script("""
        const view = document.getElementById('stream-rows').getBoundingClientRect();
        return Array.from(document.querySelectorAll('.stream-row:not([hidden])')).filter(row => {
          const box = row.getBoundingClientRect();
          return box.top >= view.top && box.bottom <= view.bottom;
        }).map(row => [row.querySelector('.stream-line').textContent, row.querySelector('.stream-call').textContent,
                       row.querySelector('.stream-decimals').textContent, row.classList.contains('marked')]);""")}


def _scroll_to_row(page, row):
    page.driver.execute_script("document.getElementById('stream-rows').scrollTop = arguments[0]", (row - 1) * ROW_HEIGHT)
    page.frames()


def _step(page):
    shown, count = page.driver.find_element(By.ID, "triangles-shown").text.split(" of ")
    return int(shown), int(count)


def _set_step(page, k):
    page.driver.execute_script("const t = document.getElementById('triangles'); t.value = arguments[0];"
                               "t.dispatchEvent(new Event('input'));", k)
    page.frames()


def _fragment(page):
    return dict(urllib.parse.parse_qsl(urllib.parse.urlsplit(page.driver.current_url).fragment))


def _settings(shape, x, y, on, smooth):
    return "shape=%s&segmentsx=%d&segmentsy=%d&smooth=%d&%s" % (
        shape, x, y, smooth, "&".join("%s=%d" % (key, key in on) for key in ("wire", "fill", "show-normal")))


# shape, counts, the panel's passes on, smooth, and the command's passes they list: the normal
# lines while Show Normal is on, then the surface once while Wire or Fill (or both) is on
TEXT_CASES = [
    ("cube", 3, 3, {"fill"}, 0, ["draw"]),
    ("sphere", 12, 8, {"show-normal", "wire"}, 1, ["normals", "draw"]),
    ("torus", 5, 7, {"show-normal"}, 0, ["normals"]),
    ("cylinder", 4, 3, set(), 1, []),
    ("cone", 60, 60, {"show-normal", "wire", "fill"}, 1, ["normals", "draw"]),
]


@pytest.mark.parametrize("shape, x, y, on, smooth, passes", TEXT_CASES,
                         ids=["%s-%dx%d-%s" % (c[0], c[1], c[2], "+".join(c[5]) or "none") for c in TEXT_CASES])
def test_the_pane_is_the_commands_output(page, gaveron_mesh, shape, x, y, on, smooth, passes):
    page.open(_settings(shape, x, y, on, smooth))
    page.frames()
    expected = _trace(gaveron_mesh, shape, passes, x, y)
    name, data = page.driver.execute_async_script(_STREAM_FILE)
    assert base64.b64decode(data) == expected
    assert name == "gaveron-%s-%dx%d-trace%s.txt" % (shape, x, y, "".join("-" + p for p in passes))
    commands = page.driver.find_element(By.ID, "stream-commands").text
    for word in passes:
        assert "gaveron-mesh trace %s %s %d %d" % (shape, word, x, y) in commands
    # the rows in view, at the start and far down, are the text's lines at their places
    lines = expected.decode().splitlines()
    for row in (1, len(lines) * 2 // 3):
        if not lines:
            break
        _scroll_to_row(page, row)
        shown = _rows_in_view(page)
        assert row in shown, "row %d not in view" % row
        assert all(text == lines[number - 1] for number, (text, _, _) in shown.items())
    if not lines:
        assert _rows_in_view(page) == {}


def test_copy_puts_the_text_on_the_clipboard_and_decimals_go_beside(page, gaveron_mesh):
    page.open(_settings("sphere", 4, 3, {"fill", "show-normal"}, 0))
    page.driver.execute_cdp_cmd("Browser.grantPermissions", {
        "origin": page.address.rstrip("/"), "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    page.driver.find_element(By.ID, "stream-copy").click()
    expected = _trace(gaveron_mesh, "sphere", ["normals", "draw"], 4, 3)
    page.wait_for(lambda: "stream: %d bytes copied" % len(expected) in page.log_lines(), 5, "no copy")
    assert page.driver.execute_async_script(
        "const done = arguments[0]; navigator.clipboard.readText().then(done)") == expected.decode()
    # each number beside its %a: the nearest decimal that reads back as the float sent
    page.driver.find_element(By.ID, "stream-decimals").click()
    page.frames()
    shown = _rows_in_view(page)
    for text, decimals, _ in shown.values():
        words = text.split()
        numbers = [w for w in words[1:] if not w.startswith("GL_")]
        assert len(decimals.split()) == len(numbers), text
        sent_as_float = words[0].endswith("f")
        for hexadecimal, decimal in zip(numbers, decimals.split()):
            value = float.fromhex(hexadecimal)
            assert (_as_float(float(decimal)) if sent_as_float else float(decimal)) == value, text
            digits = decimal.lstrip("-").split("e")[0].replace(".", "").lstrip("0")
            assert len(digits) <= (9 if sent_as_float else 17), decimal
    assert any(text.startswith("glVertex3f") for text, _, _ in shown.values())


def _as_float(value):
    import struct
    return struct.unpack("f", struct.pack("f", value))[0]


def _triangle_rows(text_lines, first_row):
    """Each triangle's rows (numbered from 1 in the pane), worked out from the trace's lines of
    the surface: the normals and vertices of a GL_TRIANGLES block from the call after the
    triangle before it to the triangle's third vertex."""
    triangles, current, vertices, in_triangles = [], [], 0, False
    for place, line in enumerate(text_lines):
        function = line.split()[0]
        if function == "glBegin":
            in_triangles = line == "glBegin GL_TRIANGLES"
        elif function == "glEnd":
            in_triangles = False
        elif in_triangles and function in ("glNormal3f", "glVertex3f", "glVertex3d"):
            current.append(first_row + place)
            if function != "glNormal3f":
                vertices += 1
                if vertices % 3 == 0:
                    triangles.append(current)
                    current = []
    return triangles


def test_the_step_marks_its_triangle_and_a_click_on_a_row_steps_to_it(page, gaveron_mesh):
    page.open(_settings("sphere", 12, 8, {"fill", "show-normal"}, 1))
    normals = _trace(gaveron_mesh, "sphere", ["normals"], 12, 8).decode().splitlines()
    surface = _trace(gaveron_mesh, "sphere", ["draw"], 12, 8).decode().splitlines()
    triangles = _triangle_rows(surface, len(normals) + 1)
    assert _step(page) == (len(triangles), len(triangles))
    for k in (1, 57, len(triangles) - 1):
        _set_step(page, k)
        shown = _rows_in_view(page)
        marked = sorted(number for number, (_, _, is_marked) in shown.items() if is_marked)
        assert marked == triangles[k - 1], "step %d" % k
        all_marked = page.driver.execute_script("return document.querySelectorAll('.stream-row.marked').length")
        assert all_marked == len(marked)
    # a click on a row of triangle 30 steps to it; one on a row of no triangle leaves the step
    _scroll_to_row(page, triangles[29][0])
    page.driver.find_element(By.CSS_SELECTOR, ".stream-row[data-row='%d']" % (triangles[29][-1] - 1)).click()
    page.frames()
    assert _step(page) == (30, len(triangles))
    assert sorted(n for n, (_, _, m) in _rows_in_view(page).items() if m) == triangles[29]
    _scroll_to_row(page, 1)
    page.driver.find_element(By.CSS_SELECTOR, ".stream-row[data-row='0']").click()  # glPushMatrix of the normals
    page.frames()
    assert _step(page) == (30, len(triangles))


def test_the_step_near_the_end_of_the_largest_stream_comes_into_view(page, gaveron_mesh):
    """The cube at 60 x 60 with every pass: over 400,000 rows, drawn as the rows in view."""
    page.open(_settings("cube", 60, 60, {"fill", "wire", "show-normal"}, 1))
    normals = _trace(gaveron_mesh, "cube", ["normals"], 60, 60).decode().count("\n")
    surface = _trace(gaveron_mesh, "cube", ["draw"], 60, 60).decode().splitlines()
    triangles = _triangle_rows(surface, normals + 1)
    assert len(triangles) == 6 * 60 * 60 * 2
    assert page.driver.execute_script("return document.querySelectorAll('.stream-row').length") < 100
    _set_step(page, 43000)
    shown = _rows_in_view(page)
    assert sorted(n for n, (_, _, m) in shown.items() if m) == triangles[42999]
    assert all(text == surface[n - normals - 1] for n, (text, _, _) in shown.items())


def test_stepping_by_one_by_keys_and_typed(page):
    page.open(_settings("cube", 4, 4, {"fill"}, 0))
    count = 6 * 4 * 4 * 2
    _set_step(page, 10)
    page.driver.find_element(By.ID, "step-on").click()
    assert _step(page) == (11, count)
    back = page.driver.find_element(By.ID, "step-back")
    back.click()
    back.click()
    assert _step(page) == (9, count)
    back.send_keys(Keys.ARROW_LEFT)
    assert _step(page) == (8, count)
    back.send_keys(Keys.ARROW_RIGHT, Keys.ARROW_UP)
    assert _step(page) == (10, count)
    number = page.driver.find_element(By.ID, "step-number")
    assert number.get_attribute("value") == "10"
    number.send_keys(Keys.BACKSPACE, Keys.BACKSPACE, "42")
    assert _step(page) == (42, count)
    # the ends hold: no step below none or past every triangle
    _set_step(page, 0)
    back.click()
    assert _step(page) == (0, count)
    _set_step(page, count)
    page.driver.find_element(By.ID, "step-on").click()
    assert _step(page) == (count, count)
    for control in ("step-back", "step-number", "step-on", "step-play", "step-speed", "link-copy", "log-clear",
                    "stream-copy", "stream-download"):
        assert page.driver.find_element(By.ID, control).get_attribute("aria-label"), control


def test_play_advances_the_step_and_pause_stops_it(page):
    page.open(_settings("sphere", 30, 30, {"fill"}, 0))
    count = _step(page)[1]
    speed = page.driver.find_element(By.ID, "step-speed")
    speed.clear()
    speed.send_keys("50")
    play = page.driver.find_element(By.ID, "step-play")
    play.click()  # every triangle shows: it plays from none
    started = time.monotonic()
    page.wait_for(lambda: 10 <= _step(page)[0] < count, 5, "play does not advance the step")
    play.click()
    assert play.text == "Play"
    paused = _step(page)[0]
    # 50 a second: about as many as the time played says, by the clock
    assert paused <= 50 * (time.monotonic() - started) + 1
    time.sleep(0.5)
    assert _step(page)[0] == paused
    # played to the end it stops there, every triangle shown
    speed.clear()
    speed.send_keys("10000")
    play.click()
    page.wait_for(lambda: play.text == "Play", 5, "play does not stop at the end")
    assert _step(page) == (count, count)


def test_the_link_carries_the_step_and_the_colouring(page):
    page.open(_settings("sphere", 12, 8, {"fill"}, 0))
    count = _step(page)[1]
    select = page.driver.find_element(By.ID, "colouring")
    select.find_element(By.XPATH, "option[normalize-space(.)='order']").click()
    _set_step(page, count * 40 // 100)
    page.wait_for(lambda: _fragment(page).get("step") == str(count * 40 // 100), 2, "no step in the link")
    link = _fragment(page)
    assert link["colouring"] == "order"
    page.open(urllib.parse.urlencode(link))
    assert _step(page) == (count * 40 // 100, count)
    assert page.driver.find_element(By.ID, "colouring").get_attribute("value") == "1"
    assert any(marked for _, _, marked in _rows_in_view(page).values())
    # judged as written, against the triangles of the link's own shape and counts
    page.open("shape=cube&segmentsx=3&segmentsy=3&step=108")
    assert _step(page) == (108, 108)
    page.open("shape=cube&segmentsx=3&segmentsy=3&step=109&colouring=nope")
    assert _step(page) == (108, 108)
    assert "link: Triangles cannot be '109'; it keeps its first value, all" in page.log_lines()
    assert "link: Colouring cannot be 'nope'; it keeps its first value, lit" in page.log_lines()
    page.open("shape=cube&segmentsx=3&segmentsy=3&step=1.5")
    assert _step(page) == (108, 108)
    assert "link: Triangles cannot be '1.5'; it keeps its first value, all" in page.log_lines()


def test_copy_link_puts_the_address_on_the_clipboard(page):
    page.open(_settings("torus", 7, 5, {"wire"}, 0))
    page.driver.execute_cdp_cmd("Browser.grantPermissions", {
        "origin": page.address.rstrip("/"), "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    _set_step(page, 3)
    page.driver.find_element(By.ID, "link-copy").click()  # before the fragment's next write is due
    copied = page.driver.execute_async_script("const done = arguments[0]; navigator.clipboard.readText().then(done)")
    assert copied == page.driver.current_url
    assert dict(urllib.parse.parse_qsl(urllib.parse.urlsplit(copied).fragment))["step"] == "3"


def test_the_log_clear_button_empties_it(page):
    page.open("shape=cone")
    assert page.log_lines()
    page.driver.find_element(By.ID, "log-clear").click()
    assert page.log_lines() == []
    page.control("Sphere").click()
    page.wait_for_log("set shape to: 3", 0)
