#pragma once
// What the call interpreter (CallInterpreter.h) hands on as a stream goes by: blocks, each vertex
// with the normal current when it was sent, the triangles and lines they make, and the calls out
// of place. A sink overrides what it needs; the rest is ignored.
#include <GL/gl.h>

#include <glm/glm.hpp>

#include "GlCall.h"

namespace glrecorder {

struct SentVertex {
    glm::dvec3 position;      // placed by the modelview matrix in force: model space for a primitive's pass
    glm::dvec3 normal;        // the current normal, turned by the same matrix
    glm::dvec4 sentPosition;  // the coordinates as sent; w is 1 unless glVertex4fv gave one
    glm::dvec3 sentNormal;    // the current normal as sent: (0, 0, 1) before any glNormal3f, as in GL
    GlFunction call;          // glVertex3f, glVertex3d or glVertex4fv
    bool normalSentBefore;    // a glNormal3f came since the previous vertex
};

// Calls GL refuses. The interpreter reports each and then ignores it, as GL does.
enum class StreamFault {
    NestedBegin,         // glBegin inside a block
    EndOutsideBlock,     // glEnd with no block open
    VertexOutsideBlock,  // a vertex with no block open
    StackOverflow,       // glPushMatrix on a full matrix stack
    StackUnderflow,      // glPopMatrix with nothing pushed
};

inline const char* describe(StreamFault fault) {
    switch (fault) {
        case StreamFault::NestedBegin:
            return "glBegin inside a block";
        case StreamFault::EndOutsideBlock:
            return "glEnd with no block open";
        case StreamFault::VertexOutsideBlock:
            return "a vertex with no block open";
        case StreamFault::StackOverflow:
            return "glPushMatrix on a full matrix stack";
        case StreamFault::StackUnderflow:
            return "glPopMatrix with nothing pushed";
    }
    return "";
}

class GeometrySink {
public:
    // glBegin with its mode as sent.
    virtual void beginBlock(GLenum /*mode*/) {}
    // Every vertex sent inside a block, in order.
    virtual void vertex(const SentVertex& /*vertex*/) {}
    // Each three vertices of a GL_TRIANGLES block, after the third one's vertex().
    virtual void triangle(const SentVertex& /*a*/, const SentVertex& /*b*/, const SentVertex& /*c*/) {}
    // Each two vertices of a GL_LINES block, after the second one's vertex().
    virtual void line(const SentVertex& /*from*/, const SentVertex& /*to*/) {}
    virtual void endBlock() {}
    // A call inside a block other than a normal or a vertex; it is not applied.
    virtual void strayCall(const Call& /*call*/) {}
    virtual void fault(StreamFault /*fault*/, const Call& /*call*/) {}
    // false for a sink that reads only how many vertices, triangles and lines come: the
    // interpreter then leaves position and normal at zero and spares the matrix arithmetic,
    // most of its work a vertex. Asked once, when the interpreter is made.
    virtual bool placesVertices() const { return true; }

protected:
    ~GeometrySink() = default;
};

}  // namespace glrecorder
