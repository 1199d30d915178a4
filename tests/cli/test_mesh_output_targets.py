#!/usr/bin/env python3
"""Where gaveron-mesh's output can go, and what must hold afterwards.

Each case names a target (a new name, an existing file with and without --force, links, a
directory, devices, a pipe, a socket, a terminal, standard output, the standard streams by their
paths, what /dev and /proc hold, the longest name, a read-only place, a full file system) and
checks the exit status, the message, the old content and that nothing is left beside it. Writing through the unnamed temporary file and through the
named one (forced by the testing hook GAVERON_MESH_NAMED_TEMPORARY) must behave the same.

    pytest-3 -c tests/pytest.ini tests/cli/test_mesh_output_targets.py --gaveron-mesh=PATH

Cases that need a private mount namespace (a read-only or a full file system) or device nodes
run as root and are skipped, with the reason, elsewhere. Cases that could replace something in
/dev run, as root, over a fresh /dev in a private mount namespace, never on the system's.
"""

import fcntl
import os
import pty
import resource
import shutil
import signal
import socket
import stat
import subprocess
import tempfile
import termios
import threading
import time
import tty

import pytest

skip = pytest.skip

MESH = None  # the tool under test, from the gaveron_mesh fixture
NAMED = "GAVERON_MESH_NAMED_TEMPORARY"
OLD = b"old content\n"
# both ways a file is made: unnamed where the file system allows, and the named fallback
TEMPORARIES = ({}, {NAMED: "1"})
# every signal whose default action ends a program (signal(7): "Term" and "Core") and that can
# be caught, which is all of them but SIGKILL; of the real-time ones, which end it too, the first
# two and the last
CATCHABLE = tuple(getattr(signal, name) for name in (
    "SIGHUP", "SIGINT", "SIGQUIT", "SIGILL", "SIGTRAP", "SIGABRT", "SIGBUS", "SIGFPE", "SIGUSR1", "SIGSEGV", "SIGUSR2",
    "SIGPIPE", "SIGALRM", "SIGTERM", "SIGSTKFLT", "SIGXCPU", "SIGXFSZ", "SIGVTALRM", "SIGPROF", "SIGPOLL", "SIGPWR",
    "SIGSYS")) + (signal.SIGRTMIN, signal.SIGRTMIN + 1, signal.SIGRTMAX)
# AddressSanitizer, in a sanitizer build, handles the faults itself and ends with status 1; the
# tool leaves a signal that something else handles to it, so the faults are left to the default
NO_SANITIZER_FAULTS = {"ASAN_OPTIONS": "handle_segv=0:handle_sigbus=0:handle_sigfpe=0"}


@pytest.fixture(autouse=True)
def _mesh_under_test(gaveron_mesh):
    global MESH
    MESH = gaveron_mesh


def run(*args, env=None, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, timeout=120, **options):
    environment = dict(os.environ, **(env or {}))
    return subprocess.run([MESH, *args], stdout=stdout, stderr=subprocess.PIPE, stdin=stdin, env=environment,
                          timeout=timeout, **options)


def message(done):
    return done.stderr.decode(errors="replace").strip()


def obj_bytes():
    return run("obj", "cube", "3", "3").stdout


def scratch():
    return tempfile.mkdtemp(prefix="gaveron-targets-")


def listing(directory):
    return sorted(os.listdir(directory))


def read(path):
    with open(path, "rb") as file:
        return file.read()


def write_old(path, mode=0o644):
    with open(path, "wb") as file:
        file.write(OLD)
    os.chmod(path, mode)


def need_root(why):
    if os.geteuid() != 0:
        skip("needs root: " + why)


def in_private_mount(script, *args):
    """Runs sh script in a private mount namespace; $1.. are args."""
    need_root("a private mount namespace")
    if subprocess.run(["unshare", "--mount", "--propagation", "private", "true"]).returncode != 0:
        skip("unshare --mount is not permitted here")
    done = subprocess.run(["unshare", "--mount", "--propagation", "private", "sh", "-c", script, "sh", *args],
                          capture_output=True, timeout=300)
    assert done.returncode == 0, done.stderr.decode(errors="replace")


# --- the table of targets -------------------------------------------------------------------


def test_new_name_appears_whole_with_nothing_beside_it():
    expected = obj_bytes()
    for env in TEMPORARIES:
        where = scratch()
        target = os.path.join(where, "new.obj")
        done = run("obj", "cube", "3", "3", "-o", target, env=env)
        assert (done.returncode, message(done), done.stdout) == (0, "", b""), env
        assert read(target) == expected
        assert listing(where) == ["new.obj"]
        assert stat.S_IMODE(os.stat(target).st_mode) == 0o666 & ~current_umask()
        shutil.rmtree(where)


def current_umask():
    mask = os.umask(0)
    os.umask(mask)
    return mask


def test_existing_file_is_kept_without_force_and_replaced_with_its_mode_with_it():
    expected = obj_bytes()
    for env in TEMPORARIES:
        where = scratch()
        target = os.path.join(where, "old.obj")
        write_old(target, 0o600)
        done = run("obj", "cube", "3", "3", "-o", target, env=env)
        assert (done.returncode, message(done)) == (1, f"gaveron-mesh: '{target}' already exists (add --force to replace it)")
        assert read(target) == OLD
        done = run("obj", "cube", "3", "3", "-o", target, "--force", env=env)
        assert (done.returncode, message(done)) == (0, "")
        assert read(target) == expected
        assert stat.S_IMODE(os.stat(target).st_mode) == 0o600  # as an editor keeps it
        assert listing(where) == ["old.obj"]
        shutil.rmtree(where)


def test_symbolic_links_to_a_file_or_nowhere_are_taken_names_and_the_link_is_what_force_replaces():
    expected = obj_bytes()
    for env in TEMPORARIES:
        where = scratch()
        write_old(os.path.join(where, "target.obj"))
        os.symlink("target.obj", os.path.join(where, "link.obj"))
        os.symlink("missing.obj", os.path.join(where, "dangling.obj"))
        for name in ("link.obj", "dangling.obj"):
            path = os.path.join(where, name)
            done = run("stl", "cube", "-o", path, env=env)
            assert (done.returncode, message(done)) == (1, f"gaveron-mesh: '{path}' already exists (add --force to replace it)")
            assert os.path.islink(path)
            done = run("obj", "cube", "3", "3", "-o", path, "--force", env=env)
            assert (done.returncode, message(done)) == (0, "")
            assert not os.path.islink(path) and read(path) == expected
        assert read(os.path.join(where, "target.obj")) == OLD
        assert listing(where) == ["dangling.obj", "link.obj", "target.obj"]
        shutil.rmtree(where)


def test_a_directory_is_refused_by_name_and_stays_as_it_was():
    where = scratch()
    os.mkdir(os.path.join(where, "folder"))
    os.symlink("folder", os.path.join(where, "to-folder"))
    for name in ("folder", "to-folder", "folder/", "new-folder/"):
        path = os.path.join(where, name)
        for force in ((), ("--force",)):
            done = run("obj", "cube", "-o", path, *force)
            assert (done.returncode, message(done)) == (1, f"gaveron-mesh: cannot write '{path}': Is a directory")
    assert listing(where) == ["folder", "to-folder"] and listing(os.path.join(where, "folder")) == []
    shutil.rmtree(where)


def with_force_on_private_dev(node, major, minor, *args):
    """Runs the tool with --force on /dev/NODE of a tmpfs mounted over /dev in a private mount
    namespace, so that a tool that replaced the node would not replace the system's: status,
    message and what /dev/NODE is afterwards (type and device numbers)."""
    out = scratch()
    in_private_mount(
        """
        set -e
        mount -t tmpfs tmpfs /dev
        mknod -m 666 "/dev/$2" c "$3" "$4"
        out=$1 node=$2; shift 4
        set +e
        "$@" -o "/dev/$node" --force 2>"$out/err"; echo $? >"$out/status"
        stat -c '%F %t:%T' "/dev/$node" >"$out/node"
        """, out, node, str(major), str(minor), MESH, *args)
    result = (int(read(os.path.join(out, "status"))), read(os.path.join(out, "err")).decode().strip(),
              read(os.path.join(out, "node")).decode().strip())
    shutil.rmtree(out)
    return result


def test_dev_null_is_written_in_place_and_never_replaced():
    before = os.stat("/dev/null")
    for command in (("obj", "cube"), ("stl", "sphere")):
        done = run(*command, "-o", "/dev/null")
        assert (done.returncode, message(done)) == (0, ""), command
    after = os.stat("/dev/null")
    assert stat.S_ISCHR(after.st_mode) and (after.st_ino, after.st_rdev) == (before.st_ino, before.st_rdev)
    assert with_force_on_private_dev("null", 1, 3, "stl", "sphere") == (0, "", "character special file 1:3")


def test_dev_full_takes_nothing_and_says_so():
    done = run("obj", "cube", "-o", "/dev/full")
    assert (done.returncode, message(done)) == (1, "gaveron-mesh: cannot write '/dev/full': No space left on device")
    assert stat.S_ISCHR(os.stat("/dev/full").st_mode)
    assert with_force_on_private_dev("full", 1, 7, "obj", "cube") == (
        1, "gaveron-mesh: cannot write '/dev/full': No space left on device", "character special file 1:7")


def test_a_pipe_with_a_reader_gets_the_whole_output_in_place():
    expected = obj_bytes()
    for force in ((), ("--force",)):
        where = scratch()
        fifo = os.path.join(where, "pipe")
        os.mkfifo(fifo)
        received = []
        # a daemon: if the tool never opened the pipe, the reader waits for good and must not
        # keep the test from ending
        reader = threading.Thread(target=lambda: received.append(read(fifo)), daemon=True)
        reader.start()
        done = run("obj", "cube", "3", "3", "-o", fifo, *force)
        reader.join(timeout=60)
        assert (done.returncode, message(done)) == (0, "")
        assert received == [expected]
        assert stat.S_ISFIFO(os.lstat(fifo).st_mode) and listing(where) == ["pipe"]
        shutil.rmtree(where)


def test_a_socket_cannot_be_opened_and_is_left_alone():
    where = scratch()
    path = os.path.join(where, "socket")
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    done = run("obj", "cube", "-o", path, "--force")
    server.close()
    assert (done.returncode, message(done)) == (1, f"gaveron-mesh: cannot write '{path}': No such device or address")
    assert stat.S_ISSOCK(os.lstat(path).st_mode) and listing(where) == ["socket"]
    shutil.rmtree(where)


def test_device_nodes_of_a_scratch_directory_are_written_in_place():
    need_root("mknod")
    where = scratch()
    nodes = {  # name: (type, major, minor, status, reason)
        "null": (stat.S_IFCHR, 1, 3, 0, ""),
        "full": (stat.S_IFCHR, 1, 7, 1, "No space left on device"),
        "zero": (stat.S_IFCHR, 1, 5, 0, ""),
        # a block major from the range kept for local use, which no driver here has taken
        "block": (stat.S_IFBLK, 240, 0, 1, "No such device or address"),
    }
    try:
        for name, (kind, major, minor, _, _) in nodes.items():
            os.mknod(os.path.join(where, name), 0o666 | kind, os.makedev(major, minor))
    except PermissionError:
        skip("mknod is not permitted here")
    for name, (kind, major, minor, status, reason) in nodes.items():
        path = os.path.join(where, name)
        for force in ((), ("--force",)):
            done = run("stl", "cube", "-o", path, *force)
            said = f"gaveron-mesh: cannot write '{path}': {reason}" if reason else ""
            assert (done.returncode, message(done)) == (status, said), (name, force)
        node = os.lstat(path)
        assert stat.S_IFMT(node.st_mode) == kind and node.st_rdev == os.makedev(major, minor), name
    assert listing(where) == sorted(nodes)
    shutil.rmtree(where)


def test_dash_is_standard_output_and_makes_no_file():
    where = scratch()
    done = run("stl", "sphere", "6", "4", "-o", "-", cwd=where)
    assert (done.returncode, message(done)) == (0, "")
    assert len(done.stdout) == 84 + 50 * 6 * 4 * 2
    assert listing(where) == []
    shutil.rmtree(where)


def test_the_longest_name_the_file_system_takes_is_taken():
    expected = obj_bytes()
    for env in TEMPORARIES:
        where = scratch()
        longest = os.path.join(where, "x" * 255)
        done = run("obj", "cube", "3", "3", "-o", longest, env=env)
        assert (done.returncode, message(done)) == (0, "")
        assert read(longest) == expected and listing(where) == ["x" * 255]
        too_long = os.path.join(where, "y" * 256)
        done = run("obj", "cube", "3", "3", "-o", too_long, env=env)
        assert (done.returncode, message(done)) == (1, f"gaveron-mesh: cannot write '{too_long}': File name too long")
        assert listing(where) == ["x" * 255]
        shutil.rmtree(where)


# the shell line that puts the old file into the file system at "$1"
WRITE_OLD_OBJ = r"""printf 'old content\n' > "$1/old.obj" """.strip()


def write_into_a_small_file_system(mount, words, reason):
    """gaveron-mesh WORDS -o into a small file system, in a private mount namespace, for each kind
    of temporary file, to a new name and with --force over old.obj: it fails saying reason, and
    old.obj is all the file system holds, as it was. mount: the shell line that makes the file
    system at "$1" with old.obj in it."""
    results = scratch()
    place = scratch()
    for index, env in enumerate(TEMPORARIES):
        for force in ((), ("--force",)):
            out = os.path.join(results, f"{index}{len(force)}")
            os.mkdir(out)
            target = "old.obj" if force else "new.obj"
            script = """
                set -e
                MOUNT
                place=$1 out=$2 mesh=$3 target=$1/$4 force=$5; shift 5
                set +e
                env "$@" "$mesh" WORDS -o "$target" $force 2>"$out/err"; echo $? >"$out/status"
                ls -A "$place" >"$out/listing"; cat "$place/old.obj" >"$out/old"
                """.replace("MOUNT", mount).replace("WORDS", words)
            in_private_mount(script, place, out, MESH, target, " ".join(force),
                             *[f"{k}={v}" for k, v in env.items()])
            status = int(read(os.path.join(out, "status")))
            said = read(os.path.join(out, "err")).decode().strip()
            path = os.path.join(place, target)
            assert (status, said) == (1, f"gaveron-mesh: cannot write '{path}': {reason}"), (env, force)
            assert read(os.path.join(out, "listing")) == b"old.obj\n"
            assert read(os.path.join(out, "old")) == OLD
    shutil.rmtree(results)
    shutil.rmtree(place)


def test_a_read_only_file_system_is_refused_and_keeps_its_file():
    write_into_a_small_file_system(
        'mount -t tmpfs -o size=1m tmpfs "$1"; ' + WRITE_OLD_OBJ + '; mount -o remount,ro "$1"',
        "obj cube", "Read-only file system")


def test_a_directory_without_write_permission_is_refused_to_an_ordinary_user():
    need_root("running the tool as another user")
    where = scratch()
    os.chmod(where, 0o755)
    locked = os.path.join(where, "locked")
    os.mkdir(locked, 0o555)
    os.chmod(locked, 0o555)
    target = os.path.join(locked, "x.obj")
    done = subprocess.run(["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", MESH, "obj", "cube", "-o",
                           target], capture_output=True, timeout=60)
    if done.returncode != 1 and "setpriv" in message(done):
        skip("setpriv cannot change the user here")
    assert (done.returncode, message(done)) == (1, f"gaveron-mesh: cannot write '{target}': Permission denied")
    assert listing(locked) == []
    shutil.rmtree(where)


def test_a_full_file_system_keeps_its_old_file_and_gets_no_new_one():
    # 64 KiB hold the old file but not the sphere's 1 MB of OBJ
    write_into_a_small_file_system('mount -t tmpfs -o size=64k tmpfs "$1"; ' + WRITE_OLD_OBJ, "obj sphere 60 60",
                                   "No space left on device")


def test_a_refusal_comes_before_any_geometry_is_made():
    # the whole sphere at 1000 by 1000 takes seconds and gigabytes; each refusal takes neither
    where = scratch()
    write_old(os.path.join(where, "exists.obj"))
    refusals = [os.path.join(where, "exists.obj"), os.path.join(where, "missing", "x.obj"), where]
    for target in refusals:
        started = time.monotonic()
        done = run("obj", "sphere", "1000", "1000", "-o", target, timeout=60)
        assert done.returncode == 1, target
        assert time.monotonic() - started < 2.0, target
    assert read(os.path.join(where, "exists.obj")) == OLD
    shutil.rmtree(where)


# --- standard output ------------------------------------------------------------------------


def test_standard_output_that_fails_is_reported_with_the_reason():
    commands = [("--help",), ("--version",), ("obj", "--help"), ("list",), ("trace", "cube", "draw"),
                ("obj", "cube"), ("stl", "cube"), ("stats", "cube"), ("stats", "cube", "--json")]
    for command in commands:
        with open("/dev/full", "wb") as full:
            done = run(*command, stdout=full)
        assert (done.returncode, message(done)) == (
            1, "gaveron-mesh: cannot write standard output: No space left on device"), command
        done = run(*command, stdout=None, pass_fds=(), close_fds=True, preexec_fn=lambda: os.close(1))
        assert (done.returncode, message(done)) == (
            1, "gaveron-mesh: cannot write standard output: Bad file descriptor"), command


def test_a_closed_standard_output_does_not_stop_writing_a_file():
    where = scratch()
    target = os.path.join(where, "out.obj")
    done = run("obj", "cube", "3", "3", "-o", target, stdout=None, preexec_fn=lambda: os.close(1))
    assert (done.returncode, message(done)) == (0, "")
    assert read(target) == obj_bytes()
    shutil.rmtree(where)


# --- paths that name a standard stream, and /dev and /proc ------------------------------------

# a /dev as the system has it, for what a test needs of it: null, and the links of the standard
# streams and of the descriptors
SYSTEM_LIKE_DEV = r"""
mount -t tmpfs tmpfs /dev
mknod -m 666 /dev/null c 1 3
ln -s /proc/self/fd /dev/fd
ln -s /proc/self/fd/0 /dev/stdin
ln -s /proc/self/fd/1 /dev/stdout
ln -s /proc/self/fd/2 /dev/stderr
"""
DEV_LINKS = {"/dev/stdin": "/proc/self/fd/0", "/dev/stdout": "/proc/self/fd/1", "/dev/stderr": "/proc/self/fd/2",
             "/dev/fd": "/proc/self/fd"}


def on_guarded_dev(script, *args):
    """Runs sh script ($1.. are args) where a tool that replaced something in /dev could not harm
    the system: as root over a fresh /dev in a private mount namespace (its links as the system's),
    as anyone else on the system's own /dev, which they cannot write. Each run ends by writing
    the /dev links as they are then into $1/dev-links."""
    script = "set -e\n" + script + "\nfor l in " + " ".join(DEV_LINKS) + "; do echo \"$l $(readlink $l)\"; done >\"$1/dev-links\""
    if os.geteuid() != 0:
        done = subprocess.run(["sh", "-c", script, "sh", *args], capture_output=True, timeout=300)
        assert done.returncode == 0, done.stderr.decode(errors="replace")
    else:
        in_private_mount(SYSTEM_LIKE_DEV + script, *args)
    assert read(os.path.join(args[0], "dev-links")).decode().splitlines() == [f"{k} {v}" for k, v in DEV_LINKS.items()]


# what -o names, and the stream it is: the system's names, and a link of our own to each
STREAM_PATHS = {"/dev/stdout": 1, "/dev/fd/1": 1, "/proc/self/fd/1": 1, "/dev/stderr": 2}
STREAM_TARGETS = [(path, stream) for path, stream in STREAM_PATHS.items()] + [
    ("link:" + path, stream) for path, stream in STREAM_PATHS.items()]
# how the tool's standard output is redirected, in sh; its standard error is always a file
STANDARD_OUTPUTS = {
    "pipe": '{ "$mesh" obj cube 3 3 -o "$target" $force 2>"$out/err"; echo $? >"$out/status"; } | cat >"$out/got"',
    "file": '"$mesh" obj cube 3 3 -o "$target" $force >"$out/got" 2>"$out/err"; echo $? >"$out/status"',
    "/dev/null": '"$mesh" obj cube 3 3 -o "$target" $force >/dev/null 2>"$out/err"; echo $? >"$out/status"',
    "closed": '"$mesh" obj cube 3 3 -o "$target" $force >&- 2>"$out/err"; echo $? >"$out/status"',
}


@pytest.mark.parametrize("force", [(), ("--force",)], ids=["", "force"])
@pytest.mark.parametrize("stdout", STANDARD_OUTPUTS)
@pytest.mark.parametrize("target, stream", STREAM_TARGETS, ids=[t for t, _ in STREAM_TARGETS])
def test_a_path_that_is_a_standard_stream_is_written_as_that_stream_and_nothing_is_replaced(target, stream, stdout,
                                                                                            force):
    expected = obj_bytes()
    out = scratch()
    links = os.path.join(out, "links")
    os.mkdir(links)
    if target.startswith("link:"):
        path = os.path.join(links, "to-" + target[len("link:"):].strip("/").replace("/", "-"))
        os.symlink(target[len("link:"):], path)
    else:
        path = target
    before = {name: os.readlink(os.path.join(links, name)) for name in os.listdir(links)}
    on_guarded_dev("""
        out=$1 mesh=$2 target=$3 force=$4
        : >"$out/got"
        set +e
        """ + STANDARD_OUTPUTS[stdout], out, MESH, path, " ".join(force))
    status = int(read(os.path.join(out, "status")))
    got, err = read(os.path.join(out, "got")), read(os.path.join(out, "err"))
    if stream == 2:
        assert (status, got, err) == (0, b"", expected)
    elif stdout == "closed":
        assert (status, got, err.decode()) == (1, b"", f"gaveron-mesh: cannot write '{path}': Bad file descriptor\n")
    else:
        assert (status, err.decode()) == (0, "")
        assert got == (b"" if stdout == "/dev/null" else expected)
    # our links are links still, to where they led
    assert {name: os.readlink(os.path.join(links, name)) for name in os.listdir(links)} == before
    shutil.rmtree(out)


def test_the_file_standard_output_is_open_on_is_that_stream_when_named():
    # note: named directly, with no link on the way; the stream appends where it stands, as
    # ">>" asked, and --force replaces nothing
    expected = obj_bytes()
    for force in ((), ("--force",)):
        where = scratch()
        target = os.path.join(where, "out.obj")
        write_old(target)
        with open(target, "ab") as stream:
            done = run("obj", "cube", "3", "3", "-o", target, *force, stdout=stream)
        assert (done.returncode, message(done)) == (0, ""), force
        assert read(target) == OLD + expected and listing(where) == ["out.obj"]
        shutil.rmtree(where)


# what is never made or replaced in /dev or /proc, or through a link that leads there; stdin and
# descriptor 3 are regular files here
SYSTEM_REFUSALS = ["/dev/new.obj", "/dev/stdin", "/proc/self/fd/0", "/dev/fd/3", "/proc/self/fd/3",
                   "link:/dev/stdin", "link:/dev/missing.obj", "link:/proc/self/fd/3"]


@pytest.mark.parametrize("force", [(), ("--force",)], ids=["", "force"])
@pytest.mark.parametrize("target", SYSTEM_REFUSALS)
def test_nothing_in_dev_or_proc_is_made_or_replaced(target, force):
    out = scratch()
    links = os.path.join(out, "links")
    os.mkdir(links)
    path = target
    if target.startswith("link:"):
        path = os.path.join(links, "link")
        os.symlink(target[len("link:"):], path)
    write_old(os.path.join(out, "stdin"))
    write_old(os.path.join(out, "three"))
    on_guarded_dev("""
        out=$1 mesh=$2 target=$3 force=$4
        set +e
        "$mesh" obj cube -o "$target" $force <"$out/stdin" 3>>"$out/three" 2>"$out/err"; echo $? >"$out/status"
        ls -A /dev >"$out/dev"
        """, out, MESH, path, " ".join(force))
    said = read(os.path.join(out, "err")).decode().strip()
    assert (int(read(os.path.join(out, "status"))), said) == (
        1, f"gaveron-mesh: '{path}' leads into /dev or /proc, where no file is made or replaced")
    assert read(os.path.join(out, "stdin")) == OLD and read(os.path.join(out, "three")) == OLD
    assert "new.obj" not in read(os.path.join(out, "dev")).decode().split() and listing(links) == (
        ["link"] if target.startswith("link:") else [])
    if target.startswith("link:"):
        assert os.readlink(path) == target[len("link:"):]
    shutil.rmtree(out)


TERMINAL = "TERMINAL"  # in a case's words: the terminal's own name, /dev/pts/N


def on_terminal(*args, stdout_on_terminal=True):
    """Runs the tool on a new pseudo-terminal, its controlling terminal (/dev/tty), raw so that
    bytes pass unchanged, with standard output on it or on /dev/null: status, stderr, what
    reached the terminal."""
    controller, terminal = pty.openpty()
    tty.setraw(terminal)
    words = [os.ttyname(terminal) if word == TERMINAL else word for word in args]
    process = subprocess.Popen([MESH, *words], stdout=terminal if stdout_on_terminal else subprocess.DEVNULL,
                               stderr=subprocess.PIPE, stdin=subprocess.DEVNULL, pass_fds=(terminal,),
                               start_new_session=True,
                               preexec_fn=lambda: fcntl.ioctl(terminal, termios.TIOCSCTTY, 0))
    os.close(terminal)
    received = b""
    while True:
        try:
            chunk = os.read(controller, 65536)
        except OSError:  # EIO once the terminal's last writer is gone
            break
        if not chunk:
            break
        received += chunk
    os.close(controller)
    with process.stderr:
        stderr = process.stderr.read().decode(errors="replace").strip()
    return process.wait(timeout=60), stderr, received


TO_A_TERMINAL = "gaveron-mesh: binary output not written to a terminal (use -o FILE, or -o - to write it anyway)"
STL_CUBE = ("stl", "cube", "1", "1")
# the command, where -o sends it, whether standard output is the terminal, and whether the
# output is refused: a path names where the output goes, so only binary output with none is
TERMINAL_CASES = [
    (STL_CUBE, (), True, True),
    (STL_CUBE, ("-o", "-"), True, False),
    (("obj", "cube", "1", "1"), (), True, False),  # text is fine on a terminal
    (STL_CUBE, ("-o", "/dev/stdout"), True, False),
    (STL_CUBE, ("-o", "/dev/tty"), False, False),
    (STL_CUBE, ("-o", TERMINAL, "--force"), False, False),
]


@pytest.mark.parametrize("command, where, stdout_on_terminal, refused", TERMINAL_CASES,
                         ids=[" ".join(command + where) for command, where, _, _ in TERMINAL_CASES])
def test_binary_output_is_refused_to_a_terminal_only_where_no_path_names_it(command, where, stdout_on_terminal,
                                                                            refused):
    status, said, received = on_terminal(*command, *where, stdout_on_terminal=stdout_on_terminal)
    if refused:
        assert (status, said, received) == (1, TO_A_TERMINAL, b"")
    else:
        assert (status, said) == (0, "") and received == run(*command).stdout


# --- a real signal mid-write ----------------------------------------------------------------


def written_so_far(pid, where):
    """Bytes in the file pid writes in where, unnamed or not; 0 before it has one."""
    fd_dir = f"/proc/{pid}/fd"
    try:
        for fd in os.listdir(fd_dir):
            link = os.readlink(os.path.join(fd_dir, fd))
            if link.startswith(where + "/"):
                return os.stat(os.path.join(fd_dir, fd)).st_size
    except (FileNotFoundError, ProcessLookupError):
        pass
    return 0


def default_signals():
    """In the child: each signal's default action, and no core file from those that dump one."""
    for number in CATCHABLE:
        signal.signal(number, signal.SIG_DFL)
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def signal_name(number):
    if number in signal.Signals.__members__.values():
        return signal.Signals(number).name
    return f"SIGRTMIN+{number - signal.SIGRTMIN}"


@pytest.mark.parametrize("number", CATCHABLE, ids=[signal_name(number) for number in CATCHABLE])
@pytest.mark.parametrize("env", TEMPORARIES, ids=["unnamed", "named"])
def test_a_signal_mid_write_leaves_the_old_file_and_no_new_name(env, number):
    where = scratch()
    target = os.path.join(where, "big.obj")
    write_old(target)
    process = subprocess.Popen([MESH, "obj", "sphere", "500", "500", "-o", target, "--force"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               env=dict(os.environ, **env, **NO_SANITIZER_FAULTS), preexec_fn=default_signals)
    deadline = time.monotonic() + 240
    while written_so_far(process.pid, where) < (1 << 20) and process.poll() is None:
        assert time.monotonic() < deadline, "no output after 240 s"
        time.sleep(0.01)
    assert process.poll() is None, "finished before the signal"
    process.send_signal(number)
    assert process.wait(timeout=60) == -number
    assert listing(where) == ["big.obj"]
    assert read(target) == OLD
    shutil.rmtree(where)


# Commands whose output passes a file-size limit of 1 MiB, text and binary, streamed and indexed.
PAST_THE_FILE_SIZE_LIMIT = [
    ("trace", "sphere", "draw", "100", "100"),
    ("obj", "sphere", "100", "100"),
    ("stl", "cube", "100", "100", "--weld", "1e-5"),
    ("ply", "sphere", "200", "200", "--indexed"),
]


@pytest.mark.parametrize("command", PAST_THE_FILE_SIZE_LIMIT, ids=[" ".join(c) for c in PAST_THE_FILE_SIZE_LIMIT])
@pytest.mark.parametrize("env", TEMPORARIES, ids=["unnamed", "named"])
def test_a_file_size_limit_mid_write_is_a_failed_write_that_leaves_the_old_file(env, command):
    """The kernel's own SIGXFSZ, at the write that passes the limit, is held: the write's error is
    said (File too large), status 1, the old file kept and no new name left, as for a full disk."""
    where = scratch()
    target = os.path.join(where, "big")
    write_old(target)

    def limited():
        default_signals()
        resource.setrlimit(resource.RLIMIT_FSIZE, (1 << 20, 1 << 20))

    done = subprocess.run([MESH, *command, "-o", target, "--force"], capture_output=True, env=dict(os.environ, **env),
                          preexec_fn=limited, timeout=120)
    assert (done.returncode, message(done)) == (1, f"gaveron-mesh: cannot write '{target}': File too large")
    assert listing(where) == ["big"] and read(target) == OLD
    # standard output on a file the shell opened: the same error, named as that stream
    with open(os.path.join(where, "redirected"), "wb") as redirected:
        done = subprocess.run([MESH, *command], stdout=redirected, stderr=subprocess.PIPE, env=dict(os.environ, **env),
                              preexec_fn=limited, timeout=120)
    assert (done.returncode, message(done)) == (1, "gaveron-mesh: cannot write standard output: File too large")
    shutil.rmtree(where)
