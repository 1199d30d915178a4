#pragma once
// The counting pass: what a file's header must state before the first triangle is written,
// gathered by going over the mesh once without writing anything. Bounds are those of the
// coordinates as the binary formats store them, rounded to float.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "MeshSource.h"

struct FloatBounds {
    bool empty = true;
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    void include(const glm::vec3& p);
};

struct MeshTally {
    std::uint64_t triangles = 0;
    std::uint64_t lines = 0;
    FloatBounds trianglePositions;
    FloatBounds linePositions;
};

// Goes over the triangles, and the normal lines too when withLines.
MeshTally tallyMesh(const MeshSource& source, bool withLines);

// The same counts without the bounds, for the formats whose header states none: the vertices
// are not placed, which makes this pass cheaper than a writing one.
MeshTally countMesh(const MeshSource& source, bool withLines);

// "" when a writing pass sent what the counting pass counted, else what differed: "the primitive
// sent 5 triangles when counted and 6 when written". what is "triangles" or "lines".
std::string passesDiffer(const char* what, std::uint64_t counted, std::uint64_t written);
