#!/usr/bin/env python3
"""The README's pictures of the page: the page served on 127.0.0.1 and shot in headless
Chromium, as its tests open it (tests/web/page_session.py).

    python3 scripts/screenshots/take_page_screenshot.py build/web/build/page docs/screenshots

- page.png: the whole page at 1920 x 1080, as a class would see it: the sphere at 8 x 6 coloured
  by its distance from the exact surface beside the same sphere at 24 x 24, a triangle picked and
  its numbers, the stream pane at its calls, the stats table, the legend and the plot;
- page-canvas.png: the page at the tests' 1000 x 900, the sphere walked a third of the way, by order.
"""

import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "tests", "web"), os.path.join(HERE, "..", "..", "tests", "e2e")]

import page_session  # noqa: E402

WHOLE = ("shape=sphere&segmentsx=8&segmentsy=6&wire=1&rotatex=20&rotatey=30&colouring=error"
         "&second-view=1&second-segmentsx=24&second-segmentsy=24&triangle=29")
CANVAS = "wire=1&shape=sphere&segmentsx=16&segmentsy=12&rotatex=20&rotatey=30&colouring=order&step=128"


def main():
    page_dir, out_dir = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as artifacts, page_session.PageSession(page_dir, artifacts) as page:
        page.open(CANVAS)
        page.frames()
        shutil.copyfile(page.canvas_image("page-canvas").path, os.path.join(out_dir, "page-canvas.png"))

        page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": 1920, "height": 1080, "deviceScaleFactor": 1, "mobile": False})
        page.open(WHOLE)
        page.frames(10)
        page.driver.save_screenshot(os.path.join(out_dir, "page.png"))
        page.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    print(os.path.join(out_dir, "page.png"), os.path.join(out_dir, "page-canvas.png"))


if __name__ == "__main__":
    main()
