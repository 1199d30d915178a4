// The figures the page's plot draws: for one primitive at one pair of counts, its triangle count
// and its chord error (the largest distance of a triangle's centroid from the exact surface), as
// `gaveron-mesh stats` prints them, from the same library. Worked out when the script asks, never
// while a frame is drawn.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

#include "FormatParts.h"
#include "MeshSource.h"
#include "PageCanvas.h"
#include "PrimitiveCatalog.h"
#include "SettingRanges.h"
#include "Statistics.h"

extern "C" {

// "TRIANGLES CHORD-ERROR" of the primitive of that type at x by y, each as stats writes it; ""
// for a type the catalog lacks or counts outside the panel's range. The panel's counts are the
// shared ones again after.
EMSCRIPTEN_KEEPALIVE const char* gaveron_count_figures(int type, int x, int y) {
    static std::string text;
    text.clear();
    const PrimitiveKind* kind = primitiveKindOf(static_cast<OBJ_TYPE>(type));
    if (!kind || x < kSegmentsMin || x > kSegmentsMax || y < kSegmentsMin || y > kSegmentsMax) return text.c_str();
    PageCanvas& canvas = pageCanvas();
    Shape& shape = kind->in(canvas.primitives());
    const MeshStats stats = computeStats(ShapeSource(shape, *kind, x, y));
    shape.setSegments(canvas.segmentsX, canvas.segmentsY);
    text = std::to_string(stats.triangles) + " " + roundTripText(stats.largestCentroidDistance);
    return text.c_str();
}

// "TYPE X Y": the primitive the panel shows and its counts, for the plot to follow.
EMSCRIPTEN_KEEPALIVE const char* gaveron_shown_counts() {
    static char text[32];
    const PageCanvas& canvas = pageCanvas();
    std::snprintf(text, sizeof text, "%d %d %d", static_cast<int>(canvas.shapeType()), canvas.segmentsX,
                  canvas.segmentsY);
    return text;
}

}  // extern "C"
