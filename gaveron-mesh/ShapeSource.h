#pragma once
// A primitive as a MeshSource: each request runs its draw() or drawNormal() through the call
// interpreter, which hands the geometry on as the calls are made; nothing of the stream is kept.
#include "MeshSource.h"
#include "Shape.h"

class ShapeSource : public MeshSource {
public:
    ShapeSource(Shape& shape, const char* name, int segmentsX, int segmentsY);

    MeshLabel label() const override { return {m_name, m_shape.getType(), m_segmentsX, m_segmentsY}; }
    void sendTriangles(glrecorder::GeometrySink& sink) const override;
    void sendLines(glrecorder::GeometrySink& sink) const override;

private:
    Shape& m_shape;
    const char* m_name;
    int m_segmentsX;
    int m_segmentsY;
};
