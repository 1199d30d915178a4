#!/usr/bin/env python3
"""gaveron-mesh trace from the command line: what it prints, what it refuses and how."""
import subprocess
import sys
import unittest

MESH = None
USAGE = "usage: gaveron-mesh trace SHAPE PASS [SEGMENTS_X SEGMENTS_Y]"
# without a known command the usage line names the commands instead
COMMAND_USAGE = "usage: gaveron-mesh COMMAND ... (COMMAND trace, obj, stl, stats or list; --help describes them)"


def run(*args):
    return subprocess.run([MESH, *args], capture_output=True, text=True, timeout=60)


class Trace(unittest.TestCase):
    def test_counts_default_to_ten_by_ten(self):
        for shape in ("cube", "cylinder", "cone", "sphere", "torus"):
            for pass_ in ("draw", "normals"):
                default, explicit = run("trace", shape, pass_), run("trace", shape, pass_, "10", "10")
                self.assertEqual(default.returncode, 0)
                self.assertEqual(default.stderr, "")
                self.assertEqual(default.stdout, explicit.stdout, f"{shape} {pass_}")

    def test_counts_of_zero_and_below_give_empty_blocks(self):
        for counts in (("0", "0"), ("-1", "-1000"), ("+0", "-7")):
            result = run("trace", "sphere", "normals", *counts)
            self.assertEqual(result.returncode, 0, counts)
            self.assertEqual(result.stdout, "glPushMatrix\nglBegin GL_LINES\nglEnd\nglPopMatrix\n", counts)

    def test_stream_is_the_recorders_text_form(self):
        lines = run("trace", "cube", "draw", "3", "3").stdout.splitlines()
        self.assertEqual(lines[:5], ["glPushMatrix", "glTranslatef 0x0p+0 0x0p+0 0x1p-1", "glBegin GL_TRIANGLES",
                                     "glNormal3f 0x0p+0 0x0p+0 0x1p+0", "glVertex3d -0x1p-1 -0x1p-1 0x0p+0"])
        # six faces of push, translate, rotate, begin, end, pop around 9 cells of 8 calls; the front
        # face has no rotation
        self.assertEqual(len(lines), 6 * (6 + 3 * 3 * 8) - 1)
        self.assertEqual(lines[-1], "glPopMatrix")

    def test_bad_arguments_name_the_word_and_print_nothing_on_stdout(self):
        cases = [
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
            (("trace", "cube", "draw", "", "3"), "SEGMENTS_X ''"),
            (("trace", "cube", "draw", "99999999999999999999", "3"), "SEGMENTS_X '99999999999999999999'"),
            (("trace", "cube", "draw", "3", "3", "3"), "unexpected argument '3'"),
        ]
        for args, named in cases:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, "")
                message, usage = result.stderr.splitlines()
                self.assertTrue(message.startswith("gaveron-mesh: "), message)
                self.assertIn(named, message)
                self.assertEqual(usage, USAGE if args[:1] == ("trace",) else COMMAND_USAGE)

    def test_help_prints_usage_and_succeeds(self):
        for flag in ("--help", "-h"):
            result = run(flag)
            self.assertEqual(result.returncode, 0)
            self.assertIn(USAGE, result.stdout)
            self.assertEqual(result.stderr, "")


class List(unittest.TestCase):
    def test_list_prints_the_catalog_in_the_panels_order(self):
        # name, OBJ_TYPE, the viewer's label: what the scripts read instead of a copy
        result = run("list")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(
            result.stdout.splitlines(),
            ["cube 0 Cube", "cylinder 1 Cylinder", "cone 2 Cone", "sphere 3 Sphere", "torus 4 Special"],
        )
        self.assertEqual(result.stderr, "")


if __name__ == "__main__":
    MESH = sys.argv.pop(1)
    unittest.main()
