#pragma once
// What a primitive draws, captured through the GL call recorder and placed in the canvas's model
// space (the primitive's own glPushMatrix/glTranslatef/glRotatef calls applied, the torus's
// quarter turn about X included). Nothing is welded or reordered.
#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Shape.h"

struct MeshVertex {
    glm::dvec3 position;
    glm::dvec3 normal;  // the current normal when the vertex was sent
};

struct ModelMesh {
    std::string shapeName;
    OBJ_TYPE type = SHAPE_CUBE;
    int segmentsX = 0;
    int segmentsY = 0;
    std::vector<MeshVertex> triangleVertices;  // three a triangle, in emission order
    std::vector<glm::dvec3> lineEnds;          // two a normal line, in emission order

    std::size_t triangleCount() const { return triangleVertices.size() / 3; }
    std::size_t lineCount() const { return lineEnds.size() / 2; }
};

// Sets the shared segment counts, then reads the triangles of draw() and the lines of
// drawNormal() as they are sent.
ModelMesh captureModelMesh(Shape& shape, const std::string& shapeName, int segmentsX, int segmentsY);
