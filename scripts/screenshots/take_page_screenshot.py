#!/usr/bin/env python3
"""The README's picture of the page: the page served on 127.0.0.1 and shot in headless
Chromium, as its tests open it (tests/web/page_session.py).

    python3 scripts/screenshots/take_page_screenshot.py build/web/build/page docs/screenshots/page.png
"""

import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "tests", "web"), os.path.join(HERE, "..", "..", "tests", "e2e")]

import page_session  # noqa: E402

# the view shown: a sphere with its wireframe, turned towards the eye, walked two thirds of the way
LINK = "wire=1&shape=sphere&segmentsx=16&segmentsy=12&rotatex=20&rotatey=30"


def main():
    page_dir, out = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as artifacts, page_session.PageSession(page_dir, artifacts) as page:
        page.open(LINK)
        page.driver.execute_script(
            "const s = document.getElementById('colouring'); s.value = '1'; s.dispatchEvent(new Event('change'));"
            "const t = document.getElementById('triangles'); t.value = Math.round(t.max * 2 / 3);"
            "t.dispatchEvent(new Event('input'));")
        page.frames()
        shot = page.canvas_image("page")
        shutil.copyfile(shot.path, out)
    print(out)


if __name__ == "__main__":
    main()
