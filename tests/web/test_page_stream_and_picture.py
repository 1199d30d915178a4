"""In headless Chromium: the page's calls are the desktop's for a sample of streams, and its
first picture is the one the camera's geometry says, pixel by pixel."""

import math

import pytest

import harness

# Counts where a naive wasm build goes wrong (the cylinder from 31 sectors, nearly every
# sphere and torus) and the panel's ends.
SAMPLE_COUNTS = [(3, 3), (10, 10), (31, 47), (37, 59), (59, 31), (60, 60)]


@pytest.fixture(scope="module")
def native_lines(native_digests):
    import subprocess

    lines = subprocess.run([native_digests], stdout=subprocess.PIPE, text=True, check=True).stdout.splitlines()
    return {tuple(line.split()[:4]): line.split()[4:] for line in lines}


def test_the_pages_streams_are_the_desktops(page, primitives, native_lines):
    page.open()
    compared = 0
    for primitive in primitives:
        for normals, word in ((0, "draw"), (1, "normals")):
            for x, y in SAMPLE_COUNTS:
                got = page.driver.execute_script(
                    "return Module.ccall('gaveron_stream_digest', 'string', ['number', 'number', 'number', 'number'],"
                    " arguments)", primitive.type, normals, x, y).split()
                call_hash, calls, text_hash = native_lines[(primitive.name, word, str(x), str(y))]
                assert got[:2] == [call_hash, calls], (primitive.name, word, x, y)
                if text_hash != "-":
                    assert got[2] == text_hash, (primitive.name, word, x, y)
                compared += 1
    print("%d streams equal in the browser" % compared)


# The camera: 45 degrees of field across the canvas's 580 rows, the eye 3 from the origin.
FOCAL = 290 / math.tan(math.radians(22.5))  # 700.1 pixels a unit at unit distance
CENTRE_X, CENTRE_Y = 320, 290
FACE_HALF = 0.5 * FOCAL / (3 - 0.5)  # the cube's front face, at z = 0.5: 140 pixels
LIT_FRONT = round(255 * (0.5 * 0.2 + 0.5 * 0.2 + 0.5 * 0.9))  # scene and light ambient, full diffuse: 166


def test_the_first_picture_is_the_lit_cube_with_its_axes(page, artifacts):
    """The page as it opens: the cube's front face square and evenly lit, the axes beside it."""
    page.open()
    page.frames()
    image = page.canvas_image("page-first-frame")
    print("screenshot: %s" % image.path)
    assert (image.width, image.height) == (640, 580)
    grey = image.bbox(harness.is_lit_grey)
    expected = (CENTRE_X - FACE_HALF, CENTRE_Y - FACE_HALF, CENTRE_X + FACE_HALF - 1, CENTRE_Y + FACE_HALF - 1)
    assert grey and all(abs(a - b) <= 1 for a, b in zip(grey, expected)), "face at %s, expected %s" % (grey, expected)
    for x, y in ((CENTRE_X, CENTRE_Y), (CENTRE_X - 120, CENTRE_Y - 120), (CENTRE_X + 120, CENTRE_Y + 120)):
        assert all(abs(c - LIT_FRONT) <= 1 for c in image.pixel(x, y)), image.describe(x, y)
    assert harness.is_clear(image.pixel(20, 20)), image.describe(20, 20)
    # the X axis runs right from the centre to 1 / 3 of the focal length, past the face
    x_end = CENTRE_X + FOCAL / 3
    assert image.column_extent(int(CENTRE_X + FACE_HALF + 20), harness.is_red), "no X axis right of the face"
    assert not image.column_extent(int(x_end + 5), harness.is_red), "the X axis runs past its end"
    # the Y axis up to the same length, above the face
    assert image.row_extent(int(CENTRE_Y - FACE_HALF - 20), harness.is_green), "no Y axis above the face"
    assert not image.row_extent(int(CENTRE_Y - FOCAL / 3 - 5), harness.is_green), "the Y axis runs past its end"
    # the Z axis points at the eye, behind the face: no blue at all
    assert image.count(harness.is_blue) == 0
