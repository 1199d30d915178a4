#!/usr/bin/env python3
"""Take the README's screenshots of the real viewer under Xvfb.

usage: take_readme_screenshots.py [PATH_TO_GAVERON [OUTPUT_DIRECTORY [PATH_TO_GAVERON_MESH]]]

Defaults: build/app/gaveron, docs/screenshots and build/gaveron-mesh/gaveron-mesh of the
repository. Writes gaveron.png (the window as it opens) and one picture per primitive that
gaveron-mesh lists, named by it, with "Wire", "Fill" and "Show Normal" on at 10 x 10 segments:
cube.png, cylinder.png, cone.png, sphere.png, torus.png. Each is the whole 800 x 600 window.
"""

import os
import sys

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(REPOSITORY, "tests", "e2e"))

import catalog  # noqa: E402
from harness import Gaveron, save_png  # noqa: E402
from panel_layout import WINDOW_SIZE  # noqa: E402


def toggle(app, button, value):
    mark = app.mark()
    app.click(button)
    app.wait_for_line("value: %d" % value, since=mark)


def main(argv):
    binary = argv[1] if len(argv) > 1 else os.path.join(REPOSITORY, "build", "app", "gaveron")
    output = argv[2] if len(argv) > 2 else os.path.join(REPOSITORY, "docs", "screenshots")
    mesh = argv[3] if len(argv) > 3 else os.path.join(REPOSITORY, "build", "gaveron-mesh", "gaveron-mesh")
    primitives = catalog.read(mesh)
    os.makedirs(output, exist_ok=True)
    with Gaveron(binary, primitives) as app:
        def save(name, shot):
            if (shot.width, shot.height) != WINDOW_SIZE:
                raise SystemExit("window is %dx%d, not %dx%d" % (shot.width, shot.height, *WINDOW_SIZE))
            path = os.path.join(output, name + ".png")
            save_png(shot, path)
            print(path)

        save("gaveron", app.settled_screenshot())
        toggle(app, "Wire", 1)
        toggle(app, "Show Normal", 1)
        for number, primitive in enumerate(primitives):
            if number != 0:  # the viewer starts on the first
                mark = app.mark()
                app.click(primitive.label)
                app.wait_for_line("set shape to: %d" % primitive.type, since=mark)
            app.move(app.canvas_box()[:2])  # keep the pointer off the panel's highlighted button
            save(primitive.name, app.settled_screenshot(changed=True))
        return 0 if app.close() == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
