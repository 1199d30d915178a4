#pragma once
// One primitive pass, recorded once as typed GL calls in memory and replayed through the same
// entry points with the same argument values: what immediate mode costs for exactly that stream
// when nothing has to be computed.
#include <GL/gl.h>

#include <cstddef>
#include <string>
#include <vector>

struct GlOp {
    enum Kind : unsigned {
        Begin,
        End,
        Vertex3f,
        Vertex3d,
        Vertex4fv,
        Normal3f,
        PushMatrix,
        PopMatrix,
        Translatef,
        Rotatef,
    };
    Kind kind;
    union {
        GLenum mode;
        GLfloat f[4];
        GLdouble d[3];
    };
};

class RecordedStream {
public:
    // Reads the stream that `gaveron-mesh trace SHAPE PASS X Y` prints (every number in %a, so
    // the values come back bit for bit). Sets error and stays empty when it cannot.
    static RecordedStream fromMeshTrace(const std::string& meshTool, const std::string& shape, const std::string& pass,
                                        int segmentsX, int segmentsY);

    void replay() const;

    std::size_t callCount() const { return ops.size(); }
    std::size_t vertexCount() const;
    const std::string& error() const { return failure; }

private:
    bool append(const std::string& line);

    std::vector<GlOp> ops;
    std::string failure;
};
