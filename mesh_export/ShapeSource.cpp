/*
 * Feeds a sink with a shape's triangles or its normal lines, each by interpreting the matching
 * pass at the segment counts fixed on construction.
 */
#include "MeshSource.h"

#include "RecordedPass.h"

ShapeSource::ShapeSource(Shape& shape, const PrimitiveKind& kind, int segmentsX, int segmentsY)
    : m_shape(shape), m_kind(kind), m_segmentsX(segmentsX), m_segmentsY(segmentsY), m_primitive(false) {}

ShapeSource::ShapeSource(PrimitiveSet& primitives, const PrimitiveKind& kind, int segmentsX, int segmentsY)
    : m_shape(kind.in(primitives)), m_kind(kind), m_segmentsX(segmentsX), m_segmentsY(segmentsY), m_primitive(true) {}

std::optional<MeshCounts> ShapeSource::knownCounts() const {
    // sentCounts works from the kind and segment counts alone, not the shape, so its totals are
    // given only where the constructor took the shape from the set by that kind.
    if (!m_primitive) return std::nullopt;
    const SentCounts sent = sentCounts(m_kind, m_segmentsX, m_segmentsY);
    return MeshCounts{sent.triangles, sent.lines};
}

void ShapeSource::sendTriangles(glrecorder::GeometrySink& sink) const {
    glrecorder::interpretPass(m_shape, glrecorder::Pass::Surface, m_segmentsX, m_segmentsY, sink);
}

void ShapeSource::sendLines(glrecorder::GeometrySink& sink) const {
    glrecorder::interpretPass(m_shape, glrecorder::Pass::NormalLines, m_segmentsX, m_segmentsY, sink);
}
