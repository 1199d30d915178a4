"""When the page draws: only when what it shows changes. An idle page costs the machine next to
nothing, a change is drawn on the browser's next frame, and a WebGL context the browser loses
(as a GPU reset does) is restored and drawn again, with lines in the log.

The tests of this module run in order on one page; each opens it anew.
"""

import time

import pytest

import harness

# The heaviest view of the panel to draw, left untouched: every frame of it is thousands of lines.
HEAVY = "shape=sphere&segmentsx=60&segmentsy=60&wire=1&show-normal=1"
IDLE_SECONDS = 10
IDLE_CPU_MOST = 0.1  # CPU seconds a second, every process of the browser together


def test_an_idle_page_leaves_the_processor_alone(page):
    page.open(HEAVY)
    time.sleep(1)  # the link's frame and the log's scroll done
    before = page.browser_cpu_seconds()
    time.sleep(IDLE_SECONDS)
    used = (page.browser_cpu_seconds() - before) / IDLE_SECONDS
    print("idle: %.3f CPU s a second" % used)
    assert used < IDLE_CPU_MOST, "the idle page takes %.2f CPU seconds a second" % used


def _click(label):
    return ("[...document.querySelectorAll('#panel label')].find(l => l.textContent.trim() === %r)"
            ".querySelector('input').click();" % label)


def _slide(caption, value):
    return ("const s = document.getElementById([...document.querySelectorAll('#panel label.caption')]"
            ".find(l => l.textContent === %r).htmlFor); s.value = '%s'; s.dispatchEvent(new Event('input'));"
            % (caption, value))


def _step_to(k):
    return ("const t = document.getElementById('triangles'); t.value = %d; t.dispatchEvent(new Event('input'));" % k)


def _colour_by(index):
    return ("const s = document.getElementById('colouring'); s.value = '%d'; s.dispatchEvent(new Event('change'));"
            % index)


# Okabe and Ito's blue, which the facing colouring gives the faces towards the eye, lit head-on:
# 1.3 times the colour (the scene's ambient 0.2, the light's 0.2 and its diffuse 0.9).
FRONT_BLUE = tuple(round(min(1.0, 1.3 * c) * 255) for c in (0.0, 0.447, 0.698))


def _blue(rgb):
    return all(abs(a - b) <= 2 for a, b in zip(rgb, FRONT_BLUE))


# (what changes, the script that changes it, what the next frame shows then). Each row starts
# from the cube as the page opens, idle for a while.
CHANGES = [
    ("a check button", _click("Wire"), lambda image: image.count(harness.is_yellow) > 1000),
    ("a radio button", _click("Sphere"), lambda image: not harness.is_lit_grey(image.pixel(320 + 130, 290))),
    ("a slider", _slide("Scale", 2), lambda image: harness.is_lit_grey(image.pixel(320 + 200, 290))),
    ("the step", _step_to(0), lambda image: image.count(harness.is_lit_grey) == 0),
    ("the colouring", _colour_by(2), lambda image: image.count(_blue) > 200 * 200),
    ("the canvas's size", "document.getElementById('canvas').width = 320;",
     lambda image: image.width == 320 and image.count(harness.is_lit_grey) > 10000),
]


@pytest.mark.parametrize("what, change, shows", CHANGES, ids=[row[0] for row in CHANGES])
def test_a_change_is_drawn_on_the_next_frame(page, what, change, shows):
    page.open()
    time.sleep(0.5)
    image = page.canvas_image_on_next_frame(change)
    assert shows(image), "the frame after %s changed does not show it" % what


# as a GPU reset does; a lost context gives no extension, so the one asked for before is kept
LOSE_CONTEXT = ("window.losing = Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context');"
                "window.losing.loseContext();")
RESTORE_CONTEXT = "window.losing.restoreContext();"


def test_a_lost_context_is_restored_and_drawn_again(page):
    page.open()
    page.frames()
    before = page.canvas_image()
    since = len(page.log_lines())
    page.driver.execute_script(LOSE_CONTEXT)
    page.wait_for_log("canvas: the WebGL context was lost; it is drawn again when the browser restores it", since)
    page.driver.execute_script(RESTORE_CONTEXT)
    restored = page.wait_for_log("canvas: the WebGL context was restored; drawn again", since)
    # a new context, set up as the viewer sets up its own
    page.wait_for_log("establishing GL context", restored)
    page.frames()
    same = page.canvas_image("context-restored").data == before.data
    assert same, "the restored canvas does not show the view"
    # and it goes on drawing what changes
    image = page.canvas_image_on_next_frame(_click("Wire"))
    assert image.count(harness.is_yellow) > 1000
