#include "MeshSource.h"

#include "RecordedPass.h"

ShapeSource::ShapeSource(Shape& shape, const PrimitiveKind& kind, int segmentsX, int segmentsY)
    : m_shape(shape), m_kind(kind), m_segmentsX(segmentsX), m_segmentsY(segmentsY) {}

void ShapeSource::sendTriangles(glrecorder::GeometrySink& sink) const {
    glrecorder::interpretPass(m_shape, glrecorder::Pass::Surface, m_segmentsX, m_segmentsY, sink);
}

void ShapeSource::sendLines(glrecorder::GeometrySink& sink) const {
    glrecorder::interpretPass(m_shape, glrecorder::Pass::NormalLines, m_segmentsX, m_segmentsY, sink);
}
