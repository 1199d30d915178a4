// The page's program: makes the WebGL2 context on the page's canvas, puts the fixed-function
// back end behind the recorder, and draws the canvas's frame on every animation frame of the
// browser, re-tessellated each time as the viewer's is.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <GL/gl.h>

#include <cinttypes>
#include <cstdio>

#include "FixedFunctionBackend.h"
#include "GlRecorder.h"
#include "PageCanvas.h"
#include "StreamDigest.h"
#include "WebGl2Drawer.h"

namespace {

// The canvas's first size in the viewer's window: 800 by 600, less the panel and the margins.
constexpr int kCanvasWidth = 640;
constexpr int kCanvasHeight = 580;
constexpr const char* kCanvasSelector = "#canvas";

WebGl2Drawer drawer;
FixedFunctionBackend backend(drawer);  // large: its buffers hold whole blocks

// Counts the triangles a primitive's draw() sends, as they go by.
class TriangleCounter final : public glrecorder::CallObserver {
public:
    void onCall(const glrecorder::Call& call) override {
        if (call.function == glrecorder::GlFunction::glBegin) inTriangles = call.arguments[0] == GL_TRIANGLES;
        if (call.function == glrecorder::GlFunction::glEnd) inTriangles = false;
        if (inTriangles && (call.function == glrecorder::GlFunction::glVertex3f ||
                            call.function == glrecorder::GlFunction::glVertex3d ||
                            call.function == glrecorder::GlFunction::glVertex4fv)) {
            ++vertices;
        }
    }
    long vertices = 0;

private:
    bool inTriangles = false;
};

long filledTriangles(Shape& shape) {
    TriangleCounter counter;
    {
        const glrecorder::RecordingScope counting(glrecorder::Mode::Discard, &counter);
        shape.draw();
    }
    return counter.vertices / 3;
}

// The step-through's colourings, named as `gaveron-mesh render --color-by` names them.
struct NamedColouring {
    FixedFunctionBackend::Colouring colouring;
    const char* name;
};
constexpr NamedColouring kColourings[] = {
    {FixedFunctionBackend::Colouring::Lit, "lit"},
    {FixedFunctionBackend::Colouring::Order, "order"},
    {FixedFunctionBackend::Colouring::Facing, "facing"},
};

class PageColouring final : public FillColouring {
public:
    void beforeFill(Shape& shape) override { backend.colourFilledTriangles(colouring, filledTriangles(shape)); }
    void afterFill() override { backend.colourFilledTriangles(FixedFunctionBackend::Colouring::Lit, 0); }

    FixedFunctionBackend::Colouring colouring = FixedFunctionBackend::Colouring::Lit;
};

PageColouring colouring;

double firstFrameAt = -1.0;  // ms since the page began to load

void drawFrame() {
    if (firstFrameAt < 0.0) firstFrameAt = emscripten_performance_now();
    int width = 0;
    int height = 0;
    emscripten_get_canvas_element_size(kCanvasSelector, &width, &height);
    const glrecorder::RecordingScope drawing(glrecorder::Mode::Discard, &backend);
    const bool coloured = colouring.colouring != FixedFunctionBackend::Colouring::Lit;
    pageCanvas().draw(width, height, coloured ? &colouring : nullptr);
}

}  // namespace

extern "C" {

// Shows only the first k filled triangles of each frame; a negative k shows them all.
EMSCRIPTEN_KEEPALIVE void gaveron_show_triangles(double k) { backend.limitFilledTriangles(static_cast<long>(k)); }

// When the first frame began, in ms since the page began to load; -1 before it.
EMSCRIPTEN_KEEPALIVE double gaveron_first_frame_ms() { return firstFrameAt; }

// Draws count frames one after the other, each waited for, and returns the mean ms a frame.
EMSCRIPTEN_KEEPALIVE double gaveron_time_frames(int count) {
    const double start = emscripten_performance_now();
    for (int i = 0; i < count; ++i) {
        drawFrame();
        drawer.finish();
    }
    return count > 0 ? (emscripten_performance_now() - start) / count : 0.0;
}

// How many triangles the selected primitive's surface has at the current counts.
EMSCRIPTEN_KEEPALIVE double gaveron_surface_triangles() {
    PageCanvas& canvas = pageCanvas();
    return static_cast<double>(filledTriangles(canvas.primitives().of(canvas.shapeType())));
}

// The colourings' names, one a line, the first the lit surface.
EMSCRIPTEN_KEEPALIVE const char* gaveron_colourings() {
    static char text[64];
    char* at = text;
    for (const NamedColouring& named : kColourings)
        at += std::snprintf(at, text + sizeof text - at, "%s\n", named.name);
    return text;
}

// Colours the surface as the colouring of that place in gaveron_colourings does; 0 refused.
EMSCRIPTEN_KEEPALIVE int gaveron_colour_by(int index) {
    if (index < 0 || index >= static_cast<int>(sizeof kColourings / sizeof kColourings[0])) return 0;
    colouring.colouring = kColourings[index].colouring;
    return 1;
}

// The digests of one stream (StreamDigest.h) as "CALLHASH CALLS TEXTHASH", for the checks that
// compare the page's calls with the desktop's. The canvas's own counts are put back after.
EMSCRIPTEN_KEEPALIVE const char* gaveron_stream_digest(int type, int normals, int segmentsX, int segmentsY) {
    static char text[64];
    PageCanvas& canvas = pageCanvas();
    Shape& shape = canvas.primitives().of(static_cast<OBJ_TYPE>(type));
    const StreamDigest digest = digestStream(shape, normals ? StreamPass::Normals : StreamPass::Surface, segmentsX,
                                             segmentsY, true);
    shape.setSegments(canvas.segmentsX, canvas.segmentsY);
    std::snprintf(text, sizeof text, "%016" PRIx64 " %ld %016" PRIx64, digest.callHash, digest.calls, digest.textHash);
    return text;
}

}  // extern "C"

int main() {
    emscripten_set_canvas_element_size(kCanvasSelector, kCanvasWidth, kCanvasHeight);
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = true;
    attributes.depth = true;
    attributes.stencil = false;
    attributes.antialias = false;             // the viewer's context has no multisampling
    attributes.preserveDrawingBuffer = true;  // so the picture can be read back between frames
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvasSelector, &attributes);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        std::fprintf(stderr, "this browser gives no WebGL2 context\n");
        return 1;
    }
    if (!drawer.start()) return 1;
    emscripten_set_main_loop(drawFrame, 0, false);
    return 0;
}
