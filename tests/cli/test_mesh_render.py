"""gaveron-mesh render as a user meets it: the PNG it writes, its output rules and statuses.

No display is needed: gaveron-mesh runs with DISPLAY unset. Pictures are read back through
ImageMagick's convert.
"""

import os
import pathlib
import shutil
import struct
import subprocess

import pytest

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
USAGE_START = "usage: gaveron-mesh render SHAPE"


def run(mesh, *args, stdout=subprocess.PIPE, **kwargs):
    env = {key: value for key, value in os.environ.items() if key != "DISPLAY"}
    return subprocess.run([mesh, *args], stdout=stdout, stderr=subprocess.PIPE, env=env, timeout=120, **kwargs)


def png_header(data):
    """(width, height, bit depth, colour type) from the IHDR chunk, which follows the signature."""
    assert data[:8] == PNG_SIGNATURE, "not a PNG"
    assert data[12:16] == b"IHDR"
    width, height, depth, colour = struct.unpack(">IIBB", data[16:26])
    return width, height, depth, colour


def pixel_counts(path):
    """Colour (r, g, b) -> how many pixels have it."""
    listing = subprocess.run(["convert", path, "-depth", "8", "-format", "%c", "histogram:info:-"], check=True,
                             capture_output=True, text=True, timeout=60).stdout
    counts = {}
    for line in listing.splitlines():
        number, _, rest = line.strip().partition(":")
        rgb = rest.strip().split(")")[0].strip("( ").split(",")
        counts[tuple(int(float(c)) for c in rgb[:3])] = int(number)
    return counts


def test_writes_the_canvas_sized_rgb_png(gaveron_mesh, tmp_path):
    scratch = str(tmp_path)
    path = os.path.join(scratch, "cube.png")
    done = run(gaveron_mesh, "render", "cube", "-o", path)
    assert (done.returncode, done.stdout, done.stderr) == (0, b"", b"")
    data = pathlib.Path(path).read_bytes()
    # the canvas in the 800 x 600 window; 8 bits a channel, colour type 2 = RGB
    assert png_header(data) == (640, 580, 8, 2)
    counts = pixel_counts(path)
    assert max(counts, key=counts.get) == (26, 26, 26), "most of the picture is the clear colour 0.1"
    # the cube's face towards the eye is lit grey, the axes red, green and blue
    assert sum(n for (r, g, b), n in counts.items() if r == g == b and r > 60) > 50000
    for axis in ((255, 0, 0), (0, 255, 0)):
        assert counts.get(axis, 0) > 20, "axis colour %s" % (axis,)
    assert not [name for name in os.listdir(scratch) if name != "cube.png"], "no temporary file left"


def test_size_and_settings_reach_the_picture(gaveron_mesh, tmp_path):
    scratch = str(tmp_path)
    small = os.path.join(scratch, "small.png")
    assert run(gaveron_mesh, "render", "torus", "5", "7", "--size", "320x200", "--wire", "-o", small).returncode == 0
    assert png_header(pathlib.Path(small).read_bytes())[:2] == (320, 200)
    plain, wired = os.path.join(scratch, "plain.png"), os.path.join(scratch, "wired.png")
    assert run(gaveron_mesh, "render", "torus", "5", "7", "-o", plain).returncode == 0
    assert run(gaveron_mesh, "render", "torus", "5", "7", "--wire", "-o", wired).returncode == 0
    yellow = lambda counts: sum(n for (r, g, b), n in counts.items() if r > 150 and g > 150 and b < 90)  # noqa: E731
    assert yellow(pixel_counts(plain)) == 0
    assert yellow(pixel_counts(wired)) > 500


def test_the_same_settings_give_the_same_bytes_to_a_file_and_to_a_pipe(gaveron_mesh, tmp_path):
    scratch = str(tmp_path)
    first, second = os.path.join(scratch, "a.png"), os.path.join(scratch, "b.png")
    words = ["render", "sphere", "12", "9", "--smooth", "--normals", "--rotate", "30", "-45", "120", "--scale", "1.5"]
    assert run(gaveron_mesh, *words, "-o", first).returncode == 0
    assert run(gaveron_mesh, *words, "-o", second).returncode == 0
    piped = run(gaveron_mesh, *words, "-o", "-")
    assert piped.returncode == 0 and piped.stderr == b""
    assert pathlib.Path(first).read_bytes() == pathlib.Path(second).read_bytes() == piped.stdout
    # without -o, standard output that is not a terminal gets the picture too
    assert run(gaveron_mesh, *words).stdout == piped.stdout


def test_an_existing_file_is_kept_unless_force(gaveron_mesh, tmp_path):
    scratch = str(tmp_path)
    path = os.path.join(scratch, "kept.png")
    pathlib.Path(path).write_bytes(b"precious")
    refused = run(gaveron_mesh, "render", "cone", "-o", path)
    assert refused.returncode == 1
    assert refused.stderr.decode() == "gaveron-mesh: '%s' already exists (add --force to replace it)\n" % path
    assert pathlib.Path(path).read_bytes() == b"precious"
    assert run(gaveron_mesh, "render", "cone", "-o", path, "--force").returncode == 0
    assert pathlib.Path(path).read_bytes()[:8] == PNG_SIGNATURE
    assert sorted(os.listdir(scratch)) == ["kept.png"]


def test_an_unwritable_place_is_an_error_with_nothing_left(gaveron_mesh, tmp_path):
    scratch = str(tmp_path)
    path = os.path.join(scratch, "missing", "x.png")
    done = run(gaveron_mesh, "render", "cube", "-o", path)
    assert done.returncode == 1
    assert done.stderr.decode().startswith("gaveron-mesh: cannot write '%s': " % path)
    assert os.listdir(scratch) == []


@pytest.mark.parametrize("args, message", [
    (["render"], "gaveron-mesh: missing SHAPE"),
    (["render", "cube", "2", "10", "-o", "x.png"],
     "gaveron-mesh: bad SEGMENTS_X '2' (expected an integer from 3 to 60, as the viewer's sliders)"),
    (["render", "cube", "--rotate", "0", "400", "0", "-o", "x.png"],
     "gaveron-mesh: bad RotateY '400' (expected whole degrees from -359 to 359, as the viewer's sliders)"),
], ids=["no shape", "a count", "an angle"])
def test_bad_arguments_are_usage_errors_that_write_nothing(gaveron_mesh, tmp_path, args, message):
    done = run(gaveron_mesh, *args, cwd=tmp_path)
    lines = done.stderr.decode().splitlines()
    assert done.returncode == 2
    assert lines[0] == message
    assert lines[1].startswith(USAGE_START) and len(lines) == 2
    assert done.stdout == b""
    assert list(tmp_path.iterdir()) == []


@pytest.mark.skipif(not shutil.which("script"), reason="util-linux's script gives the program a terminal")
def test_a_terminal_gets_no_png(gaveron_mesh):
    done = subprocess.run(["script", "-qec", "'%s' render cube" % gaveron_mesh, "/dev/null"],
                          capture_output=True, timeout=60)
    assert done.returncode == 1
    assert b"binary output not written to a terminal" in done.stdout
    assert PNG_SIGNATURE not in done.stdout


def test_colourings_come_with_their_caption(gaveron_mesh, tmp_path):
    scratch = str(tmp_path)
    for colouring, words in (("order", ["first", "576 triangles"]), ("facing", ["blue", "orange"])):
        path = os.path.join(scratch, colouring + ".png")
        done = run(gaveron_mesh, "render", "torus", "12", "24", "--rotate", "-60", "0", "20", "--color-by", colouring,
                   "-o", path)
        assert done.returncode == 0, done.stderr
        caption = done.stdout.decode()
        assert caption.startswith(path + ": ") and caption.endswith(".\n") and caption.count("\n") == 1
        for word in words:
            assert word in caption, (colouring, caption)
        # the file holds the same sentence as its description: keyword, zero byte, text
        description = b"tEXtDescription\0" + caption[len(path) + 2 : -1].encode()
        assert description in pathlib.Path(path).read_bytes()
    counts = pixel_counts(os.path.join(scratch, "order.png"))
    # flat and unlit, from the colour map's dark purple end (#440154) to its yellow end (#fde725)
    purple = sum(n for (r, g, b), n in counts.items() if r < 80 and g < 20 and b > 70)
    yellow = sum(n for (r, g, b), n in counts.items() if r > 230 and g > 200 and b < 60)
    assert purple > 50 and yellow > 50, (purple, yellow)
    facing = pixel_counts(os.path.join(scratch, "facing.png"))
    assert sum(n for (r, g, b), n in facing.items() if b > r + 40) > 10000, "the torus faces the eye in blue"
    assert sum(n for (r, g, b), n in facing.items() if r > b + 40 and 4 * g > r) <= 2, "no patch of orange"


def _surface_pixels(path):
    """The picture's colours but the background's and the axes' own, with their counts."""
    return {rgb: n for rgb, n in pixel_counts(path).items()
            if rgb != (26, 26, 26) and sorted(rgb)[1:] != [0, 255] and sorted(rgb)[:2] != [0, 0]}


def test_the_error_colouring_darkens_as_the_count_grows(gaveron_mesh, tmp_path):
    scratch = str(tmp_path)
    # the cube is exact: every triangle within rounding of its face, the scale's dark purple end
    cube = os.path.join(scratch, "cube.png")
    done = run(gaveron_mesh, "render", "cube", "--rotate", "30", "40", "0", "--color-by", "error", "-o", cube)
    assert done.returncode == 0, done.stderr
    assert set(_surface_pixels(cube)) == {(0x44, 0x01, 0x54)}
    caption = done.stdout.decode()
    for words in ("1200 triangles", "exact surface", "dark purple 1e-7 or less", "yellow 1 or more"):
        assert words in caption, caption
    # the sphere's chord error falls about a hundredfold from 6 x 6 to 60 x 60, and the colours
    # go down viridis's scale, each darker on the whole (its lightness rises all the way)
    lightness = []
    for count in (6, 24, 60):
        path = os.path.join(scratch, "sphere-%d.png" % count)
        assert run(gaveron_mesh, "render", "sphere", str(count), str(count), "--color-by", "error",
                   "-o", path).returncode == 0
        pixels = _surface_pixels(path)
        total = sum(pixels.values())
        assert total > 20000, path
        lightness.append(sum((0.2126 * r + 0.7152 * g + 0.0722 * b) * n for (r, g, b), n in pixels.items()) / total)
    assert lightness[0] > lightness[1] + 10 > lightness[2] + 20, lightness
    # smooth shading cannot show flat triangles: refused, as the order's colouring is
    refused = run(gaveron_mesh, "render", "sphere", "--smooth", "--color-by", "error", "-o", os.path.join(scratch, "x.png"))
    assert refused.returncode == 2
    assert "--color-by error draws every triangle flat: it does not go with --smooth" in refused.stderr.decode()


def test_a_copy_away_from_the_build_tree_draws_alike(gaveron_mesh, tmp_path):
    scratch = str(tmp_path)
    # the picture is drawn in the tool's own process: nothing of the tool's needs to be beside it
    alone = os.path.join(scratch, "bin", "gaveron-mesh")
    os.makedirs(os.path.dirname(alone))
    shutil.copy(gaveron_mesh, alone)
    words = ["render", "cube", "--rotate", "20", "30", "0", "-o"]
    assert run(alone, *words, os.path.join(scratch, "alone.png")).returncode == 0
    assert run(gaveron_mesh, *words, os.path.join(scratch, "built.png")).returncode == 0
    assert pathlib.Path(scratch, "alone.png").read_bytes() == pathlib.Path(scratch, "built.png").read_bytes()


@pytest.mark.skipif(not shutil.which("cc"), reason="a C compiler makes the stand-in library")
def test_without_mesas_offscreen_gl_the_tool_says_so_and_writes_nothing(gaveron_mesh, tmp_path):
    scratch = str(tmp_path)
    # a library of Mesa's name found first, with none of its entry points
    library = os.path.join(scratch, "lib", "libOSMesa.so.8")
    os.makedirs(os.path.dirname(library))
    subprocess.run(["cc", "-shared", "-o", library, "-x", "c", "/dev/null"], check=True, timeout=60)
    env = {key: value for key, value in os.environ.items() if key != "DISPLAY"}
    env["LD_LIBRARY_PATH"] = os.path.dirname(library)
    picture = os.path.join(scratch, "x.png")
    done = subprocess.run([gaveron_mesh, "render", "cube", "-o", picture], capture_output=True, env=env, timeout=60)
    assert done.returncode == 1
    message = done.stderr.decode()
    assert message.startswith("gaveron-mesh: libOSMesa.so.8 is not Mesa's offscreen GL: ") and message.count("\n") == 1
    assert "OSMesaCreateContextExt" in message
    assert sorted(os.listdir(scratch)) == ["lib"]
    # a picture that cannot be drawn leaves a file it was to replace as it was
    old = os.path.join(scratch, "old.png")
    pathlib.Path(old).write_bytes(b"precious")
    done = subprocess.run([gaveron_mesh, "render", "cube", "-o", old, "--force"], capture_output=True, env=env,
                          timeout=60)
    assert done.returncode == 1 and "is not Mesa's offscreen GL" in done.stderr.decode()
    assert sorted(os.listdir(scratch)) == ["lib", "old.png"] and pathlib.Path(old).read_bytes() == b"precious"


# where standard output is when a colouring's caption is to be printed, and why it is lost
LOST_CAPTIONS = {"/dev/full": "No space left on device", "closed": "Bad file descriptor"}


@pytest.mark.parametrize("colouring", ["order", "facing", "error"])
@pytest.mark.parametrize("stdout", LOST_CAPTIONS)
def test_a_caption_that_cannot_be_printed_fails_the_command_and_leaves_no_file(gaveron_mesh, tmp_path, stdout,
                                                                              colouring):
    path = str(tmp_path / "x.png")
    words = ["render", "torus", "--color-by", colouring, "-o", path]
    if stdout == "closed":
        done = run(gaveron_mesh, *words, stdout=None, preexec_fn=lambda: os.close(1))
    else:
        with open(stdout, "wb") as sink:
            done = run(gaveron_mesh, *words, stdout=sink)
    assert (done.returncode, done.stderr.decode()) == (
        1, "gaveron-mesh: cannot write standard output: %s\n" % LOST_CAPTIONS[stdout])
    assert os.listdir(tmp_path) == []


@pytest.mark.parametrize("stdout", ["file", "pipe"])
def test_a_picture_written_as_standard_output_gets_no_caption_in_it(gaveron_mesh, tmp_path, stdout):
    words = ["render", "cone", "--color-by", "order"]
    expected = run(gaveron_mesh, *words, "-o", "-").stdout
    assert png_header(expected)[:2] == (640, 580)
    if stdout == "pipe":
        got = run(gaveron_mesh, *words, "-o", "/dev/stdout").stdout
    else:
        into = tmp_path / "into.png"
        with open(into, "wb") as sink:
            assert run(gaveron_mesh, *words, "-o", "/dev/stdout", stdout=sink).returncode == 0
        got = into.read_bytes()
    assert got == expected
