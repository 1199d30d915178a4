#pragma once
// Welds points that should coincide: every two points within the tolerance of each other are
// joined, and so, transitively, are chains of them. Points are sorted by the cube of the
// tolerance's size they fall in, and each point is compared with those of the 27 cubes around
// it only; a sweep through the sorted points keeps one cursor for each of the nine columns of
// cubes around the point's own, so the search costs a sort and one pass.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "PositionIndex.h"

struct Welding {
    std::vector<std::uint32_t> pointOf;  // for each position number, the number of its welded point
    double largestGap = 0.0;             // largest distance between two positions joined
};

Welding weldPositions(const PositionIndex& positions, double tolerance);
