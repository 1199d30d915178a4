"""Each radio button shows its primitive: silhouette, lit surface, wireframe, normal lines, shading.

At the default rotation (none), scale 1 and counts 10 x 10 every primitive is seen from +Z.
Its silhouette follows from its own geometry and the camera (see scene.py):

- cube: the front face z = 0.5 hides the rest; a full square 140 pixels each way from the
  centre.
- cylinder: the rim vertices at x = +-0.5, z = 0 give the width (116.7 each way); the rim
  vertices nearest the eye (72 and 108 degrees round, z = 0.5 sin 72) give the height.
- cone: as wide as the cylinder at its base, narrowing to the apex (0, 0.5, 0) at the top.
- sphere: the equator's vertices at x = +-0.5 and the poles at y = +-0.5: a disc.
- torus (offered as "Special"): its ring lies facing the eye; outer vertices at x = +-0.5,
  the ring's vertices at 72 and 108 degrees give the height, and the hole (radius 0.2 at
  z = 0, 46 pixels) shows the clear colour round the centre.

The tests share one viewer (the `app` fixture) and run in order. Each of the first three goes
through the radio buttons one after another, one test a primitive: from the second button on,
and the first, which the viewer starts on, last, so that every click changes the picture.
"""

import collections
import math

import catalog
import scene
from harness import is_clear, is_lit_grey, is_red, is_yellow

SIN_72 = math.sin(math.radians(72))

# What one primitive's filled picture must show:
#   left_right: model point whose projection bounds the width; top, bottom: likewise the height
#   fill: (low, high) share of the silhouette's bounding box that is lit grey
#   hole: the centre shows the clear colour; tapers: much narrower near the top than the bottom
#   surface_point: a point of the front surface, lit grey there
Expected = collections.namedtuple("Expected", "left_right top bottom fill hole tapers surface_point")

RIM = (0.5, 0.0, 0.0)
NEAREST_RIM_TOP = (0.0, 0.5, 0.5 * SIN_72)
NEAREST_RIM_BOTTOM = (0.0, -0.5, 0.5 * SIN_72)
EXPECTED = {
    "cube": Expected((0.5, 0, 0.5), (0, 0.5, 0.5), (0, -0.5, 0.5), (0.97, 1.0), False, False, (0, 0, 0.5)),
    "cylinder": Expected(RIM, NEAREST_RIM_TOP, NEAREST_RIM_BOTTOM, (0.90, 1.0), False, False, (0, 0, 0.5)),
    "cone": Expected(RIM, (0, 0.5, 0), NEAREST_RIM_BOTTOM, (0.40, 0.65), False, True, (0, -0.25, 0.375)),
    "sphere": Expected(RIM, (0, 0.5, 0), (0, -0.5, 0), (0.70, 0.85), False, False, (0, 0, 0.5)),
    "torus": Expected(RIM, (0, 0.5 * SIN_72, 0), (0, -0.5 * SIN_72, 0), (0.50, 0.80), True, False,
                      (0.35 * math.cos(math.pi / 4), 0.35 * math.sin(math.pi / 4), 0.15)),
}
EXTENT_TOLERANCE = 3  # pixels
HOLE_RADIUS = 30  # pixels round the centre; the torus's hole is at least 44
AXIS_BAND = 2  # pixels either side of the centre row and column, where the X and Y axes run

silhouettes = {}  # name -> bbox of the lit grey pixels, filled pass only


def pytest_generate_tests(metafunc):
    if "shape" in metafunc.fixturenames:
        primitives = catalog.read(metafunc.config.getoption("gaveron_mesh"))
        order = primitives[1:] + primitives[:1]
        metafunc.parametrize("shape", order, ids=[primitive.name for primitive in order])


def select(app, shape):
    mark = app.mark()
    app.click(shape.label)
    app.wait_for_line("set shape to: %d" % shape.type, since=mark)


def toggle(app, button, value):
    mark = app.mark()
    app.click(button)
    app.wait_for_line("value: %d" % value, since=mark)


def expected_extents(app, expected):
    box = app.canvas_box()
    cx, cy = app.canvas_centre()
    right = scene.project(expected.left_right, box)[0] - cx
    top = cy - scene.project(expected.top, box)[1]
    bottom = scene.project(expected.bottom, box)[1] - cy
    return right, right, top, bottom


def disc(centre, radius):
    cx, cy = centre
    return [(x, y) for x in range(cx - radius, cx + radius + 1) for y in range(cy - radius, cy + radius + 1)
            if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius]


def silhouette_failures(app, shape, shot):
    """Everything wrong with a primitive's filled picture; records its silhouette."""
    expected = EXPECTED[shape.name]
    failures = []
    box = app.canvas_box()
    centre = app.canvas_centre()
    bbox = shot.bbox(is_lit_grey, box)
    if bbox is None:
        return ["no lit grey pixel at all"]
    silhouettes[shape.name] = bbox
    seen = scene.extents(bbox, centre)
    wanted = expected_extents(app, expected)
    if any(abs(a - b) > EXTENT_TOLERANCE for a, b in zip(seen, wanted)):
        failures.append("reaches %s (left, right, top, bottom) from the centre, expected %s"
                        % (seen, tuple(round(v, 1) for v in wanted)))
    area = (bbox[2] - bbox[0] + 1) * (bbox[3] - bbox[1] + 1)
    share = shot.count(is_lit_grey, (bbox[0], bbox[1], bbox[2] - bbox[0] + 1, bbox[3] - bbox[1] + 1)) / area
    if not expected.fill[0] <= share <= expected.fill[1]:
        failures.append("lit grey covers %.2f of its bounding box, expected %s" % (share, expected.fill))
    around = disc(centre, HOLE_RADIUS)
    grey = sum(1 for x, y in around if is_lit_grey(shot.pixel(x, y)))
    clear = sum(1 for x, y in around if is_clear(shot.pixel(x, y)))
    if expected.hole and (grey > 0 or clear < 0.9 * len(around)):
        failures.append("no hole at the centre: %d grey, %d clear of %d pixels" % (grey, clear, len(around)))
    if not expected.hole and grey < 0.98 * len(around):
        failures.append("the centre is not covered: %d grey of %d pixels" % (grey, len(around)))
    near_top = shot.row_extent(centre[1] - 100, is_lit_grey, box[0], box[0] + box[2])
    near_bottom = shot.row_extent(centre[1] + 100, is_lit_grey, box[0], box[0] + box[2])
    ratio = (near_top[1] - near_top[0] + 1) / (near_bottom[1] - near_bottom[0] + 1)
    if expected.tapers != (ratio < 0.3):
        failures.append("width 100 pixels above the centre is %.2f of that 100 below" % ratio)
    x, y = (round(v) for v in scene.project(expected.surface_point, box))
    if not is_lit_grey(shot.pixel(x, y)):
        failures.append("surface point %s is not lit grey: %s" % (expected.surface_point, shot.describe(x, y)))
    return failures


def red_outside(app, shot, shape):
    """Red pixels beyond the silhouette's bounding box, away from the axes."""
    x0, y0, x1, y1 = silhouettes[shape.name]
    cx, cy = app.canvas_centre()
    return sum(1 for x, y in shot.points(is_red, app.canvas_box())
               if not (x0 - 2 <= x <= x1 + 2 and y0 - 2 <= y <= y1 + 2)
               and abs(x - cx) > AXIS_BAND and abs(y - cy) > AXIS_BAND)


def test_each_radio_button_shows_its_primitives_silhouette(app, shape):
    select(app, shape)
    shot = app.settled_screenshot("fill-%s" % shape.name, changed=True)
    failures = silhouette_failures(app, shape, shot)
    if shot.count(is_yellow, app.canvas_box()) or (shape.name in silhouettes and red_outside(app, shot, shape)):
        failures.append("wire or normal pixels with both passes off")
    assert not failures, "%s (%s): %s" % (shape.label, shot.path, "; ".join(failures))


def test_wire_turns_on(app):
    toggle(app, "Wire", 1)


def test_wire_draws_yellow_on_the_surface(app, shape):
    select(app, shape)
    shot = app.settled_screenshot("wire-%s" % shape.name, changed=True)
    box = app.canvas_box()
    yellow = shot.bbox(is_yellow, box)
    count = shot.count(is_yellow, box)
    x0, y0, x1, y1 = silhouettes[shape.name]
    assert yellow is not None and count >= 800, "only %d yellow pixels (%s)" % (count, shot.path)
    assert x0 - 3 <= yellow[0] and y0 - 3 <= yellow[1] and yellow[2] <= x1 + 3 and yellow[3] <= y1 + 3, (
        "yellow spans %s, beyond the surface %s (%s)" % (yellow, silhouettes[shape.name], shot.path))
    assert shot.count(is_lit_grey, box) >= 2000, "the filled surface is gone under the wireframe (%s)" % shot.path


def test_show_normal_turns_on(app):
    toggle(app, "Show Normal", 1)


def test_show_normal_draws_red_lines_out_of_the_surface(app, shape):
    select(app, shape)
    shot = app.settled_screenshot("normals-%s" % shape.name, changed=True)
    outside = red_outside(app, shot, shape)
    assert outside >= 40, "%d red pixels stick out of the surface (%s)" % (outside, shot.path)


def test_flat_and_smooth_shading_of_the_sphere_differ(app, primitives):
    toggle(app, "Wire", 0)
    toggle(app, "Show Normal", 0)
    select(app, primitives.named("sphere"))
    x0, y0, x1, y1 = silhouettes["sphere"]
    region = (x0, y0, x1 - x0 + 1, y1 - y0 + 1)
    flat = app.settled_screenshot("sphere-flat", changed=True)
    toggle(app, "Smooth", 1)
    smooth = app.settled_screenshot("sphere-smooth", changed=True)
    toggle(app, "Smooth", 0)
    for shot in (flat, smooth):
        assert shot.bbox(is_lit_grey, app.canvas_box()) == silhouettes["sphere"], (
            "the shading moved the silhouette (%s)" % shot.path)
    flat_levels = {rgb for _, _, rgb in flat._pixels(region) if is_lit_grey(rgb)}
    smooth_levels = {rgb for _, _, rgb in smooth._pixels(region) if is_lit_grey(rgb)}
    # flat: one shade per triangle, and many triangles face alike; smooth: a gradient
    assert len(flat_levels) <= 40 and len(smooth_levels) >= max(60, 2 * len(flat_levels)), (
        "%d grey levels flat, %d smooth" % (len(flat_levels), len(smooth_levels)))
    changed = sum(1 for (_, _, a), (_, _, b) in zip(flat._pixels(region), smooth._pixels(region)) if a != b)
    inside = flat.count(is_lit_grey, region)
    assert changed >= 0.3 * inside, "smooth shading changed only %d of %d sphere pixels (%s, %s)" % (
        changed, inside, flat.path, smooth.path)


def test_escape_closes_with_status_0(app):
    assert app.close() == 0
