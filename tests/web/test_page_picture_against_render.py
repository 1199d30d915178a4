"""How close the page's picture is to `gaveron-mesh render`'s. Chromium rasterizes with
SwiftShader, render with Mesa's llvmpipe: the streams are equal, the pixels are not, along edges
above all. For each row of settings: the share of pixels that differ by more than 8 levels in a
channel, and the mean difference; the worst row's two pictures and their difference are kept
side by side in the artifacts (worst-side-by-side.png: page, render, difference)."""

import os
import subprocess
import urllib.parse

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
]

FLAGS = {"wire": "--wire", "smooth": "--smooth", "show-normal": "--normals"}
LEVELS = 8
GOAL_SHARE = 0.01  # the share aimed at; wireframes over a surface miss it (below)
# Where the wireframe lies on the surface, Mesa's lines lose the depth test to the pushed-back
# surface at some pixels and show dashed; SwiftShader's stay whole. A wrong light, colour, matrix
# or primitive differs in far more pixels than this.
BOUND_SHARE = 0.03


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


def test_page_pictures_are_close_to_renders(page, gaveron_mesh, artifacts):
    results = []
    for name, settings in ROWS:
        page.open(urllib.parse.urlencode(settings))
        page.frames()
        shown = page.canvas_image()
        rendered_path = os.path.join(artifacts, "render-row.png")
        subprocess.run([gaveron_mesh] + _render_words(settings) + ["-o", rendered_path, "--force"], check=True)
        rendered = _load_png(rendered_path)
        share, mean = _compare(shown, rendered)
        results.append((share, mean, name, shown, rendered))
        print("%-60s %6.2f %% of pixels off by more than %d, mean difference %.3f" % (name, 100 * share, LEVELS, mean))
    worst = max(results, key=lambda row: row[0])
    base = os.path.join(artifacts, "worst")
    _write_ppm(base + "-page.ppm", worst[3])
    _write_ppm(base + "-render.ppm", worst[4])
    subprocess.run(["convert", base + "-page.ppm", base + "-render.ppm",
                    "(", base + "-page.ppm", base + "-render.ppm", "-compose", "difference", "-composite",
                    "-auto-level", ")", "+append", base + "-side-by-side.png"], check=True)
    print("worst row: %s, %.2f %%: page, render and their difference in %s-side-by-side.png" %
          (worst[2], 100 * worst[0], base))
    over_goal = [(name, round(100 * share, 2)) for share, _, name, _, _ in results if share > GOAL_SHARE]
    print("%d of %d rows within the goal of %.0f %%; over it: %s" %
          (len(results) - len(over_goal), len(results), 100 * GOAL_SHARE, over_goal))
    over = [(name, round(100 * share, 2)) for share, _, name, _, _ in results if share > BOUND_SHARE]
    assert not over, "rows over %.0f %%: %s" % (100 * BOUND_SHARE, over)
