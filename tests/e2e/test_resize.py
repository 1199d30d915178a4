"""Resizing the window end to end: trace lines, the canvas and panel scaled, the light kept.

The tests share one viewer (the `app` fixture) and run in order.
"""

import scene
from harness import is_clear, is_lit_grey
from panel_layout import WINDOW_SIZE

CUBE_HALF_EDGE = 0.5


def resize_and_wait(app, width, height):
    """Resize; return the trace printed until the context was set up again after the resize."""
    mark = app.mark()
    app.resize(width, height)
    resized = app.wait_for_line("resize called", since=mark)
    app.wait_for_line("establishing GL context", since=resized + 1)
    return app.lines_since(mark)


def cube_face(app, image):
    """(left, right, top, bottom) of the lit grey square around the canvas centre."""
    return scene.extents(image.bbox(is_lit_grey, app.canvas_box()), app.canvas_centre())


def check_canvas_fills_its_box(app, image):
    left, top, width, height = app.canvas_box()
    panel_left = left + width
    spread = image.bbox(is_clear, (0, 0, panel_left, image.height))
    expected = (left, top, left + width - 1, top + height - 1)
    assert spread is not None and all(abs(a - b) <= 1 for a, b in zip(spread, expected)), (
        "at %s the clear colour spans %s, the canvas is %s (%s)" % (app.size(), spread, expected, image.path))


def check_cube_square(app, image):
    # the viewport and aspect ratio come from the new size: the face stays square, its size
    # follows the canvas height
    half = scene.focal_length(app.canvas_box()[3]) * CUBE_HALF_EDGE / (3 - CUBE_HALF_EDGE)
    sides = cube_face(app, image)
    assert all(abs(side - half) <= 2.5 for side in sides), (
        "at %s the cube's face reaches %s from the centre, expected %.1f (%s)" % (app.size(), sides, half, image.path))


def test_grow_to_1200x900_trace_canvas_cube(app):
    lines = resize_and_wait(app, 1200, 900)
    assert lines.count("establishing GL context") == 1, "one resize set the context up %r" % lines
    shot = app.settled_screenshot("1200x900")
    assert app.canvas_box() == (15, 15, 960, 870), "scaled canvas box %s" % (app.canvas_box(),)
    check_canvas_fills_its_box(app, shot)
    check_cube_square(app, shot)
    # the panel moved right with the window: where it was, the canvas is now
    for x in (700, 760, 790):
        assert is_clear(shot.pixel(x, 800)), "the panel did not move: " + shot.describe(x, 800)


def test_the_panels_controls_follow_the_resize(app, primitives):
    shot = app.settled_screenshot("panel-1200x900")
    ink = scene.indicator_ink(shot, app.control_box("Fill"))
    assert ink > scene.INDICATOR_INK_SET, "Fill's check mark is not where the scaled panel puts it (%s)" % shot.path
    sphere, cube = primitives.named("sphere"), primitives.named("cube")
    for control, line in ((sphere.label, "set shape to: %d" % sphere.type), ("Wire", "value: 1"), ("Wire", "value: 0"),
                          (cube.label, "set shape to: %d" % cube.type)):
        mark = app.mark()
        app.click(control)
        app.wait_for_line(line, since=mark)


def test_1000x600_aspect_ratio_from_the_new_size(app):
    resize_and_wait(app, 1000, 600)
    shot = app.settled_screenshot("1000x600")
    # edges at 10 and 650 of 800 scale to 12.5, rounded up, and 812.5: 13 and 813
    assert app.canvas_box() == (13, 10, 800, 580), "scaled canvas box %s" % (app.canvas_box(),)
    check_canvas_fills_its_box(app, shot)
    check_cube_square(app, shot)


def face_shades(image, box):
    """{grey level: pixel count} of the levels covering at least 2000 pixels: the lit faces."""
    levels = {}
    for rgb in (image.pixel(x, y) for y in range(box[1], box[1] + box[3]) for x in range(box[0], box[0] + box[2])):
        if is_lit_grey(rgb):
            levels[rgb[0]] = levels.get(rgb[0], 0) + 1
    return {level: n for level, n in levels.items() if n >= 2000}


def test_resizing_with_a_rotation_keeps_the_light_at_the_eye(app):
    resize_and_wait(app, *WINDOW_SIZE)
    mark = app.mark()
    app.drag_slider("RotateY", 0.56)
    app.wait_for_line("value: ", since=mark, exact=False)
    before = app.settled_screenshot("turned", changed=True)
    shades = face_shades(before, app.canvas_box())
    assert len(shades) == 2, "the turned cube should show two faces, lit differently: %s in %s" % (shades, before.path)
    resize_and_wait(app, 900, 700)
    resize_and_wait(app, *WINDOW_SIZE)
    # the toolkit's proportional layout can leave the canvas a pixel off after a round trip, so
    # compare the faces' shades and areas rather than the pixels
    after = app.settled_screenshot("turned-after-resizes")
    again = face_shades(after, app.canvas_box())
    assert sorted(again) == sorted(shades) and all(abs(again[k] - shades[k]) <= 0.03 * shades[k] for k in shades), (
        "faces lit %s before the resizes, %s after (%s, %s)" % (shades, again, before.path, after.path))


def test_after_any_sizes_even_a_zero_height_canvas_the_layout_comes_back(app):
    # every resize scales from the first layout, so no history of sizes, not even a canvas
    # squeezed to nothing, leaves the canvas or the panel a pixel off
    assert app.size() == WINDOW_SIZE, "the history starts at %s, not %s" % (app.size(), WINDOW_SIZE)
    before = app.settled_screenshot("before-history")
    for size in ((1000, 600), (900, 700), (803, 601), (800, 100), (800, 1), (1, 1), (1237, 911)):
        resize_and_wait(app, *size)
    resize_and_wait(app, *WINDOW_SIZE)
    after = app.settled_screenshot("after-history")
    differing = [(x, y) for y in range(after.height) for x in range(after.width)
                 if after.pixel(x, y) != before.pixel(x, y)]
    assert not differing, "%d pixels differ after the resizes, the first at %s (%s, %s)" % (
        len(differing), differing[:1], before.path, after.path)



def test_escape_closes_with_status_0(app):
    assert app.close() == 0
