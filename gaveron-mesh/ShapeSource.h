#pragma once
// A primitive as a MeshSource: each request runs its draw() or drawNormal() against the GL call
// recorder, which hands every call on as it is made; nothing of the stream is kept.
#include "MeshSource.h"
#include "Shape.h"

class ShapeSource : public MeshSource {
public:
    ShapeSource(Shape& shape, const char* name, int segmentsX, int segmentsY);

    MeshLabel label() const override { return {m_name, m_shape.getType(), m_segmentsX, m_segmentsY}; }
    void sendTriangles(MeshSink& sink) const override;
    void sendLines(MeshSink& sink) const override;

private:
    void run(void (Shape::*pass)(), MeshSink& sink) const;

    Shape& m_shape;
    const char* m_name;
    int m_segmentsX;
    int m_segmentsY;
};
