#pragma once
// The page's second view: the primitive the panel shows, with its settings (the shape, the
// passes, the shading, the rotation and the scale, the colouring), drawn by the same frame at
// segment counts of its own, so that two counts stand side by side in one picture. It draws on a
// canvas of its own with a WebGL context of its own, the size of the page's canvas, through a
// back end of its own: the page's canvas, its context and its "establishing GL context" line stay
// as they are whether the second view shows or not. The context is made the first time the view
// is shown; each frame is tessellated afresh, as the page's canvas's is, and allocates nothing.
#include <emscripten/html5.h>

#include "Colourings.h"
#include "FixedFunctionBackend.h"
#include "PageCanvas.h"
#include "StreamDigest.h"
#include "WebGl2Drawer.h"

class SecondView {
public:
    // Shows or hides the view; the first time it shows, its context is made on the page's
    // #second-canvas. false when the browser gives no context there.
    bool show(bool visible);
    bool shown() const { return on; }

    // Its own counts, as the view's sliders set them.
    void setSegments(int x, int y);

    // One frame of canvas's primitive at the view's counts, the size of the page's canvas, in the
    // view's context; the page's context is current again after. Nothing while hidden.
    void draw(PageCanvas& canvas, const Colouring* colouring);

    // The digest of the surface one frame of the view sends (its filled pass), as the frame
    // draws it, for the checks that compare it with the desktop's stream at the view's counts.
    StreamDigest drawDigested(PageCanvas& canvas, const Colouring* colouring);

    // Waits until the view's frame is on its canvas.
    void finish();

    // The browser lost or restored the view's context.
    void lose() { contextLost = true; }
    bool restore();

private:
    void drawWith(PageCanvas& canvas, const Colouring* colouring, frame::SurfaceSender& surface);

    bool on = false;
    bool contextLost = false;
    int segmentsX = 0;  // set by the page's script before the view first shows
    int segmentsY = 0;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    int contextWidth = -1;  // the size its context was set up for; -1 before the first frame
    int contextHeight = -1;
    WebGl2Drawer drawer;
    FixedFunctionBackend backend{drawer};
};

// The page's second view.
SecondView& secondView();
