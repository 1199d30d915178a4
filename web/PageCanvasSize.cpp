// The canvas's drawing buffer at the canvas's box on the screen in device pixels (its CSS size
// times the device's pixel ratio), as the page's script measures the box: the picture is drawn
// at the screen's own resolution, and the camera's aspect follows the box, as the viewer's
// follows its canvas. A change of that size is the canvas being resized, traced as the viewer's
// canvas traces its resize, and the next frame sets the context up for the new size. The first
// size, given before the first frame, is the canvas's first layout, not a resize.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>

#include "PageCanvasSize.h"
#include "PageFrames.h"

namespace {

bool laidOut = false;  // the first size was given

}  // namespace

extern "C" {

// Gives the drawing buffer this size in device pixels, at least 1 by 1 (as X makes no window
// smaller); 1 when the size changed, 0 when it was that already.
EMSCRIPTEN_KEEPALIVE int gaveron_resize_canvas(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const bool first = !laidOut;
    laidOut = true;
    int shownWidth = 0;
    int shownHeight = 0;
    emscripten_get_canvas_element_size(kCanvasSelector, &shownWidth, &shownHeight);
    if (width == shownWidth && height == shownHeight) return 0;
    emscripten_set_canvas_element_size(kCanvasSelector, width, height);
    if (!first) printf("resize called\n");
    drawOnNextFrame();
    return 1;
}

}  // extern "C"
