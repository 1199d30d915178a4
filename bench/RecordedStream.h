#pragma once
// One primitive pass, recorded once as typed GL calls in memory and replayed through the same
// entry points with the same argument values: what immediate mode costs for exactly that stream
// when nothing has to be computed.
#include <GL/gl.h>

#include <cstddef>
#include <string>
#include <vector>

#include "GlCall.h"

// One call of the replay set, its arguments in the types its entry point takes.
struct GlOp {
    glrecorder::GlFunction function;
    union {
        GLenum mode;
        GLfloat f[4];
        GLdouble d[3];
    };
};

class RecordedStream {
public:
    // Reads the stream that `gaveron-mesh trace SHAPE PASS X Y` prints, through the recorder's
    // text form (every number in %a, so the values come back bit for bit). Sets error and stays
    // empty when it cannot, or when a call is not one of the primitives' own.
    static RecordedStream fromMeshTrace(const std::string& meshTool, const std::string& shape, const std::string& pass,
                                        int segmentsX, int segmentsY);

    void replay() const;

    std::size_t callCount() const { return ops.size(); }
    std::size_t vertexCount() const { return vertices; }  // as the call interpreter reads the stream
    const std::string& error() const { return failure; }

private:
    bool append(const glrecorder::Call& call);

    std::vector<GlOp> ops;
    std::size_t vertices = 0;
    std::string failure;
};
