"""The address's fragment reproduces the view: the page keeps it current as the controls move,
however fast, opening it sets the panel, and a value out of range or unreadable leaves its
control as it is (its first value on a page just opened) with a line in the log, never a blank
page; a long link opens at once. And the step-through: only the first k triangles the surface
sends, in every GL state of the panel, in the colourings of `gaveron-mesh render --color-by`
where render draws them."""

import urllib.parse

import pytest
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import harness

# The view's keys a page starts with, as the controls show them: the panel's, then the selected
# triangle's and the step-through's (its colouring and its step).
PANEL_FIRST = {"wire": "0", "smooth": "0", "fill": "1", "show-normal": "0", "shape": "cube", "segmentsx": "10",
               "segmentsy": "10", "rotatex": "0", "rotatey": "0", "rotatez": "0", "scale": "1"}
TRIANGLE_AND_STEP_FIRST = {"triangle": "none", "colouring": "lit", "step": "all"}
FIRST = dict(PANEL_FIRST, **TRIANGLE_AND_STEP_FIRST)


# the second view's keys, after the panel's (test_page_second_view.py tests them)
SECOND_VIEW_FIRST = {"second-view": "0", "second-segmentsx": "30", "second-segmentsy": "30"}


def _fragment(page, keys=FIRST):
    """The fragment's values of these keys, the panel's unless others are asked for."""
    given = dict(urllib.parse.parse_qsl(urllib.parse.urlsplit(page.driver.current_url).fragment))
    return {key: value for key, value in given.items() if key in keys}


def _panel(page):
    """The panel's state as the link spells it, read off the controls."""
    values = {}
    for label, key in (("Wire", "wire"), ("Smooth", "smooth"), ("Fill", "fill"), ("Show Normal", "show-normal")):
        values[key] = "1" if page.control(label).is_selected() else "0"
    for label, key in (("SegmentsX", "segmentsx"), ("SegmentsY", "segmentsy"), ("RotateX", "rotatex"),
                       ("RotateY", "rotatey"), ("RotateZ", "rotatez"), ("Scale", "scale")):
        values[key] = page.control(label).get_attribute("value")
    for primitive in page.primitives:
        if page.control(primitive.label).is_selected():
            values["shape"] = primitive.name
    selected = page.driver.find_element(By.ID, "inspector").get_attribute("data-triangle")
    values["triangle"] = selected if selected != "0" else "none"
    values["colouring"] = page.driver.execute_script(
        "const s = document.getElementById('colouring'); return s.options[s.selectedIndex].textContent")
    shown, count = page.driver.find_element(By.ID, "triangles-shown").text.split(" of ")
    values["step"] = "all" if shown == count else shown
    return values


@pytest.fixture(scope="module")
def linked(page, primitives):
    page.primitives = primitives
    return page


def test_a_new_page_writes_its_first_values_in_the_fragment(linked):
    linked.open()
    # in the panel's order, then the second view's, the triangle (judged on the surface both
    # leave), and the step-through's, which a selection moves
    every = dict(PANEL_FIRST, **SECOND_VIEW_FIRST, **TRIANGLE_AND_STEP_FIRST)
    assert _fragment(linked, every) == every
    assert list(_fragment(linked, every)) == list(every)


def test_a_link_sets_the_panel_and_traces_each_change(linked):
    """Leaves the page at the link's view."""
    link = dict(FIRST, wire="1", smooth="1", shape="torus", segmentsx="25", rotatey="45", scale="1.25")
    linked.open(urllib.parse.urlencode(link))
    assert _panel(linked) == link
    assert _fragment(linked) == link
    # the lines the viewer prints for these changes, in the panel's order, after its first frame
    assert linked.log_lines() == ["establishing GL context", "value: 1", "value: 1", "set shape to: 4", "value: 25",
                                  "value: 45.000000", "value: 1.250000"]


def test_moving_a_control_keeps_the_link_current_and_the_link_reopens_the_view(linked):
    linked.control("SegmentsY").send_keys(Keys.ARROW_RIGHT)
    linked.wait_for_log("value: 11", 0)
    link = _fragment(linked)
    assert link["segmentsy"] == "11" and link["shape"] == "torus"
    # the trace line comes when the value is set; the frame that shows it comes after
    linked.frames()
    before = linked.canvas_image()
    linked.open(urllib.parse.urlencode(link))
    assert _panel(linked) == link
    linked.frames()
    after = linked.canvas_image("link-reopened")
    assert after.data == before.data, "the link does not draw the view it was taken from"


BAD_LINKS = [
    ("segmentsx=61", "link: SegmentsX cannot be '61'; it keeps its first value, 10"),
    ("segmentsx=2", "link: SegmentsX cannot be '2'; it keeps its first value, 10"),
    ("segmentsy=ten", "link: SegmentsY cannot be 'ten'; it keeps its first value, 10"),
    ("rotatex=12.5", "link: RotateX cannot be '12.5'; it keeps its first value, 0"),  # whole degrees only
    ("rotatez=-360", "link: RotateZ cannot be '-360'; it keeps its first value, 0"),
    ("scale=0.05", "link: Scale cannot be '0.05'; it keeps its first value, 1"),
    ("scale=1e0", "link: Scale cannot be '1e0'; it keeps its first value, 1"),
    ("wire=2", "link: Wire cannot be '2'; it keeps its first value, 0"),
    ("shape=teapot", "link: Shape cannot be 'teapot'; it keeps its first value, cube"),
    ("shape=Special", "link: Shape cannot be 'Special'; it keeps its first value, cube"),  # names, not labels
    ("scale=%ZZ", "link: Scale cannot be '%ZZ'; it keeps its first value, 1"),
    ("colour=red", "link: no setting 'colour'; left out"),
]


@pytest.mark.parametrize("fragment, line", BAD_LINKS, ids=[fragment for fragment, _ in BAD_LINKS])
def test_a_bad_link_falls_back_to_the_first_value_with_a_line(linked, fragment, line):
    linked.open(fragment)
    assert line in linked.log_lines()
    assert _panel(linked) == FIRST
    linked.frames()
    image = linked.canvas_image()
    assert image.count(harness.is_lit_grey) > 40000, "not the cube as the page starts"


def test_a_bad_value_leaves_the_good_ones_of_the_link(linked):
    linked.open("shape=sphere&segmentsx=99&rotatex=30")
    assert _panel(linked) == dict(FIRST, shape="sphere", rotatex="30")


def _choose_colouring(page, name):
    select = page.driver.find_element(By.ID, "colouring")
    for option in select.find_elements(By.TAG_NAME, "option"):
        if option.text == name:
            option.click()
            return
    raise AssertionError("no colouring %r" % name)


def _show_triangles(page, k):
    slider = page.driver.find_element(By.ID, "triangles")
    page.driver.execute_script("arguments[0].value = arguments[1]; arguments[0].dispatchEvent(new Event('input'))",
                               slider, k)
    page.frames()
    return page.driver.find_element(By.ID, "triangles-shown").text


# Okabe and Ito's blue, which render --color-by facing gives the faces towards the eye, lit as
# the canvas lights a face head-on: the scene's ambient 0.2, the light's 0.2 and its diffuse 0.9,
# 1.3 times the colour.
FRONT_BLUE = tuple(round(min(1.0, 1.3 * c) * 255) for c in (0.0, 0.447, 0.698))


def test_step_through_shows_the_first_triangles_of_the_cube(linked):
    """The cube: six faces of 10 x 10 cells, two triangles a cell; the facing colours and k of them."""
    linked.open()
    assert linked.driver.find_element(By.ID, "triangles-shown").text == "1200 of 1200"
    _choose_colouring(linked, "facing")
    linked.frames()
    full = linked.canvas_image("facing-all")
    blue = lambda rgb: all(abs(a - b) <= 2 for a, b in zip(rgb, FRONT_BLUE))
    # the front face at z = 0.5 fills the square of 280 pixels a side, all blue
    assert abs(full.count(blue) - 280 * 280) < 2 * 280
    assert _show_triangles(linked, 0) == "0 of 1200"
    nothing = linked.canvas_image()
    assert nothing.count(blue) == 0 and nothing.count(harness.is_lit_grey) == 0
    assert _show_triangles(linked, 1200) == "1200 of 1200"
    assert linked.canvas_image().data == full.data


def test_order_colouring_walks_the_surface(linked):
    """Half the sphere's triangles, coloured by their place: the first rows only, from the south pole."""
    linked.open("shape=sphere")
    _choose_colouring(linked, "order")
    total = int(linked.driver.find_element(By.ID, "triangles-shown").text.split()[-1])
    _show_triangles(linked, total // 2)
    image = linked.canvas_image("order-half")
    coloured = lambda rgb: not harness.is_clear(rgb) and not harness.is_green(rgb) and not harness.is_red(rgb)
    top = image.bbox(coloured)
    assert top, "nothing drawn"
    # rows walk up from the south pole: half the triangles reach no higher than the equator
    assert top[1] >= 290 - 5, "triangles above the equator at %s" % (top,)


def test_the_fragment_catches_up_with_fast_changes(linked):
    """300 presses in a few seconds, past what Chromium lets a page change its address by:
    once they stop, the fragment says what is shown, and a reload opens that view."""
    linked.open()
    linked.control("RotateX").send_keys(Keys.ARROW_RIGHT * 300)
    linked.wait_for_log("value: 300.000000", 0, timeout=60)
    linked.wait_for(lambda: _fragment(linked).get("rotatex") == "300", 2,
                    "the fragment does not follow the panel (%s)" % _fragment(linked).get("rotatex"))
    linked.driver.refresh()
    linked.wait_for(lambda: linked.driver.execute_script("return document.body.dataset.ready === '1'"), 30,
                    "the page did not build its panel")
    assert _panel(linked) == dict(FIRST, rotatex="300")


# (the link, the panel it opens, the lines it logs). Keys are read as values are, and values as
# written, before any rounding.
QUIRKS = [
    ("%73hape=sphere", dict(shape="sphere"), []),
    ("segment%73x=20&%77ire=1", dict(segmentsx="20", wire="1"), []),
    ("__proto__=1", {}, ["link: no setting '__proto__'; left out"]),
    ("constructor=1&toString=1", {}, ["link: no setting 'constructor'; left out",
                                      "link: no setting 'toString'; left out"]),
    ("%E0%A4%A=1", {}, ["link: no setting '%E0%A4%A'; left out"]),
    ("segmentsx=59.999999999999999999", {},
     ["link: SegmentsX cannot be '59.999999999999999999'; it keeps its first value, 10"]),
    ("segmentsx=60.000", dict(segmentsx="60"), []),
    ("rotatex=-359.00000000000000000001", {},
     ["link: RotateX cannot be '-359.00000000000000000001'; it keeps its first value, 0"]),
    ("scale=0.0999999999999999999999", {},
     ["link: Scale cannot be '0.0999999999999999999999'; it keeps its first value, 1"]),
    ("scale=2.00000000000000000001", {}, ["link: Scale cannot be '2.00000000000000000001'; it keeps its first value, 1"]),
    ("scale=0.1&rotatez=-0", dict(scale="0.1"), []),
    ("scale=" + "1" * 50, {},
     ["link: Scale cannot be '%s\u2026' (50 characters); it keeps its first value, 1" % ("1" * 40)]),
]


@pytest.mark.parametrize("fragment, panel, lines", QUIRKS, ids=[fragment[:40] for fragment, _, _ in QUIRKS])
def test_a_link_is_read_as_written(linked, fragment, panel, lines):
    linked.open(fragment)
    assert [text for text in linked.log_lines() if text.startswith("link:")] == lines
    assert _panel(linked) == dict(FIRST, **panel)


def _set_hash(page, fragment):
    page.driver.execute_script("location.hash = arguments[0]", fragment)


def test_a_changed_fragment_sets_the_panel_and_a_bad_value_keeps_the_controls(linked):
    linked.open("segmentsx=25&shape=cone")
    since = len(linked.log_lines())
    _set_hash(linked, "segmentsx=61&rotatey=30")
    linked.wait_for_log("link: SegmentsX cannot be '61'; it keeps its value, 25", since)
    shown = dict(FIRST, segmentsx="25", shape="cone", rotatey="30")
    assert _panel(linked) == shown
    linked.wait_for(lambda: _fragment(linked) == shown, 2, "the fragment is not the panel's")
    # an emptied fragment sets nothing, and is written again from the panel
    _set_hash(linked, "")
    linked.wait_for(lambda: _fragment(linked) == shown, 2, "the emptied fragment is not the panel's")
    assert _panel(linked) == shown


# Links far longer than any the page writes (a fragment of a million characters takes Chromium
# itself 1.5 s to open, without the page): each opens in under a second, its good settings set,
# the keys no setting has named up to 20 and the rest counted.
LONG_LINKS = [
    ("20,000 unknown keys", "&".join("k%d=1" % i for i in range(20000)) + "&shape=sphere",
     ["link: no setting 'k19'; left out", "link: 19980 more keys name no setting; left out"]),
    ("20,000 keys that do not decode", "&".join("%%ZZ%d=1" % i for i in range(20000)),
     ["link: no setting '%ZZ19'; left out", "link: 19980 more keys name no setting; left out"]),
    ("a value of 100,000 digits", "shape=sphere&segmentsx=" + "9" * 100000,
     ["link: SegmentsX cannot be '%s\u2026' (100000 characters); it keeps its first value, 10" % ("9" * 40)]),
]


@pytest.mark.parametrize("fragment, last", [row[1:] for row in LONG_LINKS], ids=[row[0] for row in LONG_LINKS])
def test_a_long_link_opens_at_once(linked, fragment, last):
    # what the link itself costs: the same page opened with a short link first, so that a loaded
    # machine's slower start of Chromium and the wasm is not counted against the link
    linked.open("shape=sphere")
    short_ms = linked.driver.execute_script("return performance.now()")  # since the page began to load
    linked.open(fragment)
    opened_ms = linked.driver.execute_script("return performance.now()")
    print("opened in %.0f ms, a short link in %.0f ms" % (opened_ms, short_ms))
    assert opened_ms - short_ms < 1000
    lines = [line for line in linked.log_lines() if line.startswith("link:")]
    assert lines[-len(last):] == last
    assert len(lines) <= 21
    assert _panel(linked) == dict(FIRST, shape="sphere") if "shape=sphere" in fragment else FIRST


# The surface's triangles, sent as gaveron-mesh traces them, and what a frame draws of them.
_CAPTURE_FRAME = """
const gl = GLctx;
const bufferData = gl.bufferData, drawArrays = gl.drawArrays;
let floats = null;
const draws = [];
gl.bufferData = function (target, source, usage, offset, length) {
  if (typeof source !== 'number')
    floats = new Float32Array(offset === undefined ? source.buffer.slice(source.byteOffset, source.byteOffset + source.byteLength)
                                                   : source.buffer.slice(source.byteOffset + offset, source.byteOffset + offset + length));
  return bufferData.apply(this, arguments);
};
gl.drawArrays = function (mode, first, count) {
  const vertices = [];
  for (let i = first; i < first + count; ++i) {
    const v = floats.subarray(i * 11, i * 11 + 11);  // position, normal, colour
    vertices.push([v[0], v[1], v[2], v[7], v[8], v[9]]);
  }
  draws.push([mode, vertices]);
  return drawArrays.apply(this, arguments);
};
try { Module._gaveron_time_frames(1); } finally { gl.bufferData = bufferData; gl.drawArrays = drawArrays; }
return draws;
"""
GL_LINES, GL_TRIANGLES = 1, 4
SURFACE_GREY = [0.5, 0.5, 0.5]  # the filled pass's colour; the wireframe's is yellow, the axes' red, green, blue


def _sent_triangles(gaveron_mesh, shape, x, y):
    import subprocess

    trace = subprocess.run([gaveron_mesh, "trace", shape, "draw", str(x), str(y)], stdout=subprocess.PIPE, text=True,
                           check=True).stdout
    corners = [tuple(float.fromhex(word) for word in line.split()[1:]) for line in trace.splitlines()
               if line.startswith("glVertex3f ")]
    return {corners[i] + corners[i + 1] + corners[i + 2]: i // 3 for i in range(0, len(corners), 3)}


def _surface_drawn(page, sent):
    """The places in the stream of the surface's triangles a frame draws, filled (in the order
    drawn, each with its last corner's colour to three places) and outlined."""
    filled, outlined = [], []
    for mode, vertices in page.driver.execute_script(_CAPTURE_FRAME):
        if mode == GL_TRIANGLES:
            corners = [tuple(v[:3]) for v in vertices]
            for i in range(0, len(corners), 3):
                colour = tuple(round(c, 3) for c in vertices[i + 2][3:])
                filled.append((sent[corners[i] + corners[i + 1] + corners[i + 2]], colour))
        elif mode == GL_LINES and vertices and vertices[0][3:] == SURFACE_GREY:
            assert all(v[3:] == SURFACE_GREY for v in vertices)
            # a triangle's outline: its three edges, from each corner to the next
            corners = [tuple(v[:3]) for v in vertices]
            outlined += [sent[corners[i] + corners[i + 2] + corners[i + 4]] for i in range(0, len(corners), 6)]
    return filled, outlined


STEP_VIEW = "shape=sphere&segmentsx=12&segmentsy=12&rotatex=90"
# A colouring that sends the surface more than once, each time in a colour of its own and culling
# what the others draw: the colours, in the order sent. facing sends the front faces blue, then
# the back faces orange, so that each shows in its pass among the first k.
PASSES = {"facing": [(0.0, 0.447, 0.698), (0.835, 0.369, 0.0)]}
# Every state of GL the desktop's panel reaches the surface in: (name, link, Wire clicked off
# after opening, colouring, what the filled pass draws of the back faces). Once Wire has been on,
# back faces stay in line mode through the filled pass; while it is on, their outlines are the
# wireframe's, drawn already, and the back end leaves them out where it sees that (all of them
# when the whole surface is shown), as the depth test would hide them; a colouring fills both faces.
STEP_STATES = [
    ("filled", STEP_VIEW, False, "lit", "filled"),
    ("wire", STEP_VIEW + "&wire=1", False, "lit", "under the wireframe"),
    ("wire on then off", STEP_VIEW + "&wire=1", True, "lit", "outlines"),
    ("wire on then off, smooth", STEP_VIEW + "&wire=1&smooth=1", True, "lit", "outlines"),
    ("order", STEP_VIEW, False, "order", "filled"),
    ("facing, wire on then off", STEP_VIEW + "&wire=1", True, "facing", "filled"),
]


@pytest.mark.parametrize("link, wire_off, colouring, back_faces", [row[1:] for row in STEP_STATES],
                         ids=[row[0] for row in STEP_STATES])
def test_step_through_shows_the_first_triangles_sent_in_every_state(linked, gaveron_mesh, link, wire_off, colouring,
                                                                     back_faces):
    sent = _sent_triangles(gaveron_mesh, "sphere", 12, 12)
    linked.open(link)
    if wire_off:
        linked.frames()  # a frame with Wire on first: the page is ready before the link's frame is drawn
        linked.control("Wire").click()
    _choose_colouring(linked, colouring)
    total = int(linked.driver.find_element(By.ID, "triangles-shown").text.split()[-1])
    assert total == len(sent)
    filled, outlined = _surface_drawn(linked, sent)
    assert bool(outlined) == (back_faces == "outlines"), "back faces outlined: %d" % len(outlined)
    filled_at_total = {place for place, _ in filled}
    for k in (0, 1, 10, total - 1, total):
        assert _show_triangles(linked, k) == "%d of %d" % (k, total)
        filled, outlined = _surface_drawn(linked, sent)
        places = [place for place, _ in filled]
        passes = [[place for place, rgb in filled if rgb == colour] for colour in PASSES.get(colouring, [])]
        if passes:
            assert places == sum(passes, []), "the passes' triangles interleaved or in another colour"
        for drawn in passes or [places]:
            assert drawn == sorted(drawn), "filled out of the order sent"
        if back_faces == "under the wireframe":
            assert sorted(places) == [place for place in range(k) if place in filled_at_total], "k = %d" % k
            assert set(outlined) <= set(range(k)), "k = %d: outlined %s" % (k, outlined)
        else:
            assert sorted(places + outlined) == list(range(k)), "k = %d: filled %s, outlined %s" % (k, places, outlined)


def test_no_triangle_shows_at_none_once_wire_has_been_on(linked):
    linked.open(STEP_VIEW + "&fill=0")
    linked.frames()
    axes = linked.canvas_image()
    linked.open(STEP_VIEW + "&wire=1")
    linked.control("Wire").click()
    _show_triangles(linked, 0)
    same = linked.canvas_image("step-none-after-wire").data == axes.data
    assert same, "more than the axes at 0 triangles"


def _render_refusal(gaveron_mesh, *options):
    import subprocess

    run = subprocess.run([gaveron_mesh, "render", "cube", *options, "-o", "/dev/null"], stderr=subprocess.PIPE,
                         text=True)
    assert run.returncode != 0
    return run.stderr.splitlines()[0].replace("gaveron-mesh: ", "", 1)


# (the link, the colouring, render's options for the same, the panel's words for what it needs)
REFUSED_COLOURINGS = [
    ("fill=0", "order", ["--no-fill"], "Fill on"),
    ("fill=0&wire=1", "facing", ["--no-fill", "--wire"], "Fill on"),
    ("smooth=1", "order", ["--smooth"], "Smooth off"),
]


@pytest.mark.parametrize("link, colouring, options, needs", REFUSED_COLOURINGS,
                         ids=["%s %s" % (row[1], row[0]) for row in REFUSED_COLOURINGS])
def test_a_colouring_render_refuses_is_left_out_with_its_reason(linked, gaveron_mesh, link, colouring, options,
                                                                needs):
    linked.open(link)
    linked.frames()  # the link's view drawn
    lit = linked.canvas_image()
    since = len(linked.log_lines())
    _choose_colouring(linked, colouring)
    line = "colouring: %s needs %s, as in gaveron-mesh render (%s); the surface is drawn as the panel has it until then" % (
        colouring, needs, _render_refusal(gaveron_mesh, "--color-by", colouring, *options))
    linked.wait_for_log(line, since)
    linked.frames()
    same = linked.canvas_image("refused-%s" % colouring).data == lit.data
    assert same, "the refused colouring is drawn"


def test_a_colouring_shows_once_the_panel_allows_it(linked):
    linked.open("fill=0")
    _choose_colouring(linked, "facing")
    linked.control("Fill").click()
    linked.frames()
    image = linked.canvas_image()
    blue = lambda rgb: all(abs(a - b) <= 2 for a, b in zip(rgb, FRONT_BLUE))
    assert abs(image.count(blue) - 280 * 280) < 2 * 280
    # and a smooth surface is no reason to leave facing out: render draws it
    linked.control("Smooth").click()
    linked.frames()
    assert linked.canvas_image().count(blue) > 280 * 270
