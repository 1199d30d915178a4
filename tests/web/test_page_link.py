"""The address's fragment reproduces the view: the page keeps it current as the controls move,
opening it sets the panel, and a value out of range or unreadable falls back to that control's
first value with a line in the log, never a blank page. And the step-through: only the first k
triangles of the surface, in the colourings of `gaveron-mesh render --color-by`."""

import urllib.parse

import pytest
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import harness

FIRST = {"wire": "0", "smooth": "0", "fill": "1", "show-normal": "0", "shape": "cube", "segmentsx": "10",
         "segmentsy": "10", "rotatex": "0", "rotatey": "0", "rotatez": "0", "scale": "1"}


def _fragment(page):
    return dict(urllib.parse.parse_qsl(urllib.parse.urlsplit(page.driver.current_url).fragment))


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
    return values


@pytest.fixture(scope="module")
def linked(page, primitives):
    page.primitives = primitives
    return page


def test_a_new_page_writes_its_first_values_in_the_fragment(linked):
    linked.open()
    assert _fragment(linked) == FIRST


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


# Okabe and Ito's blue, which render --color-by facing gives the faces towards the eye.
FRONT_BLUE = (0, round(0.447 * 255), round(0.698 * 255))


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
