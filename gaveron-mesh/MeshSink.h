#pragma once
// What an export is handed while a primitive draws: every triangle of draw() with the normal
// current at each corner, and every normal line of drawNormal(), in the canvas's model space
// and in the order they are sent.
#include <glm/glm.hpp>

struct MeshCorner {
    glm::dvec3 position;
    glm::dvec3 normal;  // the current normal when the vertex was sent
};

class MeshSink {
public:
    virtual ~MeshSink() = default;
    // each does nothing unless a sink wants it
    virtual void triangle(const MeshCorner& /*a*/, const MeshCorner& /*b*/, const MeshCorner& /*c*/) {}
    virtual void line(const glm::dvec3& /*from*/, const glm::dvec3& /*to*/) {}
};
