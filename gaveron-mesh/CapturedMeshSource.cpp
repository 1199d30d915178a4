/*
 * Replays a captured mesh's flat arrays into a sink, three corners to a triangle and two ends to a
 * line, in stored order.
 */
#include "CapturedMeshSource.h"

namespace {

glrecorder::SentVertex sentAt(const glm::dvec3& position, const glm::dvec3& normal) {
    glrecorder::SentVertex vertex{};
    vertex.position = position;
    vertex.normal = normal;
    return vertex;
}

}  // namespace

void CapturedMeshSource::sendTriangles(glrecorder::GeometrySink& sink) const {
    const std::vector<MeshVertex>& corners = m_mesh.triangleVertices;
    // Adding before comparing avoids unsigned wrap on an empty list; 7 corners give triangles at 0
    // and 3, and the seventh is dropped.
    for (std::size_t first = 0; first + 3 <= corners.size(); first += 3) {
        const MeshVertex* corner = &corners[first];
        sink.triangle(sentAt(corner[0].position, corner[0].normal), sentAt(corner[1].position, corner[1].normal),
                      sentAt(corner[2].position, corner[2].normal));
    }
}

void CapturedMeshSource::sendLines(glrecorder::GeometrySink& sink) const {
    const std::vector<glm::dvec3>& ends = m_mesh.lineEnds;
    for (std::size_t first = 0; first + 2 <= ends.size(); first += 2) {
        // Line ends are stored as bare positions, so a zero normal fills the field.
        sink.line(sentAt(ends[first], glm::dvec3(0.0)), sentAt(ends[first + 1], glm::dvec3(0.0)));
    }
}
