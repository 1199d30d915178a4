#pragma once
// A primitive as a MeshSource: each request runs its draw() or drawNormal() through the call
// interpreter, which hands the geometry on as the calls are made; nothing of the stream is kept.
#include "MeshSource.h"
#include "PrimitiveCatalog.h"
#include "Shape.h"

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
