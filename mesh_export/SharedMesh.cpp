/*
 * Welds an indexed mesh by position: positions are numbered, joined into points, the triangles
 * renumbered by those points, and only then placed.
 */
#include "SharedMesh.h"

#include "PointWelding.h"

glm::dvec3 positionOf(const glrecorder::SentVertex& corner, const glrecorder::SentVertex&,
                      const glrecorder::SentVertex&, const glrecorder::SentVertex&) {
    return corner.position;
}

glm::dvec3 normalOf(const glrecorder::SentVertex& corner, const glrecorder::SentVertex&, const glrecorder::SentVertex&,
                    const glrecorder::SentVertex&) {
    return corner.normal;
}

std::size_t expectedTriangles(const MeshSource& source) {
    const MeshLabel label = source.label();
    return static_cast<std::size_t>(sentCounts(label.kind, label.segmentsX, label.segmentsY).triangles);
}

void weldMesh(SharedMesh<glm::dvec3>& mesh, double tolerance, WeldOutcome& outcome) {
    mesh.values.releaseLookUp();
    const Welding welding = weldPositions(mesh.values, tolerance);
    // An empty mesh also keeps nothing, but passes on as an ordinary result, since weldLeftNothing
    // needs at least one triangle.
    if (mesh.triangles() > 0 && !keepsAny(mesh.vertexOf, welding)) {
        outcome.leftNothing = weldLeftNothing(mesh.values, mesh.vertexOf, tolerance);
        return;
    }
    // a point is numbered by the position kept for it, and written as that one
    keepFirstUsed(
        mesh, [&](std::uint32_t position) { return welding.pointOf[position]; },
        [](std::size_t, const std::uint32_t point[3]) { return threePoints(point); });
    // keepFirstUsed leaves values whole, so this counts every distinct position, while valueOf
    // holds only points that kept triangles use: two triangles sharing an edge, with nothing
    // joined, give 4 and 4.
    outcome.positions = mesh.values.size();
    outcome.points = mesh.valueOf.size();
    outcome.droppedTriangles = mesh.triangles() - mesh.keptTriangles;
    outcome.largestMove = welding.largestMove;
}

SharedMesh<glm::dvec3> weldedMesh(const PlacedSource& source, double tolerance, WeldOutcome& outcome) {
    SharedMesh<glm::dvec3> mesh = indexedMesh<glm::dvec3>(source.model(), Sameness::Numbers, positionOf);
    weldMesh(mesh, tolerance, outcome);
    // Placing comes after the weld so the tolerance applies in the model's units; values change
    // under their own numbers, so vertexOf and valueOf still hold.
    if (source.placement().moves()) {
        for (std::size_t n = 0; n < mesh.values.size(); ++n)
            mesh.values.change(n, placedPosition(mesh.values[n], source.placement()));
    }
    return mesh;
}
