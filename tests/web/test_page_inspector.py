"""The triangle inspector: a click on the canvas picks the triangle `gaveron-mesh render --color-by
order` shows at that pixel; the panel gives the picked triangle's corners and normals exactly as
`gaveron-mesh trace` prints them, and its area, facing and distances as their closed forms have
them; the canvas marks it and is otherwise the same picture; the selection is in the link, and
goes with its surface."""

import math
import os
import re
import subprocess
import urllib.parse

import pytest
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import harness

WIDTH, HEIGHT = 640, 580
BACKGROUND = (26, 26, 26)  # the clear grey, 0.1
MARK = (255, 0, 255)

# Shapes, counts and turns with few enough triangles that each has an order colour of its own
# in eight bits; turned and scaled so that front and back faces, caps and bodies all show.
PICK_ROWS = [
    ("cube", 3, 3, (30, 40, 0), 1.0),
    ("cylinder", 8, 3, (60, 0, 20), 1.0),
    ("cone", 8, 3, (-30, 50, 0), 1.5),
    ("sphere", 8, 5, (20, 30, 0), 1.5),
    ("torus", 9, 5, (50, 20, 0), 1.8),
]
PICKS_A_ROW = 8


def _link(shape, x, y, rotation=(0, 0, 0), scale=1.0, **more):
    settings = dict(shape=shape, segmentsx=x, segmentsy=y, rotatex=rotation[0], rotatey=rotation[1],
                    rotatez=rotation[2], scale=scale, **more)
    return urllib.parse.urlencode(settings)


def _selected(page):
    return int(page.driver.find_element(By.ID, "inspector").get_attribute("data-triangle"))


def _step(page):
    return page.driver.find_element(By.ID, "triangles-shown").text


def _show_every_triangle(page):
    page.driver.execute_script(
        "const t = document.getElementById('triangles'); t.value = t.max; t.dispatchEvent(new Event('input'));")


def _click(page, x, y):
    """A click at the canvas's pixel (x, y), from its top left."""
    canvas = page.driver.find_element(By.ID, "canvas")
    # offsets from the element's centre; the canvas is shown at its drawing buffer's size
    ActionChains(page.driver).move_to_element_with_offset(canvas, x - WIDTH // 2, y - HEIGHT // 2).click().perform()


def _fragment(page):
    return dict(urllib.parse.parse_qsl(urllib.parse.urlsplit(page.driver.current_url).fragment))


def _render(gaveron_mesh, artifacts, shape, x, y, rotation, scale):
    path = os.path.join(artifacts, "inspector-order-%s.png" % shape)
    subprocess.run([gaveron_mesh, "render", shape, str(x), str(y), "--color-by", "order", "--rotate"] +
                   [str(angle) for angle in rotation] + ["--scale", str(scale), "--size", "%dx%d" % (WIDTH, HEIGHT),
                                                        "-o", path, "--force"], stdout=subprocess.DEVNULL, check=True)
    blob = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], stdout=subprocess.PIPE, check=True).stdout
    width, height, data = harness._read_ppm(blob)
    return harness.Image(width, height, data, path)


def _order_colours(order_colours, count):
    """Each triangle's colour in render's picture: render's float colour in eight bits."""
    lines = subprocess.run([order_colours, str(count)], stdout=subprocess.PIPE, text=True, check=True).stdout.split("\n")
    return [tuple(round(float.fromhex(channel) * 255) for channel in line.split()) for line in lines if line]


def _decoded(colour, colours):
    """The number (1 for the first) of the triangle whose colour this is, or None when the colour is
    not clearly one triangle's."""
    distances = sorted((max(abs(a - b) for a, b in zip(colour, known)), index) for index, known in enumerate(colours))
    (best, index), (second, _) = distances[0], distances[1]
    return index + 1 if best <= 1 and second >= best + 2 else None


def _chosen_pixels(image, colours):
    """Pixels inside a triangle of the picture (the 5 x 5 around each of one colour), each of a
    different triangle, spread over the order, with the triangle render shows there."""
    found = {}
    for y in range(2, image.height - 2, 5):
        for x in range(2, image.width - 2, 5):
            colour = image.pixel(x, y)
            if colour == BACKGROUND:
                continue
            if any(image.pixel(x + dx, y + dy) != colour for dx in range(-2, 3) for dy in range(-2, 3)):
                continue
            number = _decoded(colour, colours)
            if number is not None:
                found.setdefault(number, (x, y))
    numbers = sorted(found)
    spread = [numbers[round(i * (len(numbers) - 1) / (PICKS_A_ROW - 1))] for i in range(PICKS_A_ROW)]
    return [(found[number], number) for number in sorted(set(spread))]


@pytest.mark.parametrize("shape, x, y, rotation, scale", PICK_ROWS, ids=[row[0] for row in PICK_ROWS])
def test_a_click_picks_the_triangle_render_shows_there(page, gaveron_mesh, order_colours, artifacts, shape, x, y,
                                                      rotation, scale):
    rendered = _render(gaveron_mesh, artifacts, shape, x, y, rotation, scale)
    page.open(_link(shape, x, y, rotation, scale))
    count = int(_step(page).split(" of ")[1])
    chosen = _chosen_pixels(rendered, _order_colours(order_colours, count))
    assert len(chosen) >= PICKS_A_ROW // 2, "too few pixels of render's picture tell their triangle: %s" % chosen
    picked = []
    for (px, py), number in chosen:
        _show_every_triangle(page)
        _click(page, px, py)
        picked.append(((px, py), number, _selected(page)))
    assert [(pixel, number) for pixel, number, _ in picked] == [(pixel, got) for pixel, _, got in picked]
    # the step went to the last one picked; the background picks nothing and clears the selection
    assert _step(page) == "%d of %d" % (chosen[-1][1], count)
    _click(page, 3, 3)
    assert _selected(page) == 0


def test_a_pick_sees_only_the_triangles_the_step_shows(page):
    # turned half round, the sphere's far side is sent before its near side
    page.open(_link("sphere", 8, 5, (0, 180, 0)))
    pixel = (WIDTH // 2 + 15, HEIGHT // 2 + 7)
    _click(page, *pixel)
    front = _selected(page)
    assert front > 0 and _facing(page) == "front"
    # with the step just short of it, the same pixel shows the far side from within
    page.driver.execute_script(
        "const t = document.getElementById('triangles'); t.value = arguments[0]; t.dispatchEvent(new Event('input'));",
        front - 1)
    _click(page, *pixel)
    assert 0 < _selected(page) < front
    assert _facing(page) == "back"


def _trace_triangles(gaveron_mesh, shape, x, y):
    """Each triangle of `gaveron-mesh trace SHAPE draw X Y` as three (vertex, normal) pairs of the
    words the trace prints, the normal the current one at the vertex."""
    lines = subprocess.run([gaveron_mesh, "trace", shape, "draw", str(x), str(y)], stdout=subprocess.PIPE, text=True,
                           check=True).stdout.split("\n")
    normal = ["0x0p+0", "0x0p+0", "0x1p+0"]  # GL's first current normal
    in_triangles = False
    corners = []
    for line in lines:
        words = line.split()
        if not words:
            continue
        if words[0] == "glBegin":
            in_triangles = words[1] == "GL_TRIANGLES"
        elif words[0] == "glNormal3f":
            normal = words[1:]
        elif words[0].startswith("glVertex") and in_triangles:
            corners.append((words[0], words[1:], normal))
    return [corners[i:i + 3] for i in range(0, len(corners), 3)]


def _panel_numbers(page):
    """What the panel shows of each corner: {(corner, field, form): [texts]}, and the rest by id."""
    cells = page.driver.execute_script(
        "return Array.from(document.querySelectorAll('#triangle-corners td'), td => "
        "[td.dataset.corner, td.dataset.field, td.dataset.form || '', td.textContent])")
    table = {}
    for corner, field, form, text in cells:
        table.setdefault((int(corner), field, form), []).append(text)
    text = {name: page.driver.find_element(By.ID, "triangle-" + name).text
            for name in ("place", "area", "centroid-distance")}
    text["facing"] = _facing(page)
    return table, text


def _facing(page):
    return page.driver.find_element(By.ID, "triangle-facing").get_attribute("data-facing")


def _sphere_point(p, x, y):
    """The exact point of the sphere's grid (radius 0.5) nearest p: latitude -90 + j 180 / y
    degrees, longitude i 360 / x degrees from +X towards +Z."""
    latitude = -math.pi / 2 + round((math.asin(max(-1.0, min(1.0, p[1] / 0.5))) + math.pi / 2) / (math.pi / y)) * math.pi / y
    longitude = round(math.atan2(p[2], p[0]) / (2 * math.pi / x)) * 2 * math.pi / x
    return (0.5 * math.cos(latitude) * math.cos(longitude), 0.5 * math.sin(latitude),
            0.5 * math.cos(latitude) * math.sin(longitude))


def _cross(u, v):
    return (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])


def _minus(a, b):
    return tuple(p - q for p, q in zip(a, b))


def _length(v):
    return math.sqrt(sum(c * c for c in v))


def _cube_triangle(x, y, number):
    """The area of the cube's triangle of that number, and its facing seen from the eye with no
    turn: its faces, 2 x y triangles each, come as +Z, +X, -Z, -X, +Y, -Y."""
    face = (number - 1) // (2 * x * y)
    return 1.0 / (2 * x * y), {0: "front", 2: "back"}.get(face)


# (shape, counts, triangle, turn about Y): the first cube triangle faces the eye, the first of
# the -Z face faces away; the sphere's faces the eye until the shape is turned half round.
PANEL_ROWS = [
    ("cube", 3, 4, 1, 0),
    ("cube", 3, 4, 49, 0),
    ("sphere", 12, 8, 100, 0),
    ("sphere", 12, 8, 100, 180),
]


@pytest.mark.parametrize("shape, x, y, number, turn", PANEL_ROWS,
                         ids=["%s-%d-turned-%d" % (row[0], row[3], row[4]) for row in PANEL_ROWS])
def test_the_panel_gives_the_triangles_numbers(page, gaveron_mesh, shape, x, y, number, turn):
    page.open(_link(shape, x, y, (0, turn, 0), triangle=number))
    assert _selected(page) == number
    table, text = _panel_numbers(page)
    count = len(_trace_triangles(gaveron_mesh, shape, x, y))
    assert text["place"].startswith("Triangle %d of %d in the order draw() sends them" % (number, count))
    traced = _trace_triangles(gaveron_mesh, shape, x, y)[number - 1]
    placed = []
    for corner, (call, vertex, normal) in enumerate(traced, start=1):
        # exactly the trace's words, and decimals that read back to the same numbers
        assert table[(corner, "vertex", "exact")] == vertex
        assert table[(corner, "normal", "exact")] == normal
        assert [float(t) for t in table[(corner, "vertex", "decimal")]] == [float.fromhex(t) for t in vertex]
        assert [float(t) for t in table[(corner, "normal", "decimal")]] == [float.fromhex(t) for t in normal]
        assert call in page.driver.find_element(By.ID, "triangle-corners").get_attribute("innerHTML")
        placed.append([float.fromhex(t) for t in vertex])
    distances = [float(table[(corner, "distance", "")][0]) for corner in (1, 2, 3)]
    area = float(text["area"])
    centroid_distance = float(text["centroid-distance"])
    if shape == "cube":
        exact_area, facing = _cube_triangle(x, y, number)
        # a cell is 1/x by 1/y of the unit face; every corner and the centroid lie on the face
        assert area == pytest.approx(exact_area, rel=1e-6)
        assert max(distances) <= 1e-7 and centroid_distance <= 1e-7
        assert text["facing"] == facing
    else:
        corners = [_sphere_point(p, x, y) for p in placed]
        exact_area = 0.5 * _length(_cross(_minus(corners[1], corners[0]), _minus(corners[2], corners[0])))
        centroid = tuple(sum(c[k] for c in corners) / 3 for k in range(3))
        # the grid's points lie on the sphere, its chord inside by the centroid's depth
        assert area == pytest.approx(exact_area, rel=1e-6)
        assert max(distances) <= 2e-7
        assert centroid_distance == pytest.approx(0.5 - _length(centroid), abs=2e-7)
        assert centroid_distance > 1e-3
        # a front face seen from the eye at (0, 0, 3), turned by the scene's rotation about Y
        normal = _cross(_minus(corners[1], corners[0]), _minus(corners[2], corners[0]))
        angle = math.radians(turn)
        turned_normal_z = -math.sin(angle) * normal[0] + math.cos(angle) * normal[2]
        assert text["facing"] == ("front" if turned_normal_z > 0 else "back")
        assert (text["facing"] == "front") == (turn == 0)


def _picture(page):
    page.frames()
    return page.canvas_image()


def test_the_link_restores_the_selection_and_the_mark_is_all_that_changes(page, artifacts):
    page.open(_link("sphere", 12, 8, (20, 30, 0), triangle=100))
    assert _selected(page) == 100
    assert _step(page) == "100 of 192"
    assert _fragment(page)["triangle"] == "100"
    page.frames()  # the frame the link's selection asked for drawn, on a slow machine too
    marked = page.canvas_image("inspector-marked")
    # the same view and step without the selection: the mark's pixels are all that differ
    page.open(_link("sphere", 12, 8, (20, 30, 0)))
    page.driver.execute_script(
        "const t = document.getElementById('triangles'); t.value = 100; t.dispatchEvent(new Event('input'));")
    plain = _picture(page)
    differing = [i for i in range(0, len(plain.data), 3) if plain.data[i:i + 3] != marked.data[i:i + 3]]
    assert len(differing) > 20, "no mark drawn"
    assert all(tuple(marked.data[i:i + 3]) == MARK for i in differing)
    # Escape takes the selection and its mark away, from the link too
    page.open(_link("sphere", 12, 8, (20, 30, 0), triangle=100))
    page.driver.find_element(By.ID, "canvas").send_keys(Keys.ESCAPE)
    assert _selected(page) == 0
    assert _picture(page).data == plain.data
    page.wait_for(lambda: _fragment(page)["triangle"] == "none", 2, "the link keeps the cleared selection")


@pytest.mark.parametrize("written", ["193", "0", "1.0", "+5", "05", "x"])
def test_a_triangle_the_surface_has_not_is_refused(page, written):
    page.open(_link("sphere", 12, 8) + "&triangle=" + written)
    assert _selected(page) == 0
    assert "link: Triangle cannot be '%s'; it keeps its first value, none" % written in page.log_lines()


def test_the_number_box_selects_and_a_new_surface_clears(page):
    page.open(_link("torus", 10, 6))
    box = page.driver.find_element(By.ID, "triangle-number")
    box.send_keys("37", Keys.ENTER)
    assert _selected(page) == 37
    assert _step(page) == "37 of 120"
    page.wait_for(lambda: _fragment(page).get("triangle") == "37", 2, "the link does not follow the number box")
    box.send_keys(Keys.CONTROL, "a")
    box.send_keys("121", Keys.ENTER)
    assert _selected(page) == 37
    assert "triangle: the surface has no triangle '121'; its triangles are 1 to 120" in page.log_lines()
    # another count is another surface: its triangle 37 is not the one selected
    page.driver.execute_script(
        "const s = document.getElementById(arguments[0]); s.value = 11; s.dispatchEvent(new Event('input'));",
        page.driver.find_element(By.XPATH, "//label[normalize-space(.)='SegmentsX']").get_attribute("for"))
    assert _selected(page) == 0
    page.wait_for(lambda: _fragment(page).get("triangle") == "none", 2, "the link keeps a selection gone")
