"""What the viewer should show, worked out independently of its code.

The camera: eye at (0, 0, 3) looking at the origin, +Y up, a vertical field of view of 45
degrees, the aspect ratio of the canvas. The modelview holds the scene's rotation and scale
only. A model point (x, y, z) seen without rotation lands at

    canvas centre + focal * (x, -y) / (3 - z)

in pixels, where focal = (canvas height / 2) / tan(22.5 degrees); for the 580-pixel canvas
that is 700.1 pixels per unit at unit distance.

The panel's state is read off its pixels: a set check button or radio button has about twice
the dark pixels of a clear one in its indicator box, and a slider's knob shows one dark line at
its middle, whose place along the track is linear in the slider's value.
"""

import math

EYE_DISTANCE = 3.0
HALF_FIELD_OF_VIEW = math.radians(22.5)


def focal_length(canvas_height):
    """Pixels per unit at unit distance, for a canvas this many pixels high."""
    return (canvas_height / 2) / math.tan(HALF_FIELD_OF_VIEW)


def project(point, canvas_box):
    """Window pixel (x, y) where a model point (x, y, z) lands with no rotation and scale 1."""
    x, y, z = point
    left, top, width, height = canvas_box
    f = focal_length(height) / (EYE_DISTANCE - z)
    return left + width / 2 + f * x, top + height / 2 - f * y


def rotate_x(point, degrees):
    """The point turned about +X by degrees (right-handed), as glRotatef does."""
    x, y, z = point
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return x, c * y - s * z, s * y + c * z


def extents(bbox, centre):
    """(left, right, top, bottom) distances in pixels of an inclusive bbox from a centre."""
    x0, y0, x1, y1 = bbox
    cx, cy = centre
    return cx - x0, x1 + 1 - cx, cy - y0, y1 + 1 - cy


def is_dark(rgb):
    """Ink of the panel: check marks, radio dots, box outlines, the knob's middle line."""
    return max(rgb) < 80


INDICATOR_INK_SET = 33  # dark pixels: about 21 to 24 when clear, 45 to 48 when set


def indicator_ink(image, control_box):
    """Dark pixels in the check or radio indicator box at the left of a button (x, y, w, h)."""
    x, y, _, h = control_box
    return image.count(is_dark, (x + 1, y + 2, 16, h - 4))


def knob_mark(image, track):
    """x of the dark middle line of a slider's knob on a track (first x, last x, y); None if none."""
    left, right, y = track
    marks = [x for x in range(left, right + 1) if is_dark(image.pixel(x, y))]
    return marks[0] if len(marks) == 1 else None
