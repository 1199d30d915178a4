"""gaveron-mesh as a user meets it: what each command prints or writes, what it refuses and
how, exit statuses, and files that appear whole or not at all."""

import json
import os
import re
import resource
import subprocess

import pytest

USAGE = {
    "trace": "usage: gaveron-mesh trace SHAPE PASS [SEGMENTS_X SEGMENTS_Y] [-o FILE [--force]]",
    "obj": "usage: gaveron-mesh obj SHAPE [SEGMENTS_X SEGMENTS_Y] [--normals] [--indexed] [--weld TOL] [--up y|z] "
           "[--unit-mm MM] [-o FILE [--force]]",
    "stl": "usage: gaveron-mesh stl SHAPE [SEGMENTS_X SEGMENTS_Y] [--weld TOL] [--up y|z] [--unit-mm MM] "
           "[-o FILE [--force]]",
    "stats": "usage: gaveron-mesh stats SHAPE [SEGMENTS_X SEGMENTS_Y] [--json] [--weld TOL] [-o FILE [--force]]",
    "render": "usage: gaveron-mesh render SHAPE [SEGMENTS_X SEGMENTS_Y] [--wire] [--smooth] [--no-fill] [--normals] "
              "[--rotate X Y Z] [--scale S] [--size WxH] [--color-by order|facing|error] [-o FILE [--force]]",
    "list": "usage: gaveron-mesh list [-o FILE [--force]]",
}
# without a known command the usage line names the commands instead
COMMAND_USAGE = ("usage: gaveron-mesh COMMAND ... (COMMAND trace, obj, stl, gltf, ply, 3mf, stats, render or list; --help "
                 "describes them)")


def run(mesh, *args, **options):
    return subprocess.run([mesh, *args], capture_output=True, text=True, timeout=60, **options)


def words(value):
    """A test id for a tuple of arguments; None leaves other values to pytest."""
    return " ".join(value) or "(nothing)" if isinstance(value, tuple) else None


def names_text(primitives):
    """The shape words as a message lists them: "a, b or c"."""
    return ", ".join(primitives.names[:-1]) + " or " + primitives.names[-1]


# ----- trace ----------------------------------------------------------------------------------


@pytest.mark.parametrize("which", ["draw", "normals"])
def test_trace_counts_default_to_ten_by_ten(gaveron_mesh, primitive, which):
    default, explicit = run(gaveron_mesh, "trace", primitive.name, which), run(
        gaveron_mesh, "trace", primitive.name, which, "10", "10")
    assert (default.returncode, default.stderr) == (0, "")
    assert default.stdout == explicit.stdout


@pytest.mark.parametrize("counts", [("0", "0"), ("-1", "-1000"), ("+0", "-7")])
def test_trace_counts_of_zero_and_below_give_empty_blocks(gaveron_mesh, counts):
    result = run(gaveron_mesh, "trace", "sphere", "normals", *counts)
    assert result.returncode == 0
    assert result.stdout == "glPushMatrix\nglBegin GL_LINES\nglEnd\nglPopMatrix\n"


def test_trace_stream_is_the_recorders_text_form(gaveron_mesh):
    lines = run(gaveron_mesh, "trace", "cube", "draw", "3", "3").stdout.splitlines()
    assert lines[:5] == ["glPushMatrix", "glTranslatef 0x0p+0 0x0p+0 0x1p-1", "glBegin GL_TRIANGLES",
                         "glNormal3f 0x0p+0 0x0p+0 0x1p+0", "glVertex3d -0x1p-1 -0x1p-1 0x0p+0"]
    # six faces of push, translate, rotate, begin, end, pop around 9 cells of 8 calls; the front
    # face has no rotation
    assert len(lines) == 6 * (6 + 3 * 3 * 8) - 1
    assert lines[-1] == "glPopMatrix"


# ----- refusals -------------------------------------------------------------------------------


@pytest.mark.parametrize("args, named", [
    ((), "missing command"),
    (("mesh",), "unknown command 'mesh'"),
    (("trace",), "missing SHAPE"),
    (("trace", "cube"), "missing PASS"),
    (("trace", "cub", "draw"), "'cub'"),
    (("trace", "Cube", "draw"), "'Cube'"),
    (("trace", "cube", "drawn"), "'drawn'"),
    (("trace", "cube", "draw", "3"), "missing SEGMENTS_Y"),
    (("trace", "cube", "draw", "3x", "3"), "SEGMENTS_X '3x'"),
    (("trace", "cube", "draw", "3", "2.5"), "SEGMENTS_Y '2.5'"),
    (("trace", "cube", "draw", "1001", "3"), "SEGMENTS_X '1001'"),
    (("trace", "cube", "draw", "3", "-1001"), "SEGMENTS_Y '-1001'"),
    (("trace", "cube", "draw", "", "3"), "unknown word ''"),
    (("trace", "cube", "draw", "99999999999999999999", "3"), "SEGMENTS_X '99999999999999999999'"),
    (("trace", "cube", "draw", "3", "3", "3"), "unexpected argument '3'"),
    (("obj",), "missing SHAPE"),
    (("stl", "teapot"), "'teapot'"),
    (("stats", "cube", "ten", "10"), "unknown word 'ten'"),
    (("stl", "cube", "--normals"), "unknown option '--normals' for stl"),
    (("obj", "cube", "--force"), "--force needs -o FILE"),
    (("list", "cube"), "unexpected argument 'cube'"),
    # the fault named is the real one: a word given twice, or one the command does not take
    (("trace", "cube", "cube", "draw"), "SHAPE given twice: 'cube' and 'cube'"),
    (("trace", "cube", "normals", "draw", "3", "3"), "PASS given twice: 'normals' and 'draw'"),
    (("obj", "cube", "draw"), "unexpected argument 'draw' (obj takes no PASS)"),
    (("trace", "1001", "cube", "draw"), "bad SEGMENTS_X '1001'"),
    # one way of writing a number, for the counts, the angles, the scale and the size
    (("trace", "cube", "draw", "03", "3"), "bad SEGMENTS_X '03'"),
    (("render", "cube", "010", "10", "-o", "/dev/null"), "bad SEGMENTS_X '010'"),
    (("render", "cube", "--rotate", "0", "090", "0", "-o", "/dev/null"), "bad RotateY '090'"),
    (("render", "cube", "--scale", ".5", "-o", "/dev/null"), "bad scale '.5'"),
    (("render", "cube", "--scale", "2.00000000000000000001", "-o", "/dev/null"), "bad scale '2.00000000000000000001'"),
    (("render", "cube", "--size", "05x05", "-o", "/dev/null"), "bad size '05x05'"),
    # the ways an option takes its value
    (("obj", "cube", "-o"), "missing FILE after -o"),
    (("obj", "cube", "--output="), "missing FILE after --output="),
    (("obj", "cube", "-o", "--force"), "missing FILE after -o"),
    (("obj", "cube", "-oa.obj", "--output=b.obj"), "option -o given twice"),
    (("render", "cube", "--rotate", "1", "2", "-o", "/dev/null"), "missing Z after --rotate"),
    (("stats", "cube", "--json=yes"), "option --json takes no value"),
], ids=words)
def test_bad_arguments_give_status_2_one_line_naming_the_word_then_the_usage(gaveron_mesh, args, named):
    result = run(gaveron_mesh, *args)
    assert result.returncode == 2
    assert result.stdout == ""
    message, usage = result.stderr.splitlines()
    assert message.startswith("gaveron-mesh: ") and named in message
    assert usage == USAGE.get(args[0] if args else None, COMMAND_USAGE)


@pytest.mark.parametrize("args, message", [
    (("obj",), "gaveron-mesh: missing SHAPE"),
    (("stl", "teapot"), "gaveron-mesh: unknown shape 'teapot' (expected %s)"),
    # a word that is no number is not a bad count: a slip near a name is named, else what the
    # command's words are is said
    (("stats", "cube", "ten", "10"), "gaveron-mesh: unknown word 'ten' (a shape is %s; a count an integer from -1000 "
                                     "to 1000)"),
    (("stats", "cube", "foo", "3"), "gaveron-mesh: unknown word 'foo' (a shape is %s; a count an integer from -1000 "
                                    "to 1000)"),
    (("stats", "cube", "spehre"), "gaveron-mesh: unknown shape 'spehre' (did you mean 'sphere'?)"),
    (("trace", "cube", "drwa"), "gaveron-mesh: unknown pass 'drwa' (did you mean 'draw'?)"),
    # the counts' rule, said where one is left out
    (("trace", "sphere", "draw", "3"),
     "gaveron-mesh: missing SEGMENTS_Y (SEGMENTS_X and SEGMENTS_Y are given both or neither)"),
    # the option named as typed
    (("obj", "cube", "--output="), "gaveron-mesh: missing FILE after --output="),
    (("trace", "cube", "draw", "--output"), "gaveron-mesh: missing FILE after --output"),
    (("stl", "cube", "--normals"), "gaveron-mesh: unknown option '--normals' for stl"),
    (("obj", "cube", "--force"), "gaveron-mesh: --force needs -o FILE"),
    (("trace", "cube", "draw", "3", "007"),
     "gaveron-mesh: bad SEGMENTS_Y '007' (expected an integer from -1000 to 1000, written without leading zeros)"),
    (("render", "cube", "--size", "640x", "-o", "/dev/null"),
     "gaveron-mesh: bad size '640x' (expected WxH, each from 1 to 4096)"),
], ids=words)

def test_the_error_line_says_what_was_wrong_and_what_was_expected(gaveron_mesh, primitives, args, message):
    result = run(gaveron_mesh, *args)
    assert result.returncode == 2
    assert result.stderr.splitlines()[0] == (message % names_text(primitives) if "%s" in message else message)
    assert result.stderr.splitlines()[1] == USAGE.get(args[0], COMMAND_USAGE)


@pytest.mark.parametrize("args, same_as", [
    # a value after '=', attached to the one letter, or as the next word
    (("obj", "cube", "3", "3", "--output=-"), ("obj", "cube", "3", "3", "-o", "-")),
    (("obj", "cube", "3", "3", "-o-"), ("obj", "cube", "3", "3", "-o", "-")),
    # -- ends the options: a word after it is a word even where it could be an option
    (("trace", "--", "cube", "draw", "-3", "3"), ("trace", "cube", "draw", "-3", "3")),
    (("obj", "--normals", "cube", "--", "4", "5"), ("obj", "cube", "4", "5", "--normals")),
    # the words in any order, a sign on any number
    (("trace", "+3", "normals", "+4", "torus"), ("trace", "torus", "normals", "3", "4")),
    (("stats", "-0", "cube", "+0"), ("stats", "cube", "0", "0")),
    (("render", "cube", "--scale=+1", "--size", "+5x+5", "--rotate", "+1", "-0", "0", "-o", "-"),
     ("render", "cube", "--scale", "1", "--size", "5x5", "--rotate", "1", "0", "0", "-o", "-")),
], ids=words)
def test_the_forms_of_one_command_line_give_the_same_output(gaveron_mesh, args, same_as):
    given, expected = (subprocess.run([gaveron_mesh, *each], capture_output=True, timeout=60) for each in (args, same_as))
    assert (given.returncode, given.stderr) == (0, b""), given.stderr
    assert (expected.returncode, expected.stderr) == (0, b""), expected.stderr
    assert given.stdout == expected.stdout


def test_an_attached_file_name_is_written(gaveron_mesh, tmp_path):
    for form in ("-o%s", "--output=%s"):
        target = tmp_path / ("%d.obj" % len(form))
        result = run(gaveron_mesh, "obj", "cube", "3", "3", form % target)
        assert (result.returncode, result.stderr, result.stdout) == (0, "", ""), form
        assert target.read_text() == run(gaveron_mesh, "obj", "cube", "3", "3").stdout, form


def test_only_a_long_options_value_follows_an_equals_sign(gaveron_mesh, tmp_path):
    """-o's value is the rest of its word, as getopt has it: -o=x.stl names '=x.stl'. The help and
    the man page say that a long option's value follows '=', not any option's."""
    result = run(gaveron_mesh, "stl", "cube", "-o=x.stl", cwd=tmp_path)
    assert (result.returncode, result.stderr) == (0, "")
    assert os.listdir(tmp_path) == ["=x.stl"]
    for text in (run(gaveron_mesh, "--help").stdout, run(gaveron_mesh, "stl", "--help").stdout, manual_text()):
        flowing = " ".join(text.split())
        assert "long option's" in flowing and "any option's" not in flowing
        assert re.search(r"-o=FILE names '?=FILE", flowing)


def output_of(usage):
    """A complete command line of the usage, its shape a small cube."""
    return [usage.split()[1], *required_words(usage)] + (["3", "3"] if "SEGMENTS_X" in usage else [])


def test_every_command_writes_to_the_file_o_names_what_it_prints(gaveron_mesh, tmp_path):
    """-o FILE, --output=FILE and --force under the same rules for every command, text or binary:
    the file holds the bytes of standard output, nothing is printed, an existing file is kept
    unless --force."""
    usages = usage_lines(run(gaveron_mesh, "--help").stdout)
    commands = [usage for usage in usages if re.fullmatch(r"[a-z]+", usage.split()[1])]
    assert len(commands) == len(USAGE) + 2  # gltf and ply too
    for usage in commands:
        assert "[-o FILE [--force]]" in usage, usage
        line = output_of(usage)
        printed = subprocess.run([gaveron_mesh, *line], capture_output=True, timeout=60)
        assert (printed.returncode, printed.stderr) == (0, b""), line
        target = tmp_path / line[0]
        for extra in (["-o", str(target)], ["--output=%s" % target, "--force"]):
            written = subprocess.run([gaveron_mesh, *line, *extra], capture_output=True, timeout=60)
            assert (written.returncode, written.stderr, written.stdout) == (0, b"", b""), (line, extra)
            assert target.read_bytes() == printed.stdout, (line, extra)
        kept = run(gaveron_mesh, *line, "-o", str(target))
        assert (kept.returncode, kept.stderr) == (1, "gaveron-mesh: '%s' already exists (add --force to replace it)\n"
                                                  % target), line


# ----- files ----------------------------------------------------------------------------------


def test_obj_to_a_file_holds_the_bytes_of_standard_output(gaveron_mesh, tmp_path):
    printed = run(gaveron_mesh, "obj", "torus", "5", "7", "--normals")
    written = run(gaveron_mesh, "obj", "torus", "5", "7", "--normals", "-o", str(tmp_path / "file.obj"))
    assert (printed.returncode, printed.stderr, written.returncode, written.stderr) == (0, "", 0, "")
    assert written.stdout == "", "obj -o also wrote to standard output"
    assert (tmp_path / "file.obj").read_text() == printed.stdout


def test_stl_is_a_header_count_and_50_bytes_a_triangle(gaveron_mesh, tmp_path):
    # the sphere sends two triangles a cell
    result = run(gaveron_mesh, "stl", "sphere", "6", "4", "-o", str(tmp_path / "file.stl"))
    assert (result.returncode, result.stderr) == (0, "")
    assert os.path.getsize(tmp_path / "file.stl") == 84 + 50 * 6 * 4 * 2


def test_an_existing_file_is_kept_unless_force(gaveron_mesh, tmp_path):
    kept = tmp_path / "kept.obj"
    kept.write_text("keep me\n")
    refused = run(gaveron_mesh, "obj", "cube", "-o", str(kept))
    assert refused.returncode == 1
    assert refused.stderr.splitlines()[0] == "gaveron-mesh: '%s' already exists (add --force to replace it)" % kept
    assert kept.read_text() == "keep me\n"
    replaced = run(gaveron_mesh, "obj", "cube", "3", "3", "-o", str(kept), "--force")
    assert (replaced.returncode, replaced.stderr) == (0, "")
    assert any(line.startswith("f ") for line in kept.read_text().splitlines()), "--force did not replace the file"


@pytest.mark.parametrize("command, path, reason", [
    ("obj", "missing/x.obj", "No such file or directory"),
    ("stl", "file/x.stl", "Not a directory"),  # through a regular file: fails for root too
])
def test_an_unwritable_path_gives_status_1_and_leaves_nothing(gaveron_mesh, tmp_path, command, path, reason):
    (tmp_path / "file").write_text("a regular file\n")
    target = tmp_path / path
    result = run(gaveron_mesh, command, "cube", "-o", str(target))
    assert result.returncode == 1
    assert result.stderr.splitlines()[0] == "gaveron-mesh: cannot write '%s': %s" % (target, reason)
    assert sorted(p.name for p in tmp_path.rglob("*")) == ["file"], "a temporary file was left behind"


# Welds that join two corners of every triangle drawn: one sector draws the sphere, the cone, the
# cylinder and the torus as slivers whose two long sides lie within rounding of each other (the
# last step round lands a few ulps off the first). stats welds at 1e-5 without --weld.
EMPTIED = [("stl", "sphere", "1 5", "1e-5"), ("ply", "torus", "1 5", "1e-5"), ("obj", "cone", "1 5", "0.01"),
           ("gltf", "cylinder", "1 8", "1e-5"), ("stats", "sphere", "1 1000", "1e-5"), ("stats", "torus", "5 1", None)]


@pytest.mark.parametrize("command, shape, counts, tolerance", EMPTIED, ids=words)
@pytest.mark.parametrize("to", ["file", "standard output"])
def test_a_weld_that_leaves_no_triangle_writes_nothing_and_names_a_tolerance_that_keeps_some(
        gaveron_mesh, tmp_path, command, shape, counts, tolerance, to):
    """An empty solid would pass for a closed one (no open edge): status 1, one line that says
    the tolerance left no triangle and names the largest that keeps some (three significant
    digits, as the weld's line shows a tolerance: it keeps some, the next up none), nothing on
    standard output and no file."""
    target = tmp_path / "emptied"
    weld = ("--weld", tolerance) if tolerance else ()
    output = ("-o", str(target)) if to == "file" and command != "stats" else ()
    result = run(gaveron_mesh, command, shape, *counts.split(), *weld, *output)
    drawn = json.loads(run(gaveron_mesh, "stats", shape, *counts.split(), "--weld", "0", "--json").stdout)["triangles"]
    said = re.fullmatch(r"gaveron-mesh: --weld (\S+) leaves no triangle: each of the (\d+) drawn has two corners "
                        r"joined into one point; the largest TOL that keeps some is (\S+)\n", result.stderr)
    assert (result.returncode, result.stdout) == (1, ""), result.stderr
    assert said, result.stderr
    assert (float(said.group(1)), int(said.group(2))) == (float(tolerance or "1e-5"), drawn)
    assert os.listdir(tmp_path) == []
    keeping = said.group(3)
    assert keeping == "%.3g" % float(keeping) and float(keeping) < float(tolerance or "1e-5")
    kept = run(gaveron_mesh, "stats", shape, *counts.split(), "--weld", keeping, "--json")
    assert kept.returncode == 0 and json.loads(kept.stdout)["welded_faces"] > 0
    digits, exponent = ("%.2e" % float(keeping)).split("e")
    above = "%.2fe%s" % (float(digits) + 0.01, exponent) if digits != "9.99" else "1.00e%d" % (int(exponent) + 1)
    assert run(gaveron_mesh, "stats", shape, *counts.split(), "--weld", above).returncode == 1


@pytest.mark.skipif(not os.access("/dev/full", os.W_OK), reason="no writable /dev/full")
def test_a_standard_output_that_cannot_take_the_data_gives_status_1(gaveron_mesh):
    with open("/dev/full", "w") as full:
        result = subprocess.run([gaveron_mesh, "obj", "cube"], stdout=full, stderr=subprocess.PIPE, timeout=60)
    assert result.returncode == 1


# Welds that join two corners of every triangle drawn: one sector draws the sphere, the cone, the
# cylinder and the torus as slivers whose two long sides lie within rounding of each other (the
# last step round lands a few ulps off the first). stats welds at 1e-5 without --weld.
EMPTIED = [("stl", "sphere", "1 5", "1e-5"), ("ply", "torus", "1 5", "1e-5"), ("obj", "cone", "1 5", "0.01"),
           ("gltf", "cylinder", "1 8", "1e-5"), ("stats", "sphere", "1 1000", "1e-5"), ("stats", "torus", "5 1", None)]


@pytest.mark.parametrize("command, shape, counts, tolerance", EMPTIED, ids=words)
@pytest.mark.parametrize("to", ["file", "standard output"])
def test_a_weld_that_leaves_no_triangle_writes_nothing_and_names_a_tolerance_that_keeps_some(
        gaveron_mesh, tmp_path, command, shape, counts, tolerance, to):
    """An empty solid would pass for a closed one (no open edge): status 1, one line that says
    the tolerance left no triangle and names the largest that keeps some (three significant
    digits, as the weld's line shows a tolerance: it keeps some, the next up none), nothing on
    standard output and no file."""
    target = tmp_path / "emptied"
    weld = ("--weld", tolerance) if tolerance else ()
    output = ("-o", str(target)) if to == "file" and command != "stats" else ()
    result = run(gaveron_mesh, command, shape, *counts.split(), *weld, *output)
    drawn = json.loads(run(gaveron_mesh, "stats", shape, *counts.split(), "--weld", "0", "--json").stdout)["triangles"]
    said = re.fullmatch(r"gaveron-mesh: --weld (\S+) leaves no triangle: each of the (\d+) drawn has two corners "
                        r"joined into one point; the largest TOL that keeps some is (\S+)\n", result.stderr)
    assert (result.returncode, result.stdout) == (1, ""), result.stderr
    assert said, result.stderr
    assert (float(said.group(1)), int(said.group(2))) == (float(tolerance or "1e-5"), drawn)
    assert os.listdir(tmp_path) == []
    keeping = said.group(3)
    assert keeping == "%.3g" % float(keeping) and float(keeping) < float(tolerance or "1e-5")
    kept = run(gaveron_mesh, "stats", shape, *counts.split(), "--weld", keeping, "--json")
    assert kept.returncode == 0 and json.loads(kept.stdout)["welded_faces"] > 0
    digits, exponent = ("%.2e" % float(keeping)).split("e")
    above = "%.2fe%s" % (float(digits) + 0.01, exponent) if digits != "9.99" else "1.00e%d" % (int(exponent) + 1)
    assert run(gaveron_mesh, "stats", shape, *counts.split(), "--weld", above).returncode == 1


@pytest.mark.skipif(not os.access("/dev/full", os.W_OK), reason="no writable /dev/full")
@pytest.mark.parametrize("command", ["obj", "stl", "gltf", "ply", "3mf"])
def test_a_welded_export_that_cannot_be_written_says_only_that(gaveron_mesh, command):
    """The weld's line tells what the file holds: a file that was not written gets none, only the
    failure (status 1)."""
    result = run(gaveron_mesh, command, "cube", "30", "30", "--weld", "1e-5", "-o", "/dev/full")
    assert result.returncode == 1
    assert result.stderr == "gaveron-mesh: cannot write '/dev/full': No space left on device\n"


# An address space of some 200 MB, less than each of these needs: stats keeps numbers for every
# vertex (some 850 MB here), the renderer a colour and a depth buffer of 64 MiB each and the
# picture. A sanitizer maps terabytes of shadow memory at start and cannot run under it at all.
MEMORY_LIMIT = 200000 * 1024
# what each says needs less: the exports' and the statistics' tables grow with the segments alone
OUT_OF_MEMORY_CASES = [
    (("stats", "cube", "1000", "1000"), "fewer segments need less"),
    (("obj", "cube", "1000", "1000", "--indexed"), "fewer segments need less"),
    (("stl", "cube", "1000", "1000", "--weld", "1e-5"), "fewer segments need less"),
    (("render", "cube", "--size", "4096x4096"), "fewer segments or a smaller picture need less"),
]


@pytest.mark.skipif(bool(os.environ.get("GAVERON_SANITIZED")), reason="a sanitizer cannot run under a memory limit")
@pytest.mark.parametrize("command, less", OUT_OF_MEMORY_CASES, ids=[words(c) for c, _ in OUT_OF_MEMORY_CASES])
def test_running_out_of_memory_is_said_in_one_line_with_status_1(gaveron_mesh, tmp_path, command, less):
    def limited():
        resource.setrlimit(resource.RLIMIT_AS, (MEMORY_LIMIT, MEMORY_LIMIT))

    target = str(tmp_path / "out")
    done = run(gaveron_mesh, *command, "-o", target, preexec_fn=limited)
    assert (done.returncode, done.stderr) == (1, "gaveron-mesh: out of memory (%s)\n" % less)
    assert os.listdir(tmp_path) == []


def test_stats_json_is_one_json_object(gaveron_mesh):
    result = run(gaveron_mesh, "stats", "cone", "8", "8", "--json")
    assert (result.returncode, result.stderr) == (0, "")
    stats = json.loads(result.stdout)
    # the bottom cap's 8 triangles, then 8 rows of 8 cells, two a cell (slivers at the apex too)
    assert stats["triangles"] == 136
    assert stats["euler_characteristic"] == 2


# ----- help and list --------------------------------------------------------------------------


@pytest.mark.parametrize("flag", ["--help", "-h"])
def test_help_prints_every_usage_and_the_shape_words(gaveron_mesh, primitives, flag):
    result = run(gaveron_mesh, flag)
    assert (result.returncode, result.stderr) == (0, "")
    for usage in USAGE.values():
        assert usage[len("usage: "):] in result.stdout
    assert "-o FILE" in result.stdout
    # the shape words of the help are the ones the tool lists
    assert re.search(r"^  SHAPE +%s$" % re.escape(names_text(primitives)), result.stdout, re.M)


def usage_lines(help_text):
    """The usage lines of --help without "usage:" and the indent: one a command, then the rest."""
    return [m.group(1) for m in re.finditer(r"^(?:usage:|      ) (gaveron-mesh .*)$", help_text, re.M)]


def test_every_command_has_its_own_help(gaveron_mesh):
    usages = usage_lines(run(gaveron_mesh, "--help").stdout)
    commands = re.search(r"\(COMMAND ([^;]*);", run(gaveron_mesh).stderr).group(1).replace(",", "").split(" or ")
    commands = " ".join(commands).split()
    assert commands, "no list of commands after an error"
    for command in commands:
        usage = [line for line in usages if re.match(r"gaveron-mesh %s( |$)" % command, line)]
        assert usage, "--help has no usage line for " + command
        for flag in ("--help", "-h"):
            result = run(gaveron_mesh, command, flag)
            assert (result.returncode, result.stderr) == (0, ""), (command, flag)
            assert result.stdout.splitlines()[0] == "usage: " + usage[0]
            # each option its usage line names is described in the command's help
            for option in set(re.findall(r"[\[ ](--?[a-z][a-z-]*)", usage[0])):
                assert re.search(r"^  .*%s" % re.escape(option), result.stdout, re.M), (command, option)


def test_version_is_the_projects(gaveron_mesh):
    result = run(gaveron_mesh, "--version")
    assert (result.returncode, result.stderr) == (0, "")
    assert re.fullmatch(r"gaveron-mesh [0-9]+\.[0-9]+\.[0-9]+\n", result.stdout)


@pytest.mark.parametrize("args", [
    ("cylinder", "--version"), ("trace", "--version"), ("list", "--version"), ("obj", "cube", "--version"),
    ("stats", "teapot", "--bogus", "--version"), ("render", "cube", "--scale", "9", "--version"),
    ("--version", "obj", "cube"), ("trace", "-h", "--version"),
], ids=words)
def test_version_is_printed_wherever_it_stands_before_the_end_of_options(gaveron_mesh, args):
    """The same rule as --help's: after any word or none, whatever else the line holds."""
    result = run(gaveron_mesh, *args)
    assert (result.returncode, result.stderr, result.stdout) == (0, "", run(gaveron_mesh, "--version").stdout)
    after_the_end = run(gaveron_mesh, "trace", "--", "--version", "draw")
    assert after_the_end.returncode == 2 and "'--version'" in after_the_end.stderr


MANUAL = os.path.join(os.path.dirname(__file__), "..", "..", "gaveron-mesh", "gaveron-mesh.1")


def manual_text():
    """The man page as man shows it, on lines long enough that no paragraph is broken, and no word
    hyphenated across two."""
    return subprocess.run(["groff", "-man", "-rHY=0", "-Tascii", "-rLL=200n", "-P-cbou", MANUAL],
                          capture_output=True, text=True, check=True).stdout


def test_man_page_follows_the_program(gaveron_mesh, primitives):
    """The man page's synopsis is the usage lines, its version the program's, its shapes and
    count range the ones the tool takes."""
    shown = manual_text()
    help_text = run(gaveron_mesh, "--help").stdout
    synopsis = re.search(r"^SYNOPSIS\n(.*?)^DESCRIPTION", shown, re.M | re.S).group(1)
    assert re.findall(r"^       (gaveron-mesh .*)$", synopsis, re.M) == usage_lines(help_text)
    version = run(gaveron_mesh, "--version").stdout.split()[1]
    with open(MANUAL) as page:
        assert re.search(r'^\.TH GAVERON-MESH 1 "[0-9]*" "Gaveron %s"' % re.escape(version), page.read(), re.M)
    flowing = " ".join(shown.split())
    assert "is " + names_text(primitives) in flowing
    low, high = re.search(r"an integer from (-?[0-9]+) to ([0-9]+)", help_text).groups()
    assert "integers from %s to %s" % (low, high) in flowing
    # the one way of writing a number, and the ways an option takes its value, said in both
    help_flowing = " ".join(help_text.split())
    for said in ("an optional sign", "digits that do not start with 0", "-oFILE", "--output=FILE"):
        assert said in flowing and said in help_flowing, said
    result = run(gaveron_mesh, "obj", "cube", str(int(high) + 1), "3")
    assert result.stderr.splitlines()[0] == "gaveron-mesh: bad SEGMENTS_X '%d' (expected an integer from %s to %s)" % (
        int(high) + 1, low, high)


def entry(text, term, indent):
    """The description of term in a list of terms at that indent (a help's "  --json    print ...",
    a man page's tagged paragraphs): the text after it up to the next term, as one line."""
    lines = text.splitlines()
    at = [i for i, line in enumerate(lines) if re.match(r"%s%s( |$)" % (" " * indent, re.escape(term)), line)]
    assert len(at) == 1, "%r is described %d times" % (term, len(at))
    found = [lines[at[0]][indent + len(term):]]
    for line in lines[at[0] + 1:]:
        if re.match(r" {0,%d}\S" % indent, line):
            break
        found.append(line)
    return " ".join(" ".join(found).split())


def clauses(text):
    return [part.strip() for part in re.split(r"[,;]|\. ", text)]


def section(text, start, end):
    return re.search(r"^%s(.*?)^%s" % (start, end), text, re.M | re.S).group(1)


COLOURINGS = ("order", "facing")
# render's own panel options, each tried with each colouring
PANEL_OPTIONS = ("--wire", "--smooth", "--no-fill", "--normals")


def test_what_render_refuses_its_help_and_man_page_say(gaveron_mesh, tmp_path):
    """Every panel option that render refuses beside a colouring: the refusal names both, and the
    help's --color-by entry and the man page's render section each say it in a clause of their own,
    naming the colourings it holds for (none when it holds for every colouring)."""
    refused = {}
    for option in PANEL_OPTIONS:
        for colouring in COLOURINGS:
            result = run(gaveron_mesh, "render", "cube", "--color-by", colouring, option, "-o",
                         str(tmp_path / "picture.png"), "--force")
            if result.returncode == 0:
                continue
            assert result.returncode == 2, (option, colouring, result.stderr)
            first = result.stderr.splitlines()[0]
            assert "--color-by" in first and option in first, first
            refused.setdefault(option, []).append(colouring)
    # the refusals the design makes: the colours are the filled pass's, and order fills flat
    assert refused == {"--no-fill": ["order", "facing"], "--smooth": ["order"]}

    told_by = {
        "render --help, --color-by": entry(run(gaveron_mesh, "render", "--help").stdout, "--color-by", 2),
        "the man page's render": " ".join(section(section(manual_text(), "COMMANDS$", "OPTIONS$"), r"       render ",
                                                  r"\Z").split()),
    }
    for where, text in told_by.items():
        for option, colourings in refused.items():
            saying = [c for c in clauses(text) if option in c and "refused" in c]
            assert saying, "%s does not say that %s is refused" % (where, option)
            named = [name for name in COLOURINGS if re.search(r"\b%s\b" % name, " ".join(saying))]
            assert named == ([] if colourings == list(COLOURINGS) else colourings), (where, option, saying)


def required_words(usage):
    """Words that make a command line of the usage complete: a shape and a pass."""
    stand_ins = {"SHAPE": "cube", "PASS": "draw"}
    return [stand_ins[word] for word in usage.split("[")[0].split()[2:]]


def test_every_command_that_takes_normals_is_named_by_the_man_page(gaveron_mesh):
    """--normals means something else in each command that takes it: each says so in its own help
    and the man page's --normals entry names each and says what it does there; the rest refuse it."""
    usages = usage_lines(run(gaveron_mesh, "--help").stdout)
    commands = [usage.split()[1] for usage in usages if not usage.split()[1].isupper() and
                not usage.split()[1].startswith("-")]
    taking = [usage.split()[1] for usage in usages if "[--normals]" in usage]
    assert "obj" in taking and "render" in taking, taking
    for command in taking:
        assert entry(run(gaveron_mesh, command, "--help").stdout, "--normals", 2), command
    for usage in usages:
        command = usage.split()[1]
        if command in commands and command not in taking:
            result = run(gaveron_mesh, command, *required_words(usage), "--normals")
            assert result.returncode == 2 and "--normals" in result.stderr.splitlines()[0], (command, result.stderr)

    described = entry(section(manual_text(), "OPTIONS", "EXIT STATUS"), "--normals", 7)
    listed = re.match(r"\(([^)]*)\)", described)
    assert listed, described
    assert listed.group(1).split(", ") == taking
    for command in taking:
        assert re.search(r"\b%s (adds|draws|writes)" % command, described), (command, described)


def test_list_prints_the_catalog_in_the_panels_order(gaveron_mesh):
    # name, OBJ_TYPE, the viewer's label: what the scripts read instead of a copy
    result = run(gaveron_mesh, "list")
    assert (result.returncode, result.stderr) == (0, "")
    assert result.stdout.splitlines() == [
        "cube 0 Cube", "cylinder 1 Cylinder", "cone 2 Cone", "sphere 3 Sphere", "torus 4 Special"]


# ----- indexed and welded exports -------------------------------------------------------------

@pytest.mark.parametrize("option, value, takers", [
    ("--indexed", (), ["obj", "gltf", "ply"]),
    ("--weld", ("1e-5",), ["obj", "stl", "gltf", "ply", "3mf", "stats"]),
])
def test_indexed_and_weld_are_taken_by_the_commands_they_mean_something_for(gaveron_mesh, option, value, takers):
    """The usage lines list the option for the exports it shapes (and, for --weld, stats); every
    other command refuses it by name with status 2, and the man page's entry names those that
    take it."""
    usages = usage_lines(run(gaveron_mesh, "--help").stdout)
    commands = [usage.split()[1] for usage in usages if re.fullmatch(r"[a-z]+", usage.split()[1])]
    term = " ".join((option,) + (("TOL",) if value else ()))
    shown = "[%s]" % term
    assert [usage.split()[1] for usage in usages if shown in usage] == takers
    for usage in usages:
        command = usage.split()[1]
        if command in commands and command not in takers:
            result = run(gaveron_mesh, command, *required_words(usage), option, *value)
            assert result.returncode == 2, (command, result.stderr)
            assert result.stderr.splitlines()[0] == "gaveron-mesh: unknown option '%s' for %s" % (option, command)
    described = entry(section(manual_text(), "OPTIONS", "EXIT STATUS"), term, 7)
    assert re.match(r"\(([^)]*)\)", described).group(1).split(", ") == takers, described


def tolerance_range(gaveron_mesh):
    """The weld's range as obj --help states it: (low, high) as written there."""
    help_text = " ".join(run(gaveron_mesh, "obj", "--help").stdout.split())
    return re.search(r"a distance from (\S+) to (\S+?)[ :(]", help_text).groups()


@pytest.mark.parametrize("word, shown", [
    ("1e-5", "1e-05"), ("1E-5", "1e-05"), ("1e-05", "1e-05"), ("0.00001", "1e-05"), ("+1e-5", "1e-05"),
    ("2.5e-3", "0.0025"), ("0", "0"), ("-0", "0"), ("0.01", "0.01"), ("1e-2", "0.01"), ("1e+0", None),
    ("0.010001", None), ("-1e-5", None), ("1e-5x", None), ("nan", None), ("inf", None), ("-inf", None),
    (".5e-3", None), ("5.e-3", None), ("1e", None), ("1e+", None), ("01e-5", None), ("0x1p-10", None),
    ("1e3", None), ("", None),
    # judged as written, not as rounded: onto the bound, to 0, to a subnormal
    ("0.0100000000000000000001", None), ("1e-400", None), ("1e-309", None), ("0e-400", "0"),
])
def test_the_weld_tolerance_is_a_distance_from_0_to_its_bound_written_as_the_rule_has_it(gaveron_mesh, word, shown):
    """Accepted, stats says the tolerance it welded at ("%.3g", as it states its default); refused,
    the one line names the word and says what was expected, status 2. The range is the one help
    and the man page state."""
    low, high = tolerance_range(gaveron_mesh)
    assert (low, high) == ("0", "0.01")
    assert "a distance from %s to %s" % (low, high) in " ".join(manual_text().split())
    result = run(gaveron_mesh, "stats", "cube", "3", "3", "--weld=" + word)
    if shown is None:
        assert result.returncode == 2 and result.stdout == ""
        expected = ("missing TOL after --weld=" if word == "" else
                    "bad TOL '%s' (not 0, yet below the smallest normal double, 2.2250738585072014e-308)" % word
                    if word in ("1e-400", "1e-309") else
                    "bad TOL '%s' (expected a distance from %s to %s, such as 1e-5 or 0.00001" % (word, low, high))
        assert result.stderr.splitlines()[0].startswith("gaveron-mesh: " + expected), result.stderr
    else:
        assert (result.returncode, result.stderr) == (0, "")
        said = r"^largest move +\S+ \(welding points within %s: " % re.escape(shown)
        assert re.search(said, result.stdout, re.M), result.stdout


def test_stats_weld_at_its_default_is_stats_without_it(gaveron_mesh):
    for args in (("cylinder", "60", "60"), ("sphere", "10", "10", "--json")):
        assert run(gaveron_mesh, "stats", *args, "--weld", "1e-5").stdout == run(gaveron_mesh, "stats", *args).stdout


WELD_LINE = re.compile(r"gaveron-mesh: welded ([0-9]+) positions into ([0-9]+) points within (\S+), the farthest "
                       r"moved by (\S+); dropped ([0-9]+) triangles whose corners the weld joined\n")


@pytest.mark.parametrize("command", ["obj", "stl", "gltf", "ply", "3mf"])
@pytest.mark.parametrize("shape, counts, tolerance, dropped", [
    ("cube", ("10", "10"), "1e-5", 0),
    # the sphere's two polar bands: in each of their n cells one triangle has two corners within
    # rounding of the axis, and collapses
    ("sphere", ("10", "10"), "1e-5", 20),
    ("cone", ("8", "8"), "0", None),
    ("cube", ("0", "5"), "1e-5", 0),
    # above the spacing of the sphere's rows (7.9e-3): neighbours join and many triangles go, but
    # not every one, as when a chain of neighbours carried every point onto another
    ("sphere", ("200", "200"), "0.01", None),
])
def test_a_welded_export_says_in_one_line_what_it_joined_and_dropped(gaveron_mesh, tmp_path, command, shape, counts,
                                                                      tolerance, dropped):
    """Status 0, the file written, and one line on standard error whose figures are stats' at the
    same tolerance: the distinct positions, the points left (V), the largest move and the triangles
    collapsed. With --indexed as well the weld decides: the same file. Without --weld, no line."""
    target = tmp_path / ("welded." + command)
    result = run(gaveron_mesh, command, shape, *counts, "--weld", tolerance, "-o", str(target))
    assert result.returncode == 0 and result.stdout == ""
    line = WELD_LINE.fullmatch(result.stderr)
    assert line, result.stderr
    figures = json.loads(run(gaveron_mesh, "stats", shape, *counts, "--weld", tolerance, "--json").stdout)
    assert [int(line.group(1)), int(line.group(2)), float(line.group(4)), int(line.group(5))] == [
        figures["distinct_positions"], figures["welded_vertices"], float("%.3g" % figures["largest_move"]),
        figures["collapsed_triangles"]]
    assert (figures["welded_faces"] > 0) == (figures["triangles"] > 0), "a drawn shape keeps triangles"
    assert line.group(3) == run(gaveron_mesh, "stats", shape, *counts, "--weld", tolerance).stdout.split(
        "welding points within ")[1].split(":")[0]
    if dropped is not None:
        assert int(line.group(5)) == dropped
    if shape == "cube" and counts == ("10", "10"):
        assert result.stderr.startswith("gaveron-mesh: welded 1917 positions into 602 points within 1e-05,")
    unwelded = [()]
    if "[--indexed]" in run(gaveron_mesh, command, "--help").stdout:  # stl has no indices, 3mf no other way
        both = tmp_path / ("both." + command)
        again = run(gaveron_mesh, command, shape, *counts, "--indexed", "--weld", tolerance, "-o", str(both))
        assert (again.returncode, again.stderr) == (0, result.stderr)
        assert both.read_bytes() == target.read_bytes()
        unwelded.append(("--indexed",))
    for options in unwelded:
        quiet = run(gaveron_mesh, command, shape, *counts, *options, "-o", str(tmp_path / "quiet"), "--force")
        assert quiet.returncode == 0 and WELD_LINE.search(quiet.stderr) is None, quiet.stderr
