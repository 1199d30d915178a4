"""Each radio button shows its primitive: silhouette, lit surface, wireframe, normal lines, shading.

usage: test_primitives.py PATH_TO_GAVERON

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

The checks share one viewer and run in order.
"""

import math

import scene
from harness import escape_closes_with_status_0, is_clear, is_lit_grey, is_red, is_yellow, main

SIN_72 = math.sin(math.radians(72))


class Expected:
    """What one primitive's filled picture must show."""

    def __init__(self, button, number, left_right, top, bottom, fill, hole, tapers, surface_point):
        self.button = button
        self.number = number  # printed by "set shape to: %d"
        self.left_right = left_right  # model point whose projection bounds the width
        self.top = top  # model point that bounds the silhouette at the top
        self.bottom = bottom
        self.fill = fill  # (low, high) share of the silhouette's bounding box that is lit grey
        self.hole = hole  # the centre shows the clear colour
        self.tapers = tapers  # much narrower near the top than near the bottom
        self.surface_point = surface_point  # a point of the front surface: lit grey there


RIM = (0.5, 0.0, 0.0)
NEAREST_RIM_TOP = (0.0, 0.5, 0.5 * SIN_72)
NEAREST_RIM_BOTTOM = (0.0, -0.5, 0.5 * SIN_72)
SHAPES = [
    Expected("Cylinder", 1, RIM, NEAREST_RIM_TOP, NEAREST_RIM_BOTTOM, (0.90, 1.0), False, False, (0, 0, 0.5)),
    Expected("Cone", 2, RIM, (0, 0.5, 0), NEAREST_RIM_BOTTOM, (0.40, 0.65), False, True, (0, -0.25, 0.375)),
    Expected("Sphere", 3, RIM, (0, 0.5, 0), (0, -0.5, 0), (0.70, 0.85), False, False, (0, 0, 0.5)),
    Expected("Special", 4, RIM, (0, 0.5 * SIN_72, 0), (0, -0.5 * SIN_72, 0), (0.50, 0.80), True, False,
             (0.35 * math.cos(math.pi / 4), 0.35 * math.sin(math.pi / 4), 0.15)),
    Expected("Cube", 0, (0.5, 0, 0.5), (0, 0.5, 0.5), (0, -0.5, 0.5), (0.97, 1.0), False, False, (0, 0, 0.5)),
]
EXTENT_TOLERANCE = 3  # pixels
HOLE_RADIUS = 30  # pixels round the centre; the torus's hole is at least 44
AXIS_BAND = 2  # pixels either side of the centre row and column, where the X and Y axes run

silhouettes = {}  # button -> bbox of the lit grey pixels, filled pass only


def expect_all(failures):
    if failures:
        raise AssertionError("; ".join(failures))


def select(app, shape):
    mark = app.mark()
    app.click(shape.button)
    app.wait_for_line("set shape to: %d" % shape.number, since=mark)


def toggle(app, button, value):
    mark = app.mark()
    app.click(button)
    app.wait_for_line("value: %d" % value, since=mark)


def expected_extents(app, shape):
    box = app.canvas_box()
    cx, cy = app.canvas_centre()
    right = scene.project(shape.left_right, box)[0] - cx
    top = cy - scene.project(shape.top, box)[1]
    bottom = scene.project(shape.bottom, box)[1] - cy
    return right, right, top, bottom


def disc(centre, radius):
    cx, cy = centre
    return [(x, y) for x in range(cx - radius, cx + radius + 1) for y in range(cy - radius, cy + radius + 1)
            if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius]


def silhouette_checks(app, shape, shot):
    failures = []
    name = "%s (%s)" % (shape.button, shot.path)
    box = app.canvas_box()
    centre = app.canvas_centre()
    bbox = shot.bbox(is_lit_grey, box)
    if bbox is None:
        return ["%s: no lit grey pixel at all" % name]
    silhouettes[shape.button] = bbox
    seen = scene.extents(bbox, centre)
    wanted = expected_extents(app, shape)
    if any(abs(a - b) > EXTENT_TOLERANCE for a, b in zip(seen, wanted)):
        failures.append("%s: reaches %s (left, right, top, bottom) from the centre, expected %s"
                        % (name, seen, tuple(round(v, 1) for v in wanted)))
    area = (bbox[2] - bbox[0] + 1) * (bbox[3] - bbox[1] + 1)
    share = shot.count(is_lit_grey, (bbox[0], bbox[1], bbox[2] - bbox[0] + 1, bbox[3] - bbox[1] + 1)) / area
    if not shape.fill[0] <= share <= shape.fill[1]:
        failures.append("%s: lit grey covers %.2f of its bounding box, expected %s" % (name, share, shape.fill))
    around = disc(centre, HOLE_RADIUS)
    grey = sum(1 for x, y in around if is_lit_grey(shot.pixel(x, y)))
    clear = sum(1 for x, y in around if is_clear(shot.pixel(x, y)))
    if shape.hole and (grey > 0 or clear < 0.9 * len(around)):
        failures.append("%s: no hole at the centre: %d grey, %d clear of %d pixels" % (name, grey, clear, len(around)))
    if not shape.hole and grey < 0.98 * len(around):
        failures.append("%s: the centre is not covered: %d grey of %d pixels" % (name, grey, len(around)))
    near_top = shot.row_extent(centre[1] - 100, is_lit_grey, box[0], box[0] + box[2])
    near_bottom = shot.row_extent(centre[1] + 100, is_lit_grey, box[0], box[0] + box[2])
    ratio = (near_top[1] - near_top[0] + 1) / (near_bottom[1] - near_bottom[0] + 1)
    if shape.tapers != (ratio < 0.3):
        failures.append("%s: width 100 pixels above the centre is %.2f of that 100 below" % (name, ratio))
    x, y = (round(v) for v in scene.project(shape.surface_point, box))
    if not is_lit_grey(shot.pixel(x, y)):
        failures.append("%s: surface point %s is not lit grey: %s" % (name, shape.surface_point, shot.describe(x, y)))
    return failures


def each_button_shows_its_silhouette(app):
    failures = []
    for shape in SHAPES:
        select(app, shape)
        shot = app.settled_screenshot("fill-%s" % shape.button.lower(), changed=True)
        failures += silhouette_checks(app, shape, shot)
        if shot.count(is_yellow, app.canvas_box()) or red_outside(app, shot, shape):
            failures.append("%s: wire or normal pixels with both passes off (%s)" % (shape.button, shot.path))
    expect_all(failures)


def red_outside(app, shot, shape):
    """Red pixels beyond the silhouette's bounding box, away from the axes."""
    x0, y0, x1, y1 = silhouettes[shape.button]
    cx, cy = app.canvas_centre()
    return sum(1 for x, y in shot.points(is_red, app.canvas_box())
               if not (x0 - 2 <= x <= x1 + 2 and y0 - 2 <= y <= y1 + 2)
               and abs(x - cx) > AXIS_BAND and abs(y - cy) > AXIS_BAND)


def wire_draws_yellow_on_the_surface(app):
    toggle(app, "Wire", 1)
    failures = []
    for shape in SHAPES:
        select(app, shape)
        shot = app.settled_screenshot("wire-%s" % shape.button.lower(), changed=True)
        box = app.canvas_box()
        yellow = shot.bbox(is_yellow, box)
        count = shot.count(is_yellow, box)
        x0, y0, x1, y1 = silhouettes[shape.button]
        if yellow is None or count < 800:
            failures.append("%s: only %d yellow pixels (%s)" % (shape.button, count, shot.path))
        elif not (x0 - 3 <= yellow[0] and y0 - 3 <= yellow[1] and yellow[2] <= x1 + 3 and yellow[3] <= y1 + 3):
            failures.append("%s: yellow spans %s, beyond the surface %s (%s)"
                            % (shape.button, yellow, silhouettes[shape.button], shot.path))
        if shot.count(is_lit_grey, box) < 2000:
            failures.append("%s: the filled surface is gone under the wireframe (%s)" % (shape.button, shot.path))
    expect_all(failures)


def show_normal_draws_red_lines(app):
    toggle(app, "Show Normal", 1)
    failures = []
    for shape in SHAPES:
        select(app, shape)
        shot = app.settled_screenshot("normals-%s" % shape.button.lower(), changed=True)
        outside = red_outside(app, shot, shape)
        if outside < 40:
            failures.append("%s: %d red pixels stick out of the surface (%s)" % (shape.button, outside, shot.path))
    expect_all(failures)


def sphere_flat_and_smooth_differ(app):
    toggle(app, "Wire", 0)
    toggle(app, "Show Normal", 0)
    sphere = next(shape for shape in SHAPES if shape.button == "Sphere")
    select(app, sphere)
    x0, y0, x1, y1 = silhouettes["Sphere"]
    region = (x0, y0, x1 - x0 + 1, y1 - y0 + 1)
    flat = app.settled_screenshot("sphere-flat", changed=True)
    toggle(app, "Smooth", 1)
    smooth = app.settled_screenshot("sphere-smooth", changed=True)
    toggle(app, "Smooth", 0)
    failures = []
    for shot in (flat, smooth):
        if shot.bbox(is_lit_grey, app.canvas_box()) != silhouettes["Sphere"]:
            failures.append("the shading moved the silhouette (%s)" % shot.path)
    flat_levels = {rgb for _, _, rgb in flat._pixels(region) if is_lit_grey(rgb)}
    smooth_levels = {rgb for _, _, rgb in smooth._pixels(region) if is_lit_grey(rgb)}
    # flat: one shade per triangle, and many triangles face alike; smooth: a gradient
    if not (len(flat_levels) <= 40 and len(smooth_levels) >= max(60, 2 * len(flat_levels))):
        failures.append("%d grey levels flat, %d smooth" % (len(flat_levels), len(smooth_levels)))
    changed = sum(1 for (_, _, a), (_, _, b) in zip(flat._pixels(region), smooth._pixels(region)) if a != b)
    inside = flat.count(is_lit_grey, region)
    if changed < 0.3 * inside:
        failures.append("smooth shading changed only %d of %d sphere pixels (%s, %s)"
                        % (changed, inside, flat.path, smooth.path))
    expect_all(failures)


CHECKS = [
    ("each radio button shows its primitive's silhouette", each_button_shows_its_silhouette),
    ("Wire draws yellow lines on the surface", wire_draws_yellow_on_the_surface),
    ("Show Normal draws red lines out of the surface", show_normal_draws_red_lines),
    ("flat and smooth shading of the sphere differ", sphere_flat_and_smooth_differ),
    ("Escape closes with status 0", escape_closes_with_status_0),
]

if __name__ == "__main__":
    main(CHECKS)
