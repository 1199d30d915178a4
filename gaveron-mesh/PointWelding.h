#pragma once
// Which positions of a mesh are one point: the distinct positions, numbered (PositionIndex), then
// those that lie within a tolerance of each other joined (weldPositions); for the statistics and
// the welded exports.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "DistinctIndex.h"

// The distinct positions of a mesh as a weld takes them, each numbered in the order it is first
// met and kept as it was first sent: positions are the same when their coordinates are equal as
// numbers, so -0 and +0 are one.

class PositionIndex : public DistinctIndex<glm::dvec3> {
public:
    explicit PositionIndex(std::size_t expectedPositions) : DistinctIndex(expectedPositions, Sameness::Numbers) {}
};

// The tolerances a weld takes: from 0, which joins only positions equal as numbers, to a distance
// above every seam gap the primitives have up to 1000 x 1000 (the cylinder's rim misses its cap's
// by 4.25e-3 there) that keeps the search to a few neighbours a point at the counts that have them.
constexpr double kWeldToleranceMin = 0.0;
constexpr double kWeldToleranceMax = 0.01;

// The statistics weld points closer than this unless told another tolerance. The seams of the
// primitives miss by accumulated rounding (a few millionths at most for counts up to 60), while
// neighbouring grid points lie at least a few thousandths apart at those counts. At counts in the
// hundreds the cells next to the sphere's poles shrink towards this size and start to weld as well.
constexpr double kDefaultWeldTolerance = 1e-5;

// Welds points that should coincide: every two points within the tolerance of each other are
// joined, and so, transitively, are chains of them. Points are sorted by the cube of the
// tolerance's size (a billionth at the least) they fall in, and each point is compared with those
// of the 27 cubes around it only; a sweep through the sorted points keeps one cursor for each of
// the nine columns of cubes around the point's own, so the search costs a sort and one pass.

struct Welding {
    // for each position number, the number of its welded point: the smallest number of the
    // positions joined into it, the first of them sent
    std::vector<std::uint32_t> pointOf;
    double largestGap = 0.0;  // largest distance between two positions joined
};

// tolerance from kWeldToleranceMin to kWeldToleranceMax; 0 joins nothing, every position being
// distinct as a number already.
Welding weldPositions(const DistinctIndex<glm::dvec3>& positions, double tolerance);

// Whether a triangle's corners are three points: false when two are one, which collapses it.
inline bool threePoints(const std::uint32_t point[3]) {
    return point[0] != point[1] && point[1] != point[2] && point[2] != point[0];
}

// The welded points of a triangle's corners, from the position numbers of its three corners; false
// when two of them are one point.
inline bool weldedCorners(const std::uint32_t* cornerPositions, const Welding& welding, std::uint32_t point[3]) {
    for (int k = 0; k < 3; ++k) point[k] = welding.pointOf[cornerPositions[k]];
    return threePoints(point);
}
