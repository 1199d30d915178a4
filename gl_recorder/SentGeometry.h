#pragma once
// A whole stream read back as geometry and kept: its blocks, each vertex with the normal current
// when it was sent, the calls out of place, and what the stream left open. Built by the call
// interpreter, for readers that look at a pass as a whole (the tests, gaveron-mesh's figures).
#include <functional>
#include <vector>

#include "CallInterpreter.h"
#include "GeometrySink.h"
#include "GlCall.h"

namespace glrecorder {

struct SentBlock {
    GLenum mode;  // as glBegin got it
    std::vector<SentVertex> vertices;
    std::vector<Call> strayCalls;  // calls between glBegin and glEnd other than normals and vertices
};

struct RefusedCall {
    StreamFault fault;
    Call call;
};

struct SentGeometry {
    std::vector<SentBlock> blocks;
    std::vector<RefusedCall> refusedCalls;  // in the order sent
    int finalStackDepth = 0;                // matrices pushed and not popped
    bool unclosedBlock = false;
};

// The geometry of calls already recorded.
SentGeometry interpretCalls(const std::vector<Call>& calls);

// The geometry drawing sends, read as it goes by: no call is kept.
SentGeometry sentGeometryOf(const std::function<void()>& drawing);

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

}  // namespace glrecorder
