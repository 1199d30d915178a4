#pragma once
// The catalog of the five primitives, the one registry of them: one row each with everything
// the program knows of a primitive besides its drawing. Its name on gaveron-mesh's command line
// and its label on the viewer's panel, its OBJ_TYPE, the closed form of what it sends, the exact
// surface it approximates, and where one of it to draw is found. Every list of the shapes (the
// panel's radio buttons, the mesh tool's words, the tests' and benchmarks' tables, and through
// `gaveron-mesh list` the scripts') is read from here.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include <glm/glm.hpp>

#include "Cone.h"
#include "Cube.h"
#include "Cylinder.h"
#include "IdealSurface.h"
#include "Shape.h"
#include "Sphere.h"
#include "Torus.h"

// One of each primitive, by value. Constructing it sets the shared counts to 10 and 10, as
// constructing any primitive does.
struct PrimitiveSet {
    Cube cube;
    Cylinder cylinder;
    Cone cone;
    Sphere sphere;
    Torus torus;

    // The cube for a type outside 0 to 4, as the canvas selects it.
    Shape& of(OBJ_TYPE type);
};

// How much one pass sends for counts (x, y).
struct SentCounts {
    std::uint64_t triangles;  // by draw()
    std::uint64_t lines;      // by drawNormal()
    std::size_t blocks;       // glBegin/glEnd blocks of either pass
};

// The closed form of SentCounts: every count is a multiple of x * y (the cells of the grids)
// plus a multiple of x alone (the fans of the caps, whose triangles run around the axis).
struct CountForm {
    std::uint64_t trianglesPerCell;
    std::uint64_t trianglesPerSector;
    std::uint64_t linesPerCell;
    std::uint64_t linesPerSector;
    std::size_t blocks;
};

struct PrimitiveKind {
    OBJ_TYPE type;
    const char* name;   // as typed on the command line: "torus"
    const char* label;  // its radio button on the panel: "Special"
    CountForm counts;
    double (*signedDistance)(glm::dvec3 p);  // to the exact surface, negative inside (IdealSurface.h)
    Shape& (*in)(PrimitiveSet& set);         // its one instance in a set
};

// Where each primitive's instance is in a set, for the rows below.
inline Shape& cubeIn(PrimitiveSet& set) { return set.cube; }
inline Shape& cylinderIn(PrimitiveSet& set) { return set.cylinder; }
inline Shape& coneIn(PrimitiveSet& set) { return set.cone; }
inline Shape& sphereIn(PrimitiveSet& set) { return set.sphere; }
inline Shape& torusIn(PrimitiveSet& set) { return set.torus; }

// In the panel's order, which is also the order of OBJ_TYPE. The counts, by row:
// - cube: six faces of x by y cells, two triangles a cell, a line a corner; one block a face
// - cylinder: two cap fans of x triangles and y rows of x cells, a line a corner; two caps and
//   the body
// - cone: the base fan and y rows of x cells; two lines a body cell, three a base triangle; the
//   body and the base
// - sphere and torus: a grid of x by y cells in one block, two triangles and six lines a cell
inline constexpr PrimitiveKind kPrimitiveKinds[] = {
    {SHAPE_CUBE, "cube", "Cube", {12, 0, 36, 0, 6}, cubeDistance, cubeIn},
    {SHAPE_CYLINDER, "cylinder", "Cylinder", {2, 2, 6, 6, 3}, cylinderDistance, cylinderIn},
    {SHAPE_CONE, "cone", "Cone", {2, 1, 2, 3, 2}, coneDistance, coneIn},
    {SHAPE_SPHERE, "sphere", "Sphere", {2, 0, 6, 0, 1}, sphereDistance, sphereIn},
    {SHAPE_TORUS, "torus", "Special", {2, 0, 6, 0, 1}, torusDistance, torusIn},
};

// Every OBJ_TYPE has its row, and the rows follow OBJ_TYPE's order. The switch names each type and
// has no default, so a new OBJ_TYPE is a build error here until it is named, and then until it
// has its row; the walk goes on while the values 0, 1, 2, ... are named types.
constexpr bool everyTypeHasItsRow() {
    const std::size_t rows = std::size(kPrimitiveKinds);
    for (std::size_t value = 0;; ++value) {
        const auto type = static_cast<OBJ_TYPE>(value);
        switch (type) {
            case SHAPE_CUBE:
            case SHAPE_CYLINDER:
            case SHAPE_CONE:
            case SHAPE_SPHERE:
            case SHAPE_TORUS:
                if (value >= rows || kPrimitiveKinds[value].type != type) return false;
                continue;
        }
        return value == rows;  // past the last type: no row left over
    }
}
static_assert(everyTypeHasItsRow(), "one row of kPrimitiveKinds for each OBJ_TYPE, in OBJ_TYPE's order");

// nullptr when no primitive has that name (or label, or type).
const PrimitiveKind* primitiveKindNamed(std::string_view name);
const PrimitiveKind* primitiveKindLabelled(std::string_view label);
const PrimitiveKind* primitiveKindOf(OBJ_TYPE type);

// "cube, cylinder, cone, sphere or torus": the names for a message or a usage line.
const char* primitiveNamesText();

// What the kind sends for counts (x, y); a count of zero or less runs its loops zero times. A
// count of triangles or lines past 64 bits (the cube's near INT_MAX x INT_MAX) is the largest.
SentCounts sentCounts(const PrimitiveKind& kind, int segmentsX, int segmentsY);
