// The page's program: makes the WebGL2 context on the page's canvas, puts the fixed-function
// back end behind the recorder (the filled pass reaching it through the step-through's stage),
// and draws the canvas's frame (and the second view's, while it shows) on the animation frame
// after anything shown changes,
// re-tessellated each time as the viewer's is, lit or in one of render's colourings. A context
// the browser loses (a GPU reset) is made again when the browser restores it, and the frame
// drawn again.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string>

#include "Colourings.h"
#include "FirstTriangles.h"
#include "FixedFunctionBackend.h"
#include "GlRecorder.h"
#include "PageCanvas.h"
#include "PageCanvasSize.h"
#include "PageContext.h"
#include "PageFrames.h"
#include "PageInspector.h"
#include "PagePanel.h"
#include "SecondView.h"
#include "StreamDigest.h"
#include "WebGl2Drawer.h"

namespace {

WebGl2Drawer drawer;
FixedFunctionBackend backend(drawer);
FirstTriangles stepThrough(backend);  // the filled pass goes through it to the back end

// The step-through's colouring: one of render's rows, which says which settings it cannot show,
// or none for the lit surface.
const Colouring* chosenColouring = nullptr;

// The colouring a frame draws with these settings: none where render refuses the chosen one
// with them, and the page draws the surface lit then, as the panel has it.
const Colouring* shownColouring(const FrameSettings& settings) {
    return chosenColouring && !firstConflict(*chosenColouring, settings) ? chosenColouring : nullptr;
}

// A colour channel from 0 to 1 as 8 bits, as the canvas's pixels hold it.
unsigned eightBit(float channel) {
    const float clamped = channel < 0.0f ? 0.0f : channel > 1.0f ? 1.0f : channel;
    return static_cast<unsigned>(std::lround(clamped * 255.0f));
}

double firstFrameAt = -1.0;  // ms since the page began to load
bool frameAsked = false;
bool canvasDue = false;  // what the frame asked for draws: the canvas, the second view, or both
bool secondViewDue = false;
bool contextLost = false;

void drawCanvas() {
    if (contextLost) return;  // drawn once the context is back
    if (firstFrameAt < 0.0) firstFrameAt = emscripten_performance_now();
    int width = 0;
    int height = 0;
    emscripten_get_canvas_element_size(kCanvasSelector, &width, &height);
    const glrecorder::RecordingScope drawing(glrecorder::Mode::Discard, &backend);
    PageCanvas& canvas = pageCanvas();
    canvas.draw(width, height, shownColouring(canvas.settings), stepThrough);
    markSelectedTriangle();
}

void drawSecondView() {
    PageCanvas& canvas = pageCanvas();
    secondView().draw(canvas, shownColouring(canvas.settings));
}

// Both views: what a change of anything they share draws.
void drawFrame() {
    drawCanvas();
    drawSecondView();
}

EM_BOOL drawAskedFrame(double, void*) {
    frameAsked = false;
    if (canvasDue) drawCanvas();
    if (secondViewDue) drawSecondView();
    canvasDue = secondViewDue = false;
    return EM_FALSE;
}

void requestFrame() {
    if (frameAsked) return;
    frameAsked = true;
    emscripten_request_animation_frame(drawAskedFrame, nullptr);
}

// Telling the browser the context may come back lets it restore the context; without it, a
// lost context stays lost.
EM_BOOL onContextLost(int, const void*, void*) {
    contextLost = true;
    std::fprintf(stderr, "canvas: the WebGL context was lost; it is drawn again when the browser restores it\n");
    return EM_TRUE;
}

// A restored context holds nothing of the lost one: the program and buffer are made again, and
// the next frame sets the context up as a new one.
EM_BOOL onContextRestored(int, const void*, void*) {
    contextLost = false;
    if (!drawer.start()) return EM_TRUE;
    pageCanvas().forgetContext();
    std::printf("canvas: the WebGL context was restored; drawn again\n");
    drawOnNextFrame();
    return EM_TRUE;
}

}  // namespace

void drawOnNextFrame() {
    canvasDue = secondViewDue = true;
    requestFrame();
}

void drawSecondViewOnNextFrame() {
    secondViewDue = true;
    requestFrame();
}

const Colouring* colouringShown() { return shownColouring(pageCanvas().settings); }

extern "C" {

// Shows only the first k triangles of the surface; a negative k shows them all.
EMSCRIPTEN_KEEPALIVE void gaveron_show_triangles(double k) {
    stepThrough.show(static_cast<long>(k));
    drawOnNextFrame();
}

// For what the page's script sees change: the canvas's size.
EMSCRIPTEN_KEEPALIVE void gaveron_draw_on_next_frame() { drawOnNextFrame(); }

// When the first frame began, in ms since the page began to load; -1 before it.
EMSCRIPTEN_KEEPALIVE double gaveron_first_frame_ms() { return firstFrameAt; }

// Draws count frames one after the other (the canvas's, and the second view's while it shows),
// each waited for, and returns the mean ms a frame.
EMSCRIPTEN_KEEPALIVE double gaveron_time_frames(int count) {
    const double start = emscripten_performance_now();
    for (int i = 0; i < count; ++i) {
        drawFrame();
        drawer.finish();
        secondView().finish();
    }
    return count > 0 ? (emscripten_performance_now() - start) / count : 0.0;
}

// How many triangles the selected primitive's surface has at the current counts.
EMSCRIPTEN_KEEPALIVE double gaveron_surface_triangles() { return static_cast<double>(pageCanvas().surfaceTriangles()); }

// The colourings' names, one a line: the lit surface first, then render's, in its table's order.
EMSCRIPTEN_KEEPALIVE const char* gaveron_colourings() {
    static std::string text;
    text = "lit\n";
    for (const Colouring& row : kColourings) text += std::string(row.name) + "\n";
    return text.c_str();
}

// Colours the surface as the colouring of that place in gaveron_colourings does; 0 refused.
EMSCRIPTEN_KEEPALIVE int gaveron_colour_by(int index) {
    if (index < 0 || static_cast<std::size_t>(index) > kColourings.size()) return 0;
    chosenColouring = index == 0 ? nullptr : &kColourings[static_cast<std::size_t>(index) - 1];
    drawOnNextFrame();
    return 1;
}

// Empty while the chosen colouring shows; otherwise why the panel's settings leave it out, as
// render refuses it: "colouring: order needs Smooth off, as in gaveron-mesh render (...)".
EMSCRIPTEN_KEEPALIVE const char* gaveron_colouring_refusal() {
    static std::string text;
    const SettingConflict* conflict = chosenColouring ? firstConflict(*chosenColouring, pageCanvas().settings)
                                                      : nullptr;
    text.clear();
    if (conflict) {
        const char* button = checkButtonLabel(conflict->setting);
        text = std::string("colouring: ") + chosenColouring->name + " needs " +
               (button ? std::string(button) + (conflict->value ? " off" : " on") : "another setting") +
               ", as in gaveron-mesh render (" + colouringConflict(*chosenColouring, pageCanvas().settings) +
               "); the surface is drawn as the panel has it until then";
    }
    return text.c_str();
}

// What the colours of the picture shown mean, as render captions its picture of them: "" for the
// lit surface, or a colouring the settings leave out.
EMSCRIPTEN_KEEPALIVE const char* gaveron_colouring_caption() {
    static std::string text;
    const Colouring* colouring = shownColouring(pageCanvas().settings);
    text = colouring ? colouring->caption(static_cast<std::size_t>(pageCanvas().surfaceTriangles())) : "";
    return text.c_str();
}

// The legend of the picture shown, one colour a line: "RRGGBB what it stands for", in 8-bit hex;
// "" as for the caption.
EMSCRIPTEN_KEEPALIVE const char* gaveron_colouring_legend() {
    static std::string text;
    text.clear();
    const Colouring* colouring = shownColouring(pageCanvas().settings);
    if (!colouring) return text.c_str();
    for (const LegendEntry& entry : colouring->legend(static_cast<std::size_t>(pageCanvas().surfaceTriangles()))) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02x%02x%02x", eightBit(entry.rgb.r), eightBit(entry.rgb.g),
                      eightBit(entry.rgb.b));
        text += std::string(hex) + " " + entry.meaning + "\n";
    }
    return text.c_str();
}

// The digests of one stream (StreamDigest.h) as "CALLHASH CALLS TEXTHASH", for the checks that
// compare the page's calls with the desktop's. The canvas's own counts are put back after.
EMSCRIPTEN_KEEPALIVE const char* gaveron_stream_digest(int type, int normals, int segmentsX, int segmentsY) {
    static char text[64];
    PageCanvas& canvas = pageCanvas();
    Shape& shape = canvas.primitives().of(static_cast<OBJ_TYPE>(type));
    const StreamDigest digest = digestStream(shape, normals ? glrecorder::Pass::NormalLines : glrecorder::Pass::Surface,
                                             segmentsX, segmentsY, true);
    shape.setSegments(canvas.segmentsX, canvas.segmentsY);
    std::snprintf(text, sizeof text, "%016" PRIx64 " %ld %016" PRIx64, digest.callHash, digest.calls, digest.textHash);
    return text;
}

}  // extern "C"

// The canvas's drawing buffer has the size the page's script gave it, from its box on the
// screen, before this runs (PageCanvasSize.cpp); index.html's 640 by 580, the viewer's first
// canvas, until then.
int main() {
    if (!makePageContext(kCanvasSelector) || !drawer.start()) return 1;
    emscripten_set_webglcontextlost_callback(kCanvasSelector, nullptr, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvasSelector, nullptr, EM_FALSE, onContextRestored);
    drawOnNextFrame();
    return 0;  // the runtime stays, for the page's script and the frames asked for
}
