#pragma once
// Which positions of a mesh are one point: the distinct positions, numbered (PositionIndex), then
// those that lie within a tolerance of each other joined (weldPositions); for the statistics and
// the welded exports.
#include <cstddef>
#include <cstdint>
#include <string>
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
// by 4.25e-3 there).
constexpr double kWeldToleranceMin = 0.0;
constexpr double kWeldToleranceMax = 0.01;

// The statistics weld points closer than this unless told another tolerance. The seams of the
// primitives miss by accumulated rounding (a few millionths at most for counts up to 60), while
// neighbouring grid points lie at least a few thousandths apart at those counts. At counts in the
// hundreds the cells next to the sphere's poles shrink towards this size and start to weld as well.
constexpr double kDefaultWeldTolerance = 1e-5;

// Welds points that should coincide, carrying none farther than the tolerance. The positions are
// taken in the order first sent: each one not joined yet is kept where it is and takes in every
// position not joined yet within the tolerance of it. So every position lies within the tolerance
// of its point, which is the first sent of those joined into it, and nothing is joined by a
// chain: near a pole or an apex, where a ring's neighbours lie closer than the tolerance, the
// ring joins in arcs, each round a point of its own, and never collapses onto one of its points.
// Where no chain forms (the seams of the primitives at the viewer's counts: a few positions
// within rounding of each other) the points are those that joining every two positions within
// the tolerance would give. The positions are filed by the cube of twice the tolerance's size
// they fall in (larger where they spread over more than a million such cubes on an axis), and
// each is compared with those of the cubes around it only; the weld costs a sort and a few
// passes (PointWelding.cpp).

struct Welding {
    // for each position number, the number of its welded point: the position kept for it, the
    // first sent of those joined
    std::vector<std::uint32_t> pointOf;
    double largestMove = 0.0;  // largest distance from a position to its point, at most the tolerance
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

// Whether a welding keeps a triangle of those given by their corners' position numbers.
bool keepsAny(const std::vector<std::uint32_t>& corners, const Welding& welding);

// A weld that keeps none of the triangles drawn is refused rather than written as an empty
// solid. What the refusal says: that the tolerance left no triangle of those drawn (given by the
// position numbers of their corners, three a triangle, at least one triangle), and the largest
// tolerance below it, of three significant digits as the weld's line shows one, at which the weld
// keeps some; or that none keeps any, each triangle having two corners at one position.
//
// A triangle whose corners lie more than twice a tolerance apart keeps them apart (two positions
// joined lie within it of one point), so below half the longest of the triangles' shortest edges
// the weld keeps one: the search starts there and halves the range between that and the
// tolerance, welding again each time, to the digits shown.
std::string weldLeftNothing(const DistinctIndex<glm::dvec3>& positions, const std::vector<std::uint32_t>& corners,
                            double tolerance);
