/*
 * Runs a primitive's two drawing routines through the call interpreter, one after the other, and
 * gathers the results in one ModelMesh. Each routine has its own sink, which appends straight to a
 * vector of the mesh through a reference, so the mesh must outlive both sinks.
 */
#include "ModelMesh.h"

#include "CallInterpreter.h"

namespace {

// The triangles a pass sends, three corners each, in model space.
class TriangleCollector final : public glrecorder::GeometrySink {
public:
    explicit TriangleCollector(std::vector<MeshVertex>& corners) : corners(corners) {}

    void triangle(const glrecorder::SentVertex& a, const glrecorder::SentVertex& b,
                  const glrecorder::SentVertex& c) override {
        // Triangle i takes entries 3i to 3i + 2, which triangleCount() relies on: 12 entries make
        // 4 triangles.
        for (const glrecorder::SentVertex* corner : {&a, &b, &c}) corners.push_back({corner->position, corner->normal});
    }

private:
    std::vector<MeshVertex>& corners;
};

// The lines a pass sends, two ends each, in model space.
class LineCollector final : public glrecorder::GeometrySink {
public:
    explicit LineCollector(std::vector<glm::dvec3>& ends) : ends(ends) {}

    void line(const glrecorder::SentVertex& from, const glrecorder::SentVertex& to) override {
        // Start before end: line i is the pair at 2i and 2i + 1.
        ends.push_back(from.position);
        ends.push_back(to.position);
    }

private:
    std::vector<glm::dvec3>& ends;
};

}  // namespace

ModelMesh captureModelMesh(Shape& shape, const std::string& shapeName, int segmentsX, int segmentsY) {
    ModelMesh mesh;
    mesh.shapeName = shapeName;
    mesh.type = shape.getType();
    mesh.segmentsX = segmentsX;
    mesh.segmentsY = segmentsY;
    // Must come before both passes, so that triangles and lines match the counts recorded in the
    // mesh; the previous counts are not put back.
    shape.setSegments(segmentsX, segmentsY);

    TriangleCollector triangles(mesh.triangleVertices);
    glrecorder::interpretDrawing([&] { shape.draw(); }, triangles);
    LineCollector lines(mesh.lineEnds);
    glrecorder::interpretDrawing([&] { shape.drawNormal(); }, lines);
    return mesh;
}
