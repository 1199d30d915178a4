#pragma once
// Something that draws the same triangles and normal lines every time it is asked, so an export
// can go over it more than once: first to count, then to write. What it draws reaches the sink
// as the call interpreter hands it on: each triangle of draw() with the normal current at each
// corner, each line of drawNormal(), in the canvas's model space and in the order sent.
#include "GeometrySink.h"
#include "PrimitiveCatalog.h"

struct MeshLabel {
    const PrimitiveKind& kind;  // its name, "torus", heads the files; its surface is what stats measures against
    int segmentsX;
    int segmentsY;
};

class MeshSource {
public:
    virtual ~MeshSource() = default;
    virtual MeshLabel label() const = 0;
    virtual void sendTriangles(glrecorder::GeometrySink& sink) const = 0;  // what draw() sends
    virtual void sendLines(glrecorder::GeometrySink& sink) const = 0;      // what drawNormal() sends
};
