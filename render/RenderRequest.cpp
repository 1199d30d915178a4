/*
 * Checks a picture request part by part, the colouring's conflicts last, and returns the message
 * for the first problem it meets.
 */
#include "RenderRequest.h"

#include <cmath>

#include "PrimitiveCatalog.h"
#include "SettingRanges.h"

namespace {

// NaN fails the first comparison, as it is not equal to itself; an infinity passes that one and is
// stopped by the range.
bool isWholeDegree(float angle) { return std::floor(angle) == angle && angle >= kRotationMin && angle <= kRotationMax; }

}  // namespace

std::string requestProblem(const RenderRequest& request) {
    if (!primitiveKindOf(request.shape)) return "no such primitive";
    for (const int count : {request.segmentsX, request.segmentsY}) {
        if (count < kSegmentsMin || count > kSegmentsMax)
            return "segment count " + std::to_string(count) + " outside 3 to 60";
    }
    if (request.width < 1 || request.height < 1 || request.width > kMaxPictureSide || request.height > kMaxPictureSide)
        return "size outside 1x1 to 4096x4096";
    const FrameSettings& settings = request.settings;
    for (int axis = 0; axis < 3; ++axis) {
        if (!isWholeDegree(settings.rotation[axis])) return "rotation outside -359 to 359 whole degrees";
    }
    // the slider's bounds are doubles; a scale slider at its end hands the canvas their float
    if (!(settings.scale >= static_cast<float>(kScaleMin) && settings.scale <= static_cast<float>(kScaleMax)))
        return "scale outside 0.1 to 2";
    // A request without a colouring has no conflicts to look for, so passing the checks above is
    // enough.
    return request.colouring ? colouringConflict(*request.colouring, settings) : "";
}
