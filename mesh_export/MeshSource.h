#pragma once
// What the formats and the statistics read a primitive from: a MeshSource, something that draws
// the same triangles and normal lines every time it is asked, and a primitive as one
// (ShapeSource.cpp).
#include "GeometrySink.h"
#include "PrimitiveCatalog.h"
#include "Shape.h"

// Something that draws the same triangles and normal lines every time it is asked, so an export
// can go over it more than once: first to count, then to write. What it draws reaches the sink
// as the call interpreter hands it on: each triangle of draw() with the normal current at each
// corner, each line of drawNormal(), in the canvas's model space and in the order sent.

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

// A primitive as a MeshSource: each request runs its draw() or drawNormal() through the call
// interpreter, which hands the geometry on as the calls are made; nothing of the stream is kept.

class ShapeSource : public MeshSource {
public:
    // shape draws what kind names: the kind's instance in a PrimitiveSet, or a stand-in.
    ShapeSource(Shape& shape, const PrimitiveKind& kind, int segmentsX, int segmentsY);

    MeshLabel label() const override { return {m_kind, m_segmentsX, m_segmentsY}; }
    void sendTriangles(glrecorder::GeometrySink& sink) const override;
    void sendLines(glrecorder::GeometrySink& sink) const override;

private:
    Shape& m_shape;
    const PrimitiveKind& m_kind;
    int m_segmentsX;
    int m_segmentsY;
};
