"""How close the page's picture is to `gaveron-mesh render`'s, lit and in every colouring
render has. Chromium rasterizes with SwiftShader, render with Mesa's llvmpipe: the streams are
equal, the pixels are not, along edges and lines above all. For each row of settings: the share
of pixels that differ by more than 8 levels in a channel, and the mean difference, held to the
bound of what the row draws; the worst row's two pictures and their difference are kept side by
side in the artifacts (worst-side-by-side.png, and worst-coloured-side-by-side.png for the
colourings: page, render, difference)."""

import os
import re
import subprocess
import urllib.parse

from selenium.webdriver.common.by import By

import pytest

import harness

# The settings of the render end-to-end table, as values.
ROWS = [
    ("cube as the page starts", dict(shape="cube")),
    ("cylinder 20 x 10, smooth, normal lines, turned about X",
     dict(shape="cylinder", segmentsx=20, segmentsy=10, smooth=1, **{"show-normal": 1}, rotatex=87)),
    ("cone, the normal lines alone, turned about Y", dict(shape="cone", fill=0, **{"show-normal": 1}, rotatey=-144)),
    ("sphere smooth at scale 2, turned about every axis",
     dict(shape="sphere", segmentsx=25, segmentsy=14, smooth=1, rotatex=-36, rotatey=57, rotatez=143, scale=2)),
    ("torus flat, turned about every axis", dict(shape="torus", segmentsx=31, segmentsy=14, rotatex=-144, rotatez=-108)),
    ("torus at scale 0.1 with its normal lines", dict(shape="torus", **{"show-normal": 1}, scale=0.1)),
    ("every pass off: the axes alone", dict(shape="sphere", fill=0)),
    ("cube, wire, fill and normal lines, turned about every axis",
     dict(shape="cube", segmentsx=8, segmentsy=15, wire=1, **{"show-normal": 1}, rotatex=36, rotatey=72, rotatez=-43)),
    ("cylinder, the wireframe alone", dict(shape="cylinder", wire=1, fill=0)),
    ("cone at 60 x 60, wire and smooth fill", dict(shape="cone", segmentsx=60, segmentsy=60, wire=1, smooth=1)),
    ("sphere, every pass, scale 2", dict(shape="sphere", segmentsx=10, segmentsy=23, wire=1, **{"show-normal": 1},
                                         scale=2, rotatex=-72)),
    ("torus, wire and flat fill, turned about every axis",
     dict(shape="torus", segmentsx=14, segmentsy=28, wire=1, rotatex=143, rotatey=-108, rotatez=72)),
    # beyond the render table: the worst of 273 settings measured, for each kind of picture
    ("cube 17 x 41, the normal lines alone, a degree about Z",
     dict(shape="cube", segmentsx=17, segmentsy=41, fill=0, **{"show-normal": 1}, rotatez=-1)),
    ("cube 38 x 27, the normal lines alone, smooth, scale 1.35",
     dict(shape="cube", segmentsx=38, segmentsy=27, smooth=1, fill=0, **{"show-normal": 1}, rotatey=-123,
          scale=1.35)),
    ("torus 55 x 43, wire over flat fill, scale 1.9",
     dict(shape="torus", segmentsx=55, segmentsy=43, wire=1, rotatex=150, scale=1.9)),
]

FLAGS = {"wire": "--wire", "smooth": "--smooth", "show-normal": "--normals"}
LEVELS = 8
# The share of pixels off by more than LEVELS, for each kind of picture, over 273 settings (these
# rows and 259 drawn at random): the surface alone, or nothing but the axes, differs along its
# outline only, at most 0.022 %; lines without the surface (wireframe, normal lines) are
# rasterized a pixel apart here and there, at most 1.03 % (median 0.16 %); where lines lie on the
# surface, Mesa's lose the depth test to the pushed-back surface at some pixels and show dashed
# while SwiftShader's stay whole, at most 5.2 % (median 0.59 %). A colouring's frame pulls its
# wireframe forward instead of pushing the surface back, and its lines stay whole in both: over
# 150 settings (the coloured rows and 140 drawn at random) at most 0.87 % (median 0.08 %), where
# edges drawn without their polygon's offset lose to the surface at 1 to 4 %; a coloured surface
# alone differs by at most 0.033 %. Each bound leaves room above the worst seen; a wrong light,
# colour, matrix or primitive differs in far more pixels.
BOUNDS = {"the surface or the axes alone": 0.001, "lines alone": 0.02, "lines over the surface": 0.08,
          "lines over a coloured surface": 0.02}


def _kind(settings, coloured=False):
    lines = settings.get("wire", 0) or settings.get("show-normal", 0)
    if not lines:
        return "the surface or the axes alone"
    if not settings.get("fill", 1):
        return "lines alone"
    return "lines over a coloured surface" if coloured else "lines over the surface"


def _render_words(settings):
    words = ["render", settings["shape"], str(settings.get("segmentsx", 10)), str(settings.get("segmentsy", 10))]
    words += [option for key, option in FLAGS.items() if settings.get(key)]
    if settings.get("fill", 1) == 0:
        words.append("--no-fill")
    words += ["--rotate"] + [str(settings.get(axis, 0)) for axis in ("rotatex", "rotatey", "rotatez")]
    return words + ["--scale", str(settings.get("scale", 1)), "--size", "640x580"]


def _load_png(path):
    blob = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], stdout=subprocess.PIPE, check=True).stdout
    width, height, data = harness._read_ppm(blob)
    return harness.Image(width, height, data, path)


def _compare(a, b):
    """(share of pixels off by more than LEVELS in a channel, mean difference per channel)."""
    assert (a.width, a.height) == (b.width, b.height)
    off = 0
    total = 0
    for i in range(0, len(a.data), 3):
        d = [abs(a.data[i + k] - b.data[i + k]) for k in range(3)]
        total += sum(d)
        if max(d) > LEVELS:
            off += 1
    pixels = a.width * a.height
    return off / pixels, total / (3 * pixels)


def _write_ppm(path, image):
    with open(path, "wb") as out:
        out.write(b"P6\n%d %d\n255\n" % (image.width, image.height) + bytes(image.data))


def _compared_row(page, gaveron_mesh, artifacts, name, settings, colouring=None):
    """(share, mean, name, page's image, render's image, kind) for one row; None where render
    refuses the colouring with these settings."""
    words = _render_words(settings) + (["--color-by", colouring] if colouring else [])
    rendered_path = os.path.join(artifacts, "render-row.png")
    run = subprocess.run([gaveron_mesh] + words + ["-o", rendered_path, "--force"], stdout=subprocess.DEVNULL)
    if colouring and run.returncode != 0:
        return None
    assert run.returncode == 0, words
    page.open(urllib.parse.urlencode(settings))
    if colouring:
        _choose_colouring(page, colouring)
    page.frames()
    shown = page.canvas_image()
    rendered = _load_png(rendered_path)
    share, mean = _compare(shown, rendered)
    kind = _kind(settings, coloured=bool(colouring))
    print("%-60s %6.3f %% of pixels off by more than %d, mean difference %.3f (%s)" % (
        name, 100 * share, LEVELS, mean, kind))
    return share, mean, name, shown, rendered, kind


def _keep_worst(results, artifacts, base_name):
    worst = max(results, key=lambda row: row[0])
    base = os.path.join(artifacts, base_name)
    _write_ppm(base + "-page.ppm", worst[3])
    _write_ppm(base + "-render.ppm", worst[4])
    subprocess.run(["convert", base + "-page.ppm", base + "-render.ppm",
                    "(", base + "-page.ppm", base + "-render.ppm", "-compose", "difference", "-composite",
                    "-auto-level", ")", "+append", base + "-side-by-side.png"], check=True)
    print("worst row: %s, %.2f %%: page, render and their difference in %s-side-by-side.png" %
          (worst[2], 100 * worst[0], base))


def _assert_within_bounds(results):
    over = [(name, kind, round(100 * share, 3)) for share, _, name, _, _, kind in results if share > BOUNDS[kind]]
    assert not over, "rows over their kind's bound (%s): %s" % (
        ", ".join("%s %g %%" % (kind, 100 * bound) for kind, bound in BOUNDS.items()), over)


def test_page_pictures_are_close_to_renders(page, gaveron_mesh, artifacts):
    results = [_compared_row(page, gaveron_mesh, artifacts, name, settings) for name, settings in ROWS]
    _keep_worst(results, artifacts, "worst")
    _assert_within_bounds(results)


def _page_colourings(page):
    page.open()
    options = page.driver.find_element(By.ID, "colouring").find_elements(By.TAG_NAME, "option")
    names = [option.text for option in options]
    assert names[0] == "lit", names  # the canvas's own lit surface first
    return names[1:]


def _choose_colouring(page, name):
    select = page.driver.find_element(By.ID, "colouring")
    for option in select.find_elements(By.TAG_NAME, "option"):
        if option.text == name:
            option.click()
            return
    raise AssertionError("no colouring %r" % name)


def _render_colourings(gaveron_mesh):
    """The words render's usage line gives --color-by."""
    usage = subprocess.run([gaveron_mesh, "render", "--help"], stdout=subprocess.PIPE, text=True, check=True).stdout
    return re.search(r"--color-by ([\w|]+)", usage).group(1).split("|")


# Every shape in each colouring: the surface alone, turned, and with lines over it, flat and
# smooth (a colouring render refuses with a row's settings leaves that row out of it).
COLOURED_ROWS = [
    ("cube turned about every axis", dict(shape="cube", rotatex=36, rotatey=72, rotatez=-43)),
    ("cube 8 x 15, wire and normal lines, scale 1.5",
     dict(shape="cube", segmentsx=8, segmentsy=15, wire=1, **{"show-normal": 1}, rotatex=-20, rotatey=30, scale=1.5)),
    ("cylinder 20 x 10, normal lines, turned about X",
     dict(shape="cylinder", segmentsx=20, segmentsy=10, **{"show-normal": 1}, rotatex=87)),
    ("cylinder smooth, turned about X and Y", dict(shape="cylinder", smooth=1, rotatex=-50, rotatey=20)),
    ("cone at 60 x 60 with its wireframe", dict(shape="cone", segmentsx=60, segmentsy=60, wire=1)),
    ("cone turned about Y", dict(shape="cone", rotatey=-144, rotatex=30)),
    ("sphere at scale 2, turned about every axis",
     dict(shape="sphere", segmentsx=25, segmentsy=14, rotatex=-36, rotatey=57, rotatez=143, scale=2)),
    ("sphere smooth with its wireframe", dict(shape="sphere", segmentsx=10, segmentsy=23, wire=1, smooth=1)),
    ("torus turned about every axis", dict(shape="torus", segmentsx=31, segmentsy=14, rotatex=-144, rotatez=-108)),
    ("torus, wire, turned about every axis",
     dict(shape="torus", segmentsx=14, segmentsy=28, wire=1, rotatex=143, rotatey=-108, rotatez=72)),
]


def test_every_colouring_is_close_to_renders(page, gaveron_mesh, artifacts):
    colourings = _page_colourings(page)
    assert colourings == _render_colourings(gaveron_mesh), "the page's colourings are not render's"
    results = []
    for colouring in colourings:
        for name, settings in COLOURED_ROWS:
            row = _compared_row(page, gaveron_mesh, artifacts, "%s: %s" % (colouring, name), settings, colouring)
            if row:
                results.append(row)
    assert {row[5] for row in results} == {"the surface or the axes alone", "lines over a coloured surface"}
    _keep_worst(results, artifacts, "worst-coloured")
    _assert_within_bounds(results)
