#pragma once
// A mesh captured whole (ModelMesh) replayed as a MeshSource: the batch form of what a
// ShapeSource streams, for comparing the two.
#include "MeshSource.h"
#include "ModelMesh.h"

class CapturedMeshSource : public MeshSource {
public:
    explicit CapturedMeshSource(const ModelMesh& mesh) : m_mesh(mesh) {}

    MeshLabel label() const override {
        return {m_mesh.shapeName.c_str(), m_mesh.type, m_mesh.segmentsX, m_mesh.segmentsY};
    }
    void sendTriangles(glrecorder::GeometrySink& sink) const override;
    void sendLines(glrecorder::GeometrySink& sink) const override;

private:
    const ModelMesh& m_mesh;
};
