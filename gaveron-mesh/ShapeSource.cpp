/*
 * Replays a shape's drawing calls into a sink, afresh for each request.
 */
#include "ShapeSource.h"

#include "CallInterpreter.h"

ShapeSource::ShapeSource(Shape& shape, const char* name, int segmentsX, int segmentsY)
    : m_shape(shape), m_name(name), m_segmentsX(segmentsX), m_segmentsY(segmentsY) {}

void ShapeSource::sendTriangles(glrecorder::GeometrySink& sink) const {
    // Set again on each request, because the shape is held by reference and its counts may have
    // changed since.
    m_shape.setSegments(m_segmentsX, m_segmentsY);
    glrecorder::interpretDrawing([this] { m_shape.draw(); }, sink);
}

void ShapeSource::sendLines(glrecorder::GeometrySink& sink) const {
    m_shape.setSegments(m_segmentsX, m_segmentsY);
    glrecorder::interpretDrawing([this] { m_shape.drawNormal(); }, sink);
}
