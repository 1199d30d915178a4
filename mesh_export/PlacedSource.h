#pragma once
// A mesh as a file places it (PlacedSource.cpp): turned so that +Y goes to +Z, for readers whose
// up is Z, and scaled by a unit length; the writers read their triangles through it.
#include "Formats.h"
#include "MeshSource.h"

// The model turned a quarter about X so that +Y goes to +Z: (x, y, z) becomes (x, -z, y), an
// exact permutation with a sign flip, positions and normals alike.
inline glm::dvec3 turnedZUp(const glm::dvec3& v) { return {v.x, -v.z, v.y}; }

// Where a placement puts a position: turned, then each coordinate times the scale, one rounding.
inline glm::dvec3 placedPosition(const glm::dvec3& p, const Placement& placement) {
    const glm::dvec3 turned = placement.zUp ? turnedZUp(p) : p;
    return placement.scale == 1.0 ? turned : turned * placement.scale;
}

// Where it turns a normal: a direction, which scaling leaves as it is.
inline glm::dvec3 placedNormal(const glm::dvec3& n, const Placement& placement) {
    return placement.zUp ? turnedZUp(n) : n;
}

// The model's triangles and lines placed as a file holds them: each position and normal the sink
// gets is placed; the model's own, unplaced, stay reachable, for a weld, which joins positions in
// the model's units whatever the file's (SharedMesh.h's weldedMesh). Without a placement the
// model's values pass as they are.
class PlacedSource : public MeshSource {
public:
    PlacedSource(const MeshSource& model, const Placement& placement) : m_model(model), m_placement(placement) {}

    MeshLabel label() const override { return m_model.label(); }
    std::optional<MeshCounts> knownCounts() const override { return m_model.knownCounts(); }
    void sendTriangles(glrecorder::GeometrySink& sink) const override;
    void sendLines(glrecorder::GeometrySink& sink) const override;

    const MeshSource& model() const { return m_model; }
    const Placement& placement() const { return m_placement; }

private:
    const MeshSource& m_model;
    Placement m_placement;
};
