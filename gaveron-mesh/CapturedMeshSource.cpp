#include "CapturedMeshSource.h"

namespace {

MeshCorner cornerOf(const MeshVertex& vertex) { return {vertex.position, vertex.normal}; }

}  // namespace

void CapturedMeshSource::sendTriangles(MeshSink& sink) const {
    const std::vector<MeshVertex>& corners = m_mesh.triangleVertices;
    for (std::size_t first = 0; first + 3 <= corners.size(); first += 3) {
        sink.triangle(cornerOf(corners[first]), cornerOf(corners[first + 1]), cornerOf(corners[first + 2]));
    }
}

void CapturedMeshSource::sendLines(MeshSink& sink) const {
    const std::vector<glm::dvec3>& ends = m_mesh.lineEnds;
    for (std::size_t first = 0; first + 2 <= ends.size(); first += 2) sink.line(ends[first], ends[first + 1]);
}
