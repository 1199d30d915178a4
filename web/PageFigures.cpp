// The page's figures: gaveron-mesh stats's table for the primitive and counts shown, from the
// same statistics and report compiled in, welded at the tolerance the page's box gives as
// `--weld TOL` gives it (the default weld when the box is empty). Computed when the script asks,
// after a setting changes, never while a frame is drawn: the figures allocate as they go.
#include <emscripten/emscripten.h>

#include <limits>
#include <optional>
#include <string>

#include "MeshSource.h"
#include "PageCanvas.h"
#include "PrimitiveCatalog.h"
#include "Statistics.h"
#include "WrittenNumbers.h"

namespace {

std::string refusal;  // why the last figures asked for are not shown, or ""

// The tolerance a box's text gives, judged as gaveron-mesh judges --weld's value; nullopt with
// the refusal set when it gives none.
std::optional<double> toleranceOf(const std::string& word) {
    if (word.empty()) return kDefaultWeldTolerance;
    const std::optional<double> value = parseExponentNumber(word, kWeldToleranceMin, kWeldToleranceMax);
    if (value) return value;
    // as gaveron-mesh words it, the word shown as typed
    const std::string shown = "bad TOL '" + word + "' (";
    refusal = isPositiveBelowNormal(word)
                  ? shown + "not 0, yet below the smallest normal double, " +
                        shortestDecimal(std::numeric_limits<double>::min()) + ")"
                  : shown + "expected a distance from " + shortestDecimal(kWeldToleranceMin) + " to " +
                        shortestDecimal(kWeldToleranceMax) + ", such as 1e-5 or 0.00001" + leadingZeroHint(word) + ")";
    return std::nullopt;
}

}  // namespace

extern "C" {

// The text `gaveron-mesh stats SHAPE X Y [--weld TOL]` prints for the primitive and counts shown,
// TOL the box's text (empty for none); "" when the tolerance or the weld is refused, and
// gaveron_stats_refusal says why.
EMSCRIPTEN_KEEPALIVE const char* gaveron_stats_text(const char* tolerance) {
    static std::string text;
    text.clear();
    refusal.clear();
    const std::optional<double> weld = toleranceOf(tolerance);
    if (!weld) return text.c_str();
    PageCanvas& canvas = pageCanvas();
    Shape& shape = canvas.primitives().of(canvas.shapeType());
    const PrimitiveKind& kind = *primitiveKindOf(shape.getType());
    const int segmentsX = Shape::m_segmentsX;
    const int segmentsY = Shape::m_segmentsY;
    const ShapeSource source(shape, kind, segmentsX, segmentsY);
    const MeshStats stats = computeStats(source, *weld);
    if (!stats.weldLeftNothing.empty()) {
        refusal = stats.weldLeftNothing;
        return text.c_str();
    }
    text = statsText(source.label(), stats);
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* gaveron_stats_refusal() { return refusal.c_str(); }

}  // extern "C"
