"""The real viewer sends exactly the calls that gaveron-mesh prints.

Runs gaveron under apitrace on its own Xvfb, turns "Show Normal" on, selects every primitive
with its radio button, and compares one recorded frame per primitive with
`gaveron-mesh trace SHAPE draw 10 10` (the filled pass) and `... normals 10 10` (the
normal-line pass).

How apitrace shows numbers (apitrace 11.1, Debian 12):
  - `apitrace dump` prints a float argument with 7 significant digits and a double with 16
    (the stream's precision is digits10 + 1, default floatfield, so the same as printf
    "%.7g" and "%.16g"). Neither round-trips: 7 digits cannot tell 0.49999997 from 0.5,
    and 16 digits of a widened float often read back as a neighbouring double. There is no
    option for more digits.
  - `apitrace pickle` hands out every float and double argument as a Python float, that is a
    double; a float argument widens to it exactly. Those values are compared bit for bit.
So each pass is checked twice: the pickled values against the recorder's %a values exactly,
and the dump's text against the recorder's values printed at the dump's own precision.
"""

import os
import pickle
import subprocess
import tempfile

import harness
import pytest

SEGMENTS = ("10", "10")

# Digits of `apitrace dump`: std::ostream precision digits10 + 1 of the argument's type.
DUMP_DIGITS_FLOAT = 7
DUMP_DIGITS_DOUBLE = 16

APITRACE_TIMEOUT = 300

# Generous for a loaded machine: tracing slows every frame.
STEP_TIMEOUT = 60


def dump_digits(function):
    """Significant digits with which apitrace dump prints the numbers of a GL function."""
    return DUMP_DIGITS_DOUBLE if function.endswith(("d", "dv")) else DUMP_DIGITS_FLOAT


def c_hex(value):
    """printf("%a") of a double, as the recorder writes it (0x1p-1, -0x0p+0, 0x1.8p+1)."""
    text = value.hex()  # 0x1.8000000000000p+1
    sign = "-" if text.startswith("-") else ""
    mantissa, exponent = text.lstrip("-")[2:].split("p")
    whole, _, fraction = mantissa.partition(".")
    fraction = fraction.rstrip("0")
    return "%s0x%s%sp%s" % (sign, whole, "." + fraction if fraction else "", exponent)


# ----- the recorded run -------------------------------------------------------------------


def write_wrapper(directory):
    """A script the harness can start as 'the binary': gaveron under apitrace trace.

    gaveron line-buffers its own output, so its trace lines still arrive one by one through
    apitrace.
    """
    path = os.path.join(directory, "gaveron-under-apitrace")
    with open(path, "w") as script:
        script.write('#!/bin/sh\nexec apitrace trace --output="$APITRACE_OUTPUT" "$TRACED_GAVERON"\n')
    os.chmod(path, 0o755)
    return path


def canvas_changed_from(app, before):
    """Condition for settled_screenshot: the canvas no longer shows the picture `before`."""
    box = app.canvas_box()
    old = before.crop(box).data
    return lambda shot: shot.crop(box).data != old


def radio_order(primitives):
    """The order the session selects the primitives in, once "Show Normal" is on.

    The viewer starts on the first; it comes last, so that it too is chosen by its radio button.
    """
    return primitives[1:] + primitives[:1]


def record_session(gaveron, primitives, directory):
    """Drive the viewer under apitrace through every state; return the trace's path.

    After each change the test waits until the canvas shows a new settled picture, so at
    least one frame of every state has been drawn and swapped, and so recorded.
    """
    trace = os.path.join(directory, "gaveron.trace")
    env = {"APITRACE_OUTPUT": trace, "TRACED_GAVERON": os.path.abspath(gaveron)}
    with harness.Gaveron(write_wrapper(directory), primitives, artifacts=directory, env=env) as app:
        shot = app.settled_screenshot("cube-fill", timeout=STEP_TIMEOUT)
        # mark first: the line may be printed before click() returns
        seen = app.mark()
        app.click("Show Normal")
        app.wait_for_line("value: 1", since=seen, timeout=STEP_TIMEOUT)
        shot = app.settled_screenshot("cube-normals", timeout=STEP_TIMEOUT, condition=canvas_changed_from(app, shot))
        for primitive in radio_order(primitives):
            seen = app.mark()
            app.click(primitive.label)
            app.wait_for_line("set shape to: %d" % primitive.type, since=seen, timeout=STEP_TIMEOUT)
            shot = app.settled_screenshot(primitive.name + "-normals", timeout=STEP_TIMEOUT,
                                          condition=canvas_changed_from(app, shot))
        status = app.close(timeout=60)
        if status != 0:
            raise harness.HarnessError("gaveron under apitrace ended with status %s" % status)
    if not os.path.exists(trace):
        raise harness.HarnessError("apitrace wrote no trace to %s" % trace)
    return trace


# ----- reading the trace ------------------------------------------------------------------


def apitrace(*args):
    done = subprocess.run(("apitrace",) + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=APITRACE_TIMEOUT)
    if done.returncode != 0:
        raise harness.HarnessError("apitrace %s failed: %s" % (" ".join(args), done.stderr.decode(errors="replace")))
    return done.stdout


def frame_ranges(trace):
    """(first call, swap call) of every frame, from the call numbers of glXSwapBuffers."""
    text = apitrace("dump", "--color=never", "--arg-names=no", "--grep=^glXSwapBuffers$", trace).decode()
    swaps = [int(line.split()[0]) for line in text.splitlines() if "glXSwapBuffers" in line]
    if not swaps:
        raise harness.HarnessError("the trace holds no glXSwapBuffers")
    return list(zip([0] + [s + 1 for s in swaps[:-1]], swaps))


def last_frame_of_each_size(frames):
    """The last frame of every run of consecutive frames with the same number of calls.

    The frames of one state all have the same length, and the states differ in length, so
    this keeps one frame of each state without reading every frame in full. Two neighbouring
    states of equal length would merge into one and fail the count of states, never pass.
    """
    kept = []
    for first, swap in frames:
        if kept and kept[-1][1] - kept[-1][0] == swap - first:
            kept[-1] = (first, swap)
        else:
            kept.append((first, swap))
    return kept


def callset(frames):
    return ",".join("%d-%d" % frame for frame in frames)


class Pointer(int):
    """apitrace pickles pointer arguments (the display of glXSwapBuffers) as unpickle.Pointer."""


class TraceUnpickler(pickle.Unpickler):
    def find_class(self, module, name):
        if (module, name) == ("unpickle", "Pointer"):
            return Pointer
        return super().find_class(module, name)


def pickled_calls(trace, frames):
    """{call number: (function, [argument values])} of the frames; enums by their names."""
    with tempfile.TemporaryFile() as errors:
        stream = subprocess.Popen(
            ["apitrace", "pickle", "--symbolic", "--calls=" + callset(frames), trace],
            stdout=subprocess.PIPE,
            stderr=errors,
        )
        calls = {}
        reader = TraceUnpickler(stream.stdout)
        try:
            while True:
                try:
                    number, function, args, _ret, _flags = reader.load()
                except EOFError:
                    break
                calls[number] = (function, [value for _name, value in args])
        finally:
            stream.stdout.close()
            status = stream.wait(timeout=APITRACE_TIMEOUT)
        if status != 0:
            errors.seek(0)
            raise harness.HarnessError("apitrace pickle failed: %s" % errors.read().decode(errors="replace"))
    return calls


def dumped_lines(trace, frames):
    """{call number: the dump's text of the call after the number}."""
    text = apitrace("dump", "--color=never", "--calls=" + callset(frames), trace).decode()
    lines = {}
    for line in text.splitlines():
        number, _, call = line.partition(" ")
        if number.isdigit():
            lines[int(number)] = call
    return lines


# ----- finding the passes in a frame ------------------------------------------------------


def is_call(call, function, *args):
    return call[0] == function and (not args or list(args) == call[1])


def find_passes(calls, first, swap):
    """(normal-line pass or None, filled pass) of one frame: lists of call numbers.

    The canvas draws the axes (one GL_LINES block under a pushed matrix, lighting off), then
    pushes the scene's matrix. The normal-line pass starts with lighting off and the colour
    (1, 0, 0) and ends where lighting comes back on; the filled pass starts after
    glPolygonMode(GL_FRONT, GL_FILL) and ends before the scene's glPopMatrix, the frame's
    last call before the swap.
    """
    numbers = [n for n in range(first, swap + 1) if n in calls]
    frame = [calls[n] for n in numbers]

    def where(function, *args, start=0):
        for i in range(start, len(frame)):
            if is_call(frame[i], function, *args):
                return i
        raise harness.HarnessError("frame %d-%d has no %s%s after its call %d" % (first, swap, function, args, start))

    axes_end = where("glEnd", start=where("glBegin", "GL_LINES"))
    scene = axes_end + 3
    if not (is_call(frame[axes_end + 1], "glPopMatrix") and is_call(frame[axes_end + 2], "glEnable", "GL_LIGHTING")
            and is_call(frame[scene], "glPushMatrix")):
        raise harness.HarnessError("frame %d-%d: no glPopMatrix, glEnable(GL_LIGHTING), glPushMatrix after the axes" % (first, swap))
    normals = None
    if is_call(frame[scene + 1], "glDisable", "GL_LIGHTING") and is_call(frame[scene + 2], "glColor3f", 1.0, 0.0, 0.0):
        end = where("glEnable", "GL_LIGHTING", start=scene + 3)
        normals = numbers[scene + 3 : end]
    fill = where("glPolygonMode", "GL_FRONT", "GL_FILL", start=scene)
    last = len(frame) - 1
    if not (is_call(frame[last], "glXSwapBuffers") and is_call(frame[last - 1], "glPopMatrix")):
        raise harness.HarnessError("frame %d-%d does not end with glPopMatrix, glXSwapBuffers" % (first, swap))
    return normals, numbers[fill + 1 : last - 1]


# ----- comparing ----------------------------------------------------------------------------


def flatten(values):
    for value in values:
        if isinstance(value, (list, tuple)):
            yield from flatten(value)
        else:
            yield value


def exact_text(call):
    """A pickled call in the recorder's text form: numbers as %a of their double value."""
    function, args = call
    return " ".join([function] + [v if isinstance(v, str) else c_hex(float(v)) for v in flatten(args)])


def dump_tokens(text):
    """Function and argument tokens of one dump line: glVertex4fv(v = {0.5, 0, 0, 1})."""
    function, _, rest = text.partition("(")
    inside = rest[: rest.rindex(")")]
    tokens = []
    for part in inside.replace("{", "").replace("}", "").split(","):
        _, _, value = part.partition(" = ")
        tokens.append((value or part).strip())
    return function, [t for t in tokens if t]


def at_dump_precision(line):
    """A recorder line as apitrace dump would show its call: function, then each argument."""
    function, *args = line.split()
    digits = dump_digits(function)
    return function, [a if a.startswith("GL_") else "%.*g" % (digits, float.fromhex(a)) for a in args]


def first_difference(expected, actual):
    for i, (want, got) in enumerate(zip(expected, actual)):
        if want != got:
            return i
    return None if len(expected) == len(actual) else min(len(expected), len(actual))


def compare_pass(label, expected, numbers, calls, dumped):
    """Both comparisons of one pass; raises AssertionError naming the first differing line."""
    exact = [exact_text(calls[n]) for n in numbers]
    i = first_difference(expected, exact)
    if i is not None:
        raise AssertionError(
            "%s: %d calls recorded by apitrace, %d printed by gaveron-mesh; first difference at line %d "
            "(call %s): gaveron-mesh %r, gaveron %r" % (
                label, len(exact), len(expected), i + 1, numbers[i] if i < len(numbers) else "-",
                expected[i] if i < len(expected) else "<end>", exact[i] if i < len(exact) else "<end>"))
    for line, number in zip(expected, numbers):
        want = at_dump_precision(line)
        got = dump_tokens(dumped[number])
        if want != got:
            raise AssertionError("%s: call %d dumps as %r, gaveron-mesh's %r at dump precision is %r" % (
                label, number, dumped[number], line, want))


def mesh_trace(gaveron_mesh, shape, which):
    done = subprocess.run([gaveron_mesh, "trace", shape, which, *SEGMENTS], stdout=subprocess.PIPE, check=True, timeout=60)
    return done.stdout.decode().splitlines()


def distinct_states(trace):
    """One frame of each state of the session, in order: (normal-line pass, filled pass).

    Each pass is a list of call numbers (the normal-line pass None when it did not run).
    Frames that differ in length but not in their passes (the first frame, which also sets
    up the context) count as one state. Returns them with the pickled calls and dump lines.
    """
    frames = last_frame_of_each_size(frame_ranges(trace))
    calls = pickled_calls(trace, frames)
    dumped = dumped_lines(trace, frames)
    states, contents = [], []
    for first, swap in frames:
        normals, fill = find_passes(calls, first, swap)
        content = (None if normals is None else [calls[n] for n in normals], [calls[n] for n in fill])
        if not contents or contents[-1] != content:
            states.append((normals, fill))
            contents.append(content)
    return states, calls, dumped


def visits(primitives):
    """The states the session passes through, in order: (primitive's name, normal lines on).

    The first primitive with normal lines comes twice, first selected by default, last by its
    button; the tests read the second.
    """
    first = primitives[0].name
    return [(first, False), (first, True)] + [(primitive.name, True) for primitive in radio_order(primitives)]


@pytest.fixture(scope="module")
def recorded(gaveron, primitives, artifacts):
    """(states, pickled calls, dump lines) of the session: one state for each visit, in order."""
    trace = record_session(gaveron, primitives, artifacts)
    states, calls, dumped = distinct_states(trace)
    expected = visits(primitives)
    assert len(states) == len(expected), "expected %d distinct frames %s, the trace has %d: %s" % (
        len(expected), expected, len(states), ["%s filled calls, %s normal-line calls" % (
            len(fill), "no" if normals is None else len(normals)) for normals, fill in states])
    os.remove(trace)  # tens of megabytes; kept only when the recording failed
    return states, calls, dumped


def compare(recorded, gaveron_mesh, visit, shape, which):
    states, calls, dumped = recorded
    normals, fill = states[visit]
    if which == "normals":
        assert normals is not None, "no normal-line pass with Show Normal on"
    compare_pass("%s %s" % (shape, which), mesh_trace(gaveron_mesh, shape, which),
                 normals if which == "normals" else fill, calls, dumped)


def test_first_frames_filled_pass_equals_gaveron_mesh_and_no_normal_line_pass(recorded, gaveron_mesh, primitives):
    compare(recorded, gaveron_mesh, 0, primitives[0].name, "draw")
    assert recorded[0][0][0] is None, "a normal-line pass ran with Show Normal off"


@pytest.mark.parametrize("which", ["draw", "normals"])
def test_pass_equals_gaveron_mesh_trace_10_10(recorded, gaveron_mesh, primitives, primitive, which):
    # the last state with this primitive and normal lines on: the one its radio button selected
    visit = max(i for i, state in enumerate(visits(primitives)) if state == (primitive.name, True))
    compare(recorded, gaveron_mesh, visit, primitive.name, which)
