"""In headless Chromium: no frame of the page asks the heap for memory. The page is built a
second time with malloc and its relatives counted (PageAllocationCount.cpp, in page-counted/),
and every primitive is drawn at 60 x 60 with every pass on, smooth and flat, lit and in each
colouring, whole and stepped through to half its triangles, with the stream pane showing the
frame's calls, a triangle selected and marked and the second view on at 60 x 60 too, the count
read around each frame after a warm-up frame, as the desktop's FrameAllocationTest reads it
around the canvas's draw()."""

import os

import pytest
from selenium.webdriver.common.by import By

import page_session

PASSES = ["Wire", "Fill", "Show Normal"]
FRAMES = 3  # counted one at a time, after the warm-up
SELECTED = 1000  # a triangle every primitive has at 60 x 60, marked in every frame counted


@pytest.fixture(scope="module")
def counted_page(web_build, artifacts):
    with page_session.PageSession(os.path.join(web_build, "page-counted"), artifacts) as session:
        # a frame of the cube at 60 x 60 with every pass, in both views, takes a second here and
        # has taken over 30 s on a machine under heavy load
        session.driver.set_script_timeout(300)
        yield session


def allocations_during_frame(page):
    # one script: no animation frame of the browser runs between the reads and the frame
    return page.driver.execute_script(
        "const before = Module._gaveron_allocation_count();"
        "Module._gaveron_time_frames(1);"
        "return Module._gaveron_allocation_count() - before;")


def test_the_count_sees_an_allocation(counted_page):
    counted_page.open()
    assert counted_page.driver.execute_script(
        "const before = Module._gaveron_allocation_count(); Module._gaveron_allocate_once();"
        "return Module._gaveron_allocation_count() - before;") == 1


@pytest.mark.parametrize("smooth", [1, 0], ids=["smooth", "flat"])
def test_no_frame_allocates_with_every_pass_on(counted_page, primitive, smooth):
    page = counted_page
    page.open("shape=%s&segmentsx=60&segmentsy=60&wire=1&fill=1&show-normal=1&smooth=%d"
              "&second-view=1&second-segmentsx=60&second-segmentsy=60&triangle=%d" % (primitive.name, smooth, SELECTED))
    assert page.driver.find_element(By.ID, "inspector").get_attribute("data-triangle") == str(SELECTED)
    for label in PASSES + ["Second view at its own counts"]:
        assert page.control(label).is_selected(), label
    assert page.control("Smooth").is_selected() == bool(smooth)
    page.frames()
    assert page.driver.find_elements(By.CSS_SELECTOR, "#stream .stream-row:not([hidden])"), "the stream pane shows no rows"
    allocations_during_frame(page)  # warm-up, lit and whole
    # the first frame in each colouring counts too: what a colouring draws from has its room already
    colourings = [option.text for option in page.driver.find_elements(By.CSS_SELECTOR, "#colouring option")]
    for index, colouring in enumerate(colourings):
        page.driver.execute_script(
            "const s = document.getElementById('colouring'); s.value = arguments[0];"
            "s.dispatchEvent(new Event('change'));", str(index))
        for step in ("all", "half"):
            page.driver.execute_script(
                "const t = document.getElementById('triangles');"
                "t.value = arguments[0] ? Math.floor(t.max / 2) : t.max; t.dispatchEvent(new Event('input'));",
                step == "half")
            counts = [allocations_during_frame(page) for _ in range(FRAMES)]
            assert counts == [0] * FRAMES, "heap calls in each of %d frames of %s at 60 x 60, %s, %s triangles" % (
                FRAMES, primitive.name, colouring, step)


def test_the_frame_after_a_resize_sets_the_context_up_and_allocates_nothing(counted_page):
    page = counted_page
    page.open("shape=sphere&segmentsx=60&segmentsy=60&wire=1&fill=1&show-normal=1")
    allocations_during_frame(page)  # warm-up
    # a phone's canvas at ratio 3, back to the desktop's, a full screen's
    for width, height in ((1065, 965), (640, 580), (1920, 1080)):
        since = len(page.log_lines())
        page.driver.execute_script("Module._gaveron_resize_canvas(arguments[0], arguments[1]);", width, height)
        assert allocations_during_frame(page) == 0, "heap calls in the first frame at %d x %d" % (width, height)
        assert page.log_lines()[since:] == ["resize called", "establishing GL context"]
