"""What the viewer and `gaveron-mesh render` write: Mesa's shader cache, render its picture, and
nothing else; the toolkit's preference files (~/.fltk, /etc/fltk) included.

Each program runs under strace with HOME in a folder of the test's own, and every system call that
could make, change or remove a name in the file tree is read from the trace: an open with a
flag that writes, creat, mkdir, rename, unlink, link, chmod and the rest below, whether it
succeeded or not (an attempt on /etc/fltk that fails for want of root is the same fault). Mesa
finds the home folder in the password database, not in HOME, so XDG_CACHE_HOME points its cache
into the test's folder too; Mesa takes it only when it exists, as a user's ~/.cache does.

The viewer is clicked and typed at, so that the toolkit's event handling runs: a button takes
the keyboard focus when pressed, which is where FLTK 1.3 first asks for its options.
"""

import glob
import os
import re
import subprocess

import pytest
from harness import Gaveron

OPEN_CALLS = {"open", "openat", "openat2"}
# an open writes, or makes a file, with one of these
WRITING_FLAGS = ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_TMPFILE")
# calls that change the names or the files under a path whatever their arguments
CHANGING_CALLS = {"creat", "mkdir", "mkdirat", "mknod", "mknodat", "rename", "renameat", "renameat2", "unlink",
                  "unlinkat", "rmdir", "link", "linkat", "symlink", "symlinkat", "truncate", "chmod", "fchmodat",
                  "chown", "lchown", "fchownat", "utime", "utimes", "utimensat"}
# calls whose first path is only read (the file linked to), the last one made
LINKING_CALLS = {"link", "linkat", "symlink", "symlinkat"}
# Devices, not files of anyone's tree: a GPU's render and card nodes, which Mesa opens read-write
# where it finds a GPU (under Xvfb with LIBGL_ALWAYS_SOFTWARE it draws in software and opens none).
DEVICES = ("/dev/dri/renderD", "/dev/dri/card")

CALL = re.compile(r"^(\w+)\((.*)$")
# a quoted path, after its directory's descriptor where the call takes one ("3</tmp/dir>, ")
PATH_ARGUMENT = re.compile(r'(?:(?:AT_FDCWD|\d+)<([^>]*)>, )?"((?:[^"\\]|\\.)*)"')
WIRE_STARTS_OFF = "value: 1"  # the first click on Wire turns it on
WIRE_BACK_OFF = "value: 0"


def strace_command(prefix):
    """strace writing one file a thread (PREFIX.TID), descriptors shown with their paths (-y)."""
    calls = sorted(OPEN_CALLS | CHANGING_CALLS)
    return ["strace", "-ff", "-y", "-qq", "--seccomp-bpf", "-e", "trace=" + ",".join(calls), "-o", prefix]


def changes(prefix, cwd):
    """[(path, line)] for every path a traced call would write, make or remove, over every thread."""
    found = []
    files = glob.glob(prefix + ".*")
    assert files, "strace wrote no trace at %s.*" % prefix
    for name in files:
        with open(name, errors="replace") as trace:
            for line in trace:
                match = CALL.match(line)
                if not match:
                    continue  # a signal, an exit
                call, rest = match.groups()
                if call in OPEN_CALLS and not any(flag in rest for flag in WRITING_FLAGS):
                    continue
                if call not in OPEN_CALLS | CHANGING_CALLS:
                    continue
                paths = [os.path.join(base or cwd, path) for base, path in PATH_ARGUMENT.findall(rest)]
                if call in LINKING_CALLS:
                    paths = paths[-1:]
                found.extend((os.path.normpath(path), line.strip()) for path in paths)
    return found


def within(path, folder):
    return path == folder or path.startswith(folder + "/")


def outside(changed, allowed_folders):
    """The lines of the changes that fall in no allowed folder and are no device."""
    return [line for path, line in changed
            if not any(within(path, folder) for folder in allowed_folders) and not path.startswith(DEVICES)]


def make_home(tmp_path):
    home = tmp_path / "home"
    cache = home / ".cache"
    cache.mkdir(parents=True)
    return str(home), str(cache), {"HOME": str(home), "XDG_CACHE_HOME": str(cache)}


def names_under(folder):
    """Every file and folder under folder, relative to it."""
    return sorted(os.path.relpath(os.path.join(top, name), folder)
                  for top, dirs, files in os.walk(folder) for name in dirs + files)


# (what, environment, whether Mesa's cache is written)
CACHE_CASES = [
    ("cache kept", {}, True),
    ("cache turned off", {"MESA_SHADER_CACHE_DISABLE": "true"}, False),
]


@pytest.mark.parametrize("what, extra, cached", CACHE_CASES, ids=[case[0] for case in CACHE_CASES])
def test_viewer_writes_only_mesas_shader_cache(gaveron, primitives, artifacts, tmp_path, what, extra, cached):
    home, cache, env = make_home(tmp_path)
    prefix = str(tmp_path / "trace")
    with Gaveron(gaveron, primitives, artifacts, env=dict(env, **extra), wrapper=strace_command(prefix)) as app:
        app.click("Wire")
        app.wait_for_line(WIRE_STARTS_OFF)
        # the pressed button took the keyboard focus, as the toolkit's default options have it:
        # the space bar over the panel turns it off again
        app.key("space", over="Wire")
        app.wait_for_line(WIRE_BACK_OFF)
        app.click(app.canvas_centre())
        app.key("a", over=app.canvas_centre())
        app.wait_for_line("keyboard event: key pressed: a")
        assert app.close() == 0, app.final_stderr_lines()

    mesa_cache = os.path.join(cache, "mesa_shader_cache")
    changed = changes(prefix, os.getcwd())
    wrong = outside(changed, [mesa_cache])
    assert not wrong, "the viewer writes outside Mesa's cache:\n" + "\n".join(wrong[:20])
    # with the cache kept, the trace sees Mesa's own writes, so it would see any other
    wrote_index = any(path == os.path.join(mesa_cache, "index") for path, _ in changed)
    assert wrote_index == cached, "Mesa's cache index %s" % ("written" if wrote_index else "not written")
    if not cached:
        assert changed == [], "with Mesa's cache off the viewer still writes:\n" + "\n".join(line for _, line in changed)
    left = [name for name in names_under(home) if not within(name, ".cache/mesa_shader_cache") and name != ".cache"]
    assert not left, "the viewer left in HOME: %s" % left


# render's picture goes through a temporary beside its name (O_TMPFILE, or a named one renamed);
# both are in the output folder. Mesa's cache is written unless MESA_SHADER_CACHE_DISABLE says not.
RENDER_CASES = [
    # (what, arguments after the output, environment, whether Mesa's cache is written)
    ("new picture", ["--wire", "--normals"], {}, True),
    ("replaced picture", ["--force"], {}, True),
    ("cache turned off", [], {"MESA_SHADER_CACHE_DISABLE": "true"}, False),
]


def test_render_writes_only_its_picture_and_mesas_shader_cache(gaveron_mesh, tmp_path):
    for what, arguments, extra, cached in RENDER_CASES:
        case = tmp_path / what.replace(" ", "-")
        case.mkdir()
        home, cache, env = make_home(case)
        out = case / "out"
        out.mkdir()
        picture = out / "sphere.png"
        if "--force" in arguments:
            picture.write_bytes(b"an older picture")
        prefix = str(case / "trace")
        done = subprocess.run(strace_command(prefix) + [gaveron_mesh, "render", "sphere", "16", "12", "-o", str(picture)]
                              + arguments, env=dict(os.environ, **env, **extra), cwd=str(case),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
        assert done.returncode == 0, "%s: %s" % (what, done.stderr.decode(errors="replace"))
        assert picture.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n", what

        mesa_cache = os.path.join(cache, "mesa_shader_cache")
        changed = changes(prefix, str(case))
        wrong = outside(changed, [mesa_cache, str(out)])
        assert not wrong, "%s: render writes outside its folder and Mesa's cache:\n%s" % (what, "\n".join(wrong[:20]))
        wrote_cache = any(within(path, mesa_cache) for path, _ in changed)
        assert wrote_cache == cached, "%s: Mesa's cache %s" % (what, "written" if wrote_cache else "not written")
        assert [name for name in names_under(home) if not within(name, ".cache/mesa_shader_cache")] == [".cache"], what
