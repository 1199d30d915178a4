#!/usr/bin/env python3
"""Take the README's screenshots of the real viewer under Xvfb.

usage: take_readme_screenshots.py [PATH_TO_GAVERON [OUTPUT_DIRECTORY]]

Defaults: build/app/gaveron and docs/screenshots of the repository. Writes gaveron.png (the
window as it opens) and one picture per primitive with "Wire", "Fill" and "Show Normal" on at
10 x 10 segments: cube.png, cylinder.png, cone.png, sphere.png, torus.png. Each is the whole
800 x 600 window.
"""

import os
import sys

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(REPOSITORY, "tests", "e2e"))

from harness import Gaveron, WINDOW_SIZE, save_png  # noqa: E402

# file name -> radio button and the number its selection prints
PRIMITIVES = [("cube", "Cube", 0), ("cylinder", "Cylinder", 1), ("cone", "Cone", 2), ("sphere", "Sphere", 3),
              ("torus", "Special", 4)]


def toggle(app, button, value):
    mark = app.mark()
    app.click(button)
    app.wait_for_line("value: %d" % value, since=mark)


def main(argv):
    binary = argv[1] if len(argv) > 1 else os.path.join(REPOSITORY, "build", "app", "gaveron")
    output = argv[2] if len(argv) > 2 else os.path.join(REPOSITORY, "docs", "screenshots")
    os.makedirs(output, exist_ok=True)
    with Gaveron(binary) as app:
        def save(name, shot):
            if (shot.width, shot.height) != WINDOW_SIZE:
                raise SystemExit("window is %dx%d, not 800x600" % (shot.width, shot.height))
            path = os.path.join(output, name + ".png")
            save_png(shot, path)
            print(path)

        save("gaveron", app.settled_screenshot())
        toggle(app, "Wire", 1)
        toggle(app, "Show Normal", 1)
        for name, button, number in PRIMITIVES:
            if number != 0:  # the cube is selected from the start
                mark = app.mark()
                app.click(button)
                app.wait_for_line("set shape to: %d" % number, since=mark)
            app.move(app.canvas_box()[:2])  # keep the pointer off the panel's highlighted button
            save(name, app.settled_screenshot(changed=True))
        return 0 if app.close() == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
