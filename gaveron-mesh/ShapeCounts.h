#pragma once
// How many triangles draw() and how many lines drawNormal() send for counts (x, y), in closed
// form; a count of zero or less runs its loops zero times. The exports count by going over the
// primitive (MeshTally); this is what they reserve room by before the first pass.
#include <cstdint>

#include "Shape.h"

struct ShapeCounts {
    std::uint64_t triangles;
    std::uint64_t lines;
};

ShapeCounts closedFormCounts(OBJ_TYPE type, int segmentsX, int segmentsY);
