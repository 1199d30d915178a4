"""In headless Chromium: no frame of the page asks the heap for memory. The page is built a
second time with malloc and its relatives counted (PageAllocationCount.cpp, in page-counted/),
and every primitive is drawn at 60 x 60 with every pass on, smooth and flat, lit and in each
colouring, whole and stepped through to half its triangles, the count read around each frame
after a warm-up frame, as the desktop's FrameAllocationTest reads it around the canvas's draw()."""

import os

import pytest
from selenium.webdriver.common.by import By

import page_session

PASSES = ["Wire", "Fill", "Show Normal"]
FRAMES = 3  # counted one at a time, after the warm-up


@pytest.fixture(scope="module")
def counted_page(web_build, artifacts):
    with page_session.PageSession(os.path.join(web_build, "page-counted"), artifacts) as session:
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
    page.open("shape=%s&segmentsx=60&segmentsy=60&wire=1&fill=1&show-normal=1&smooth=%d" % (primitive.name, smooth))
    for label in PASSES:
        assert page.control(label).is_selected(), label
    assert page.control("Smooth").is_selected() == bool(smooth)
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
