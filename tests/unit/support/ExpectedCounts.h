#pragma once
// How much each primitive sends for counts (x, y): the triangles of draw(), the lines of
// drawNormal() and the number of glBegin/glEnd blocks of each. A count of zero or less runs its
// loops zero times, so callers pass such counts as 0.
#include <cstddef>

#include "Shape.h"

namespace testsupport {

struct Expected {
    long triangles;
    long lines;
    std::size_t blocks;
};

inline Expected expectedFor(OBJ_TYPE type, long x, long y) {
    switch (type) {
        case SHAPE_CUBE:
            return {12 * x * y, 36 * x * y, 6};
        case SHAPE_CYLINDER:
            return {2 * x + 2 * x * y, 6 * x + 6 * x * y, 3};
        case SHAPE_CONE:
            return {2 * x * y + x, 2 * x * y + 3 * x, 2};
        case SHAPE_SPHERE:  // a grid of cells in one block, two triangles and six lines a cell
        case SHAPE_TORUS:
            return {2 * x * y, 6 * x * y, 1};
    }
    return {};
}

}  // namespace testsupport
