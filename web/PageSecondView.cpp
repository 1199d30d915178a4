// The page's script and the second view: shown or hidden, its counts, and the digest of the
// surface it draws. Its controls print no trace line: the desktop has no second view, and the
// log keeps the desktop's lines.
#include <emscripten/emscripten.h>

#include <cinttypes>
#include <cstdio>

#include "PageCanvas.h"
#include "PageFrames.h"
#include "SecondView.h"
#include "SettingRanges.h"

extern "C" {

// Shows (1) or hides (0) the second view, drawn on the next frame; 0 when the browser gives it
// no context.
EMSCRIPTEN_KEEPALIVE int gaveron_second_view_show(int on) {
    if (!secondView().show(on != 0)) return 0;
    drawSecondViewOnNextFrame();
    return 1;
}

// The second view's counts, each in the panel's range; 0 refused (a count outside it).
EMSCRIPTEN_KEEPALIVE int gaveron_second_view_segments(int x, int y) {
    if (x < kSegmentsMin || x > kSegmentsMax || y < kSegmentsMin || y > kSegmentsMax) return 0;
    secondView().setSegments(x, y);
    drawSecondViewOnNextFrame();
    return 1;
}

// Draws the second view's frame and returns the digest of the surface its filled pass sent, as
// gaveron_stream_digest gives it: "CALLHASH CALLS TEXTHASH" (StreamDigest.h). "" while hidden.
EMSCRIPTEN_KEEPALIVE const char* gaveron_second_view_digest() {
    static char text[64];
    text[0] = '\0';
    if (!secondView().shown()) return text;
    const StreamDigest digest = secondView().drawDigested(pageCanvas(), colouringShown());
    std::snprintf(text, sizeof text, "%016" PRIx64 " %ld %016" PRIx64, digest.callHash, digest.calls, digest.textHash);
    return text;
}

}  // extern "C"
