#pragma once
// Something that draws the same triangles and normal lines every time it is asked, so an export
// can go over it more than once: first to count, then to write.
#include "MeshSink.h"
#include "Shape.h"

struct MeshLabel {
    const char* shape;  // the command-line name, "torus"
    OBJ_TYPE type;
    int segmentsX;
    int segmentsY;
};

class MeshSource {
public:
    virtual ~MeshSource() = default;
    virtual MeshLabel label() const = 0;
    virtual void sendTriangles(MeshSink& sink) const = 0;  // what draw() sends
    virtual void sendLines(MeshSink& sink) const = 0;      // what drawNormal() sends
};
