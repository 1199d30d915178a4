#pragma once
// Rim stepping: the points of a horizontal circle, each one the previous point turned about +Y
// by a fixed angle. Rounding accumulates on purpose: after a full turn the last point lands
// within about a millionth of the start point, not on it, and rings close at that point.
#include <cmath>

#include <glm/gtc/constants.hpp>

struct RimPoint {
    float x;
    float z;
};

// cos and sin of the step angle (2 pi) / segments, from +X towards +Z.
struct RimStep {
    float cosine;
    float sine;
};

inline RimStep rimStepFor(int segments) {
    const float angle = (2.0f * glm::pi<float>()) / static_cast<float>(segments);
    return {cosf(angle), sinf(angle)};
}

// The next point is formed from the previous computed point, never from the start and an index.
inline RimPoint nextRimPoint(RimPoint p, RimStep step) {
    return {p.x * step.cosine - p.z * step.sine, p.x * step.sine + p.z * step.cosine};
}

// One full ring from start: hands each point and its successor to emitSector, sectors times.
// The last successor is the computed closing point, not the start point.
template <typename EmitSector>
void walkRim(int sectors, RimPoint start, EmitSector emitSector) {
    const RimStep step = rimStepFor(sectors);
    RimPoint p = start;
    for (int j = 0; j < sectors; ++j) {
        const RimPoint q = nextRimPoint(p, step);
        emitSector(p, q);
        p = q;
    }
}
