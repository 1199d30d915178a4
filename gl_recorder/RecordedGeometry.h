#pragma once
// Reads a recorded call stream back as geometry in model space: the matrix calls are applied to
// the vertices and normals that follow them, in double precision. Turns by whole multiples of 90
// degrees use exact sines and cosines, so a quarter-turned float coordinate stays the same float.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "GlRecorder.h"

namespace meshgeometry {

struct SentVertex {
    glm::dvec3 position;   // model space
    glm::dvec3 normal;     // the current normal when the vertex was sent, in model space
    glm::dvec3 rawNormal;  // the same as sent, before the matrix
};

struct SentBlock {
    std::string mode;  // "GL_TRIANGLES" or "GL_LINES"
    std::vector<SentVertex> vertices;
    std::vector<std::string> strayCalls;  // calls between glBegin and glEnd other than normals and vertices
};

struct SentGeometry {
    std::vector<SentBlock> blocks;
    int finalStackDepth = 0;  // pushes minus pops
    bool poppedEmptyStack = false;
    bool unclosedBlock = false;
};

SentGeometry interpretCalls(const std::vector<glrecorder::Call>& calls);

// The matrix of glRotatef(angleDegrees, axis) in double precision, exact for quarter turns.
glm::dmat4 rotationMatrix(double angleDegrees, glm::dvec3 axis);

struct Triangle {
    const SentVertex* corner[3];
    glm::dvec3 centroid() const;
    glm::dvec3 cross() const;  // (b - a) x (c - a): points to the side it winds counter-clockwise around
};

struct Segment {
    glm::dvec3 from;
    glm::dvec3 to;
};

// Every triangle of every GL_TRIANGLES block, and every line of every GL_LINES block.
std::vector<Triangle> trianglesOf(const SentGeometry& geometry);
std::vector<Segment> segmentsOf(const SentGeometry& geometry);

}  // namespace meshgeometry
