#include "ShapeCounts.h"

ShapeCounts closedFormCounts(OBJ_TYPE type, int segmentsX, int segmentsY) {
    const std::uint64_t x = segmentsX > 0 ? static_cast<std::uint64_t>(segmentsX) : 0;
    const std::uint64_t y = segmentsY > 0 ? static_cast<std::uint64_t>(segmentsY) : 0;
    switch (type) {
        case SHAPE_CYLINDER:  // two cap fans of x triangles and y rows of x cells; a line a corner
            return {2 * x + 2 * x * y, 6 * x + 6 * x * y};
        case SHAPE_CONE:  // the base fan and y rows of x cells; two lines a body cell, three a base triangle
            return {x + 2 * x * y, 3 * x + 2 * x * y};
        case SHAPE_SPHERE:
        case SHAPE_TORUS:  // a grid of x by y cells, two triangles a cell; a line a corner
            return {2 * x * y, 6 * x * y};
        case SHAPE_CUBE:
        default:  // six faces of x by y cells, two triangles a cell; a line a corner
            return {12 * x * y, 36 * x * y};
    }
}
