/*
 * Draws the panel's primitive a second time, at counts of its own, in a second WebGL context
 * beside the page's. The plain and the digested frame share one path, drawWith, and differ only in
 * the sender that carries the filled pass to the back end. Nothing is drawn until show has made
 * the context, nor while the view is hidden or its context lost. Code that switches to this
 * context holds a ContextKept, so the page's own drawing finds its context current afterwards.
 */
#include "SecondView.h"

#include <cstdio>

#include "CanvasFrame.h"
#include "GlRecorder.h"
#include "PageContext.h"
#include "PageFrames.h"

namespace {

// The surface as the frame sends it, each call digested on its way to the back end.
class DigestedSurface final : public frame::SurfaceSender {
public:
    explicit DigestedSurface(glrecorder::CallObserver& next) : digester(true, &next) {}

    void send(Shape& shape) override {
        // This scope covers only the one draw, inside the scope drawWith holds on the back end, so
        // the frame's other calls stay out of the digest.
        const glrecorder::RecordingScope digesting(glrecorder::Mode::Discard, &digester);
        shape.draw();
    }

    StreamDigester digester;
};

// The current context made current again when the scope ends.
class ContextKept {
public:
    ContextKept() : kept(emscripten_webgl_get_current_context()) {}
    ~ContextKept() { emscripten_webgl_make_context_current(kept); }
    ContextKept(const ContextKept&) = delete;
    ContextKept& operator=(const ContextKept&) = delete;

private:
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE kept;
};

EM_BOOL onLost(int, const void*, void*) {
    secondView().lose();
    std::fprintf(stderr, "second view: the WebGL context was lost; it is drawn again when the browser restores it\n");
    // EM_TRUE cancels the event's default action, which is what allows the browser to restore the
    // context later.
    return EM_TRUE;
}

EM_BOOL onRestored(int, const void*, void*) {
    if (!secondView().restore()) return EM_TRUE;
    std::printf("second view: the WebGL context was restored; drawn again\n");
    drawSecondViewOnNextFrame();
    return EM_TRUE;
}

}  // namespace

bool SecondView::show(bool visible) {
    // Hiding keeps the context, so this runs once; a failure puts the handle back to 0 and the
    // next show tries again.
    if (visible && !context) {
        const ContextKept page;
        context = makePageContext(kSecondCanvasSelector);
        if (!context || !drawer.start()) {
            context = 0;
            return false;
        }
        emscripten_set_webglcontextlost_callback(kSecondCanvasSelector, nullptr, EM_FALSE, onLost);
        emscripten_set_webglcontextrestored_callback(kSecondCanvasSelector, nullptr, EM_FALSE, onRestored);
    }
    on = visible;
    return true;
}

void SecondView::setSegments(int x, int y) {
    segmentsX = x;
    segmentsY = y;
}

bool SecondView::restore() {
    contextLost = false;
    const ContextKept page;
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS || !drawer.start()) return false;
    // No canvas has the size -1, so the next drawWith is sure to call setUpContext.
    contextWidth = contextHeight = -1;  // a new context: set up again
    return true;
}

void SecondView::draw(PageCanvas& canvas, const Colouring* colouring) {
    FirstTriangles whole(backend);  // shows them all: the step-through is the page's canvas's
    drawWith(canvas, colouring, whole);
}

StreamDigest SecondView::drawDigested(PageCanvas& canvas, const Colouring* colouring) {
    DigestedSurface surface(backend);
    drawWith(canvas, colouring, surface);
    return surface.digester.digest();
}

void SecondView::drawWith(PageCanvas& canvas, const Colouring* colouring, frame::SurfaceSender& surface) {
    if (!on || !context || contextLost) return;
    // the page's canvas's size, so that the two pictures are alike but for the counts
    int width = 0;
    int height = 0;
    emscripten_get_canvas_element_size(kCanvasSelector, &width, &height);
    int ownWidth = 0;
    int ownHeight = 0;
    emscripten_get_canvas_element_size(kSecondCanvasSelector, &ownWidth, &ownHeight);
    // Setting a canvas's size clears it even when the numbers are the same, so it is set only on a
    // change.
    if (ownWidth != width || ownHeight != height)
        emscripten_set_canvas_element_size(kSecondCanvasSelector, width, height);
    const ContextKept page;
    emscripten_webgl_make_context_current(context);
    const glrecorder::RecordingScope drawing(glrecorder::Mode::Discard, &backend);
    // A first frame at 640 by 580 differs from -1 by -1 and sets up; the next at that size skips
    // it.
    if (width != contextWidth || height != contextHeight) {
        frame::setUpContext(width, height, frame::kCameraEye);
        contextWidth = width;
        contextHeight = height;
    }
    canvas.drawAtCounts(segmentsX, segmentsY, colouring, surface);
}

void SecondView::finish() {
    if (!on || !context || contextLost) return;
    const ContextKept page;
    emscripten_webgl_make_context_current(context);
    drawer.finish();
}

SecondView& secondView() {
    static SecondView view;
    return view;
}
